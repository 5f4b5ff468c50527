#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "GridGeometry.h"
#include "TestData.h"

using namespace zent;

namespace {

TEST(GridSquares, CentresOfSquares) {
    struct Case {
        const char* grid;
        double lat, lon;
    } cases[] = {
        {"JO01", 51.5, 1.0},
        {"jo01aa", 51.0208333, 0.0416667},
        {" fn31pr ", 41.7291667, -72.7083333},
        {"RR99XX", 89.9791667, 179.9583333},
        {"AA00AA", -89.9791667, -179.9583333},
        {"JO01MM", 51.5208333, 1.0416667},   // half a subsquare north-east of JO01
        {"SA00", 0, 0}, {"JO0", 0, 0}, {"JO01A", 0, 0}, {"", 0, 0}, {"JO01AY", 0, 0}, {"JOA1", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        float lat = 7, lon = 7;
        GridSquareToLatLon(c.grid, lat, lon);
        EXPECT_NEAR(lat, c.lat, 1e-5);
        EXPECT_NEAR(lon, c.lon, 1e-5);
    }
}

TEST(GridSquares, SquareOfAPosition) {
    EXPECT_EQ(LatLonToGridSquare(51.5, -1.0), "JO01");
    EXPECT_EQ(LatLonToGridSquare(-33.9, -151.2), "QF56");
    EXPECT_EQ(LatLonToGridSquare(0.0, 0.0), "JJ00");
    EXPECT_EQ(LatLonToGridSquare(51.507, 0.128), "IO91");
    // The east and north edges belong to the last square, not to a letter past R.
    EXPECT_EQ(LatLonToGridSquare(10.0, -180.0), "RK90");
    EXPECT_EQ(LatLonToGridSquare(90.0, 0.0), "JR09");
    EXPECT_EQ(LatLonToGridSquare(-90.0, 180.0), "RA90");   // 180 W is the same meridian as 180 E
    EXPECT_EQ(LatLonToGridSquare(NAN, 0.0), "");
}

TEST(GridSquares, EveryFourCharacterSquareRoundTrips) {
    for (char a = 'A'; a <= 'R'; ++a)
        for (char b = 'A'; b <= 'R'; ++b)
            for (char c = '0'; c <= '9'; ++c)
                for (char d = '0'; d <= '9'; ++d) {
                    const std::string g{a, b, c, d};
                    float lat, lon;
                    GridSquareToLatLon(g, lat, lon);
                    ASSERT_EQ(LatLonToGridSquare(lat, -lon), g);
                }
}

MapFrame world720() { return MapFrame{180, -180, -90, 90, 0, 720, 0, 360}; }

TEST(Frames, WorldFrameExamplesAndHalvesToEven) {
    const MapFrame f = world720();
    EXPECT_EQ(LonToPixelX(f, -90.0), 540);
    EXPECT_EQ(LatToPixelY(f, 0.0), 180);
    EXPECT_EQ(PlotLonToX(f, 179.75), 0);    // 0.5 -> 0
    EXPECT_EQ(PlotLonToX(f, 179.25), 2);    // 1.5 -> 2
    EXPECT_EQ(PlotLonToX(f, 178.75), 2);    // 2.5 -> 2
    EXPECT_EQ(PlotLatToY(f, 89.75), 0);     // 0.5 -> 0
    EXPECT_EQ(PlotLatToY(f, 89.25), 2);     // 1.5 -> 2
    EXPECT_DOUBLE_EQ(PlotXToLon(f, 540), -90.0);
    EXPECT_DOUBLE_EQ(PlotYToLat(f, 90), 45.0);
}

TEST(Frames, RoundTripsStayWithinHalfAPixel) {
    // A regional frame like the North America map, with an offset picture.
    const MapFrame frames[] = {world720(), MapFrame{137.908, 26.774, -2.89, 55.245, 10, 811, 5, 604},
                               MapFrame{16.695, -62.432, 31.924, 73.445, 0, 1023, 0, 767}};
    std::mt19937 rng(7);
    for (const auto& f : frames) {
        for (int x = f.XLeft; x <= f.XRight; ++x) ASSERT_EQ(PlotLonToX(f, PlotXToLon(f, x)), x);
        for (int y = f.YTop; y <= f.YBottom; ++y) ASSERT_EQ(PlotLatToY(f, PlotYToLat(f, y)), y);
        std::uniform_real_distribution<double> lon(f.LonRight, f.LonLeft), lat(f.LatBottom, f.LatTop);
        const double degPerX = (f.LonLeft - f.LonRight) / (f.XRight - f.XLeft);
        const double degPerY = (f.LatTop - f.LatBottom) / (f.YBottom - f.YTop);
        for (int i = 0; i < 2000; ++i) {
            const double lo = lon(rng), la = lat(rng);
            EXPECT_LE(std::fabs(PlotXToLon(f, PlotLonToX(f, lo)) - lo), 0.5 * degPerX + 1e-9);
            EXPECT_LE(std::fabs(PlotYToLat(f, PlotLatToY(f, la)) - la), 0.5 * degPerY + 1e-9);
        }
    }
}

TEST(Frames, FailuresAreReported) {
    MapFrame flat = world720();
    flat.LonRight = flat.LonLeft;
    EXPECT_EQ(LonToSpotMapX(flat, 10.0), -999);
    EXPECT_THROW(LonToPixelX(flat, 10.0), FrameError);
    MapFrame thin = world720();
    thin.LatTop = thin.LatBottom;
    EXPECT_EQ(LatToSpotMapY(thin, 10.0), -999);
    EXPECT_EQ(LonToSpotMapX(world720(), 1e300), -999);   // overflow
    MapFrame noPixels = world720();
    noPixels.XRight = noPixels.XLeft;
    EXPECT_THROW(PlotXToLon(noPixels, 3), FrameError);
}

TEST(GreatCircle, QuarterOfTheEquator) {
    GreatCircleTrack t;
    ASSERT_TRUE(GreatCirclePoints(t, world720(), 0, 0, 0, 90));
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(t.TrackLat[i], 0.0, 1e-9);
        EXPECT_NEAR(t.TrackLon[i], 9.0 * (i + 1), 1e-9);
        EXPECT_EQ(t.TrackPoints[i].X, 360 + 18 * (i + 1));
        EXPECT_EQ(t.TrackPoints[i].Y, 180);
    }
}

TEST(GreatCircle, NoSingleCircleKeepsThePreviousPoints) {
    GreatCircleTrack t;
    ASSERT_TRUE(GreatCirclePoints(t, world720(), 0, 0, 0, 90));
    const auto before = t.TrackPoints;
    for (auto pts : {std::array<float, 4>{10, 20, 10, 20}, std::array<float, 4>{0, 0, 0, 180}}) {
        EXPECT_FALSE(GreatCirclePoints(t, world720(), pts[0], pts[1], pts[2], pts[3]));
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(t.TrackPoints[i].X, before[i].X);
            EXPECT_EQ(t.TrackLat[i], 0.01);
        }
    }
}

TEST(Distances, WorkedExamples) {
    struct Case {
        double lat1, lon1, lat2, lon2, az12, az21, km, tolAz, tolKm;
    } cases[] = {
        {0, 0, 0, 10, 90, 270, 1113.2070, 1e-9, 1e-4},
        {0, 0, 10, 0, 0, 180, 1105.7854, 1e-9, 1e-4},
        {51.5, 1.0, 40.0, -75.0, 288.985, 50.260, 5775.31, 1e-3, 1e-2},
        {40, 0, 50, 10, 31.9, 219.0, 1360.0, 0.05, 0.05},
    };
    for (const auto& c : cases) {
        double az12, az21, km, deg;
        EllipsoidDistance(c.lat1, c.lon1, c.lat2, c.lon2, az12, az21, km, deg);
        EXPECT_NEAR(az12, c.az12, c.tolAz);
        EXPECT_NEAR(az21, c.az21, c.tolAz);
        EXPECT_NEAR(km, c.km, c.tolKm);
        EXPECT_DOUBLE_EQ(deg, km / 111.195);
    }
    double az12, az21, km, deg;
    EllipsoidDistance(0, 0, 0, 10, az12, az21, km, deg);
    EXPECT_NEAR(deg, 10.01130, 1e-5);
    EXPECT_NEAR(km, 6378.2064 * 10 * M_PI / 180, 1e-6);   // along the equator: a times the angle
}

TEST(Distances, AgreeWithGeodSolveOnClarke1866) {
    std::ifstream in(test::dataPath("geodesic_clarke1866.txt"));
    ASSERT_TRUE(in) << "reference table missing";
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        double lat1, lon1, lat2, lon2, az12, az21, km;
        is >> lat1 >> lon1 >> lat2 >> lon2 >> az12 >> az21 >> km;
        ASSERT_FALSE(is.fail()) << line;
        ++rows;
        SCOPED_TRACE(line);
        const GeodesicResult r = GeodesicInverse(lat1, lon1, lat2, lon2);
        auto angleDiff = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
        // A second-order formula: under a metre up to about 150 degrees of
        // arc, a few metres towards the antipode.
        const bool longLine = km > 16700;
        EXPECT_NEAR(r.DistKm, km, longLine ? 6e-3 : 1e-3);
        EXPECT_LT(angleDiff(r.Az12, az12), longLine ? 1e-3 : 1e-4);
        EXPECT_LT(angleDiff(r.Az21, az21), longLine ? 1e-3 : 1e-4);
        EXPECT_GE(r.Az12, 0.0);
        EXPECT_LT(r.Az12, 360.0);
    }
    EXPECT_GT(rows, 300);
}

TEST(Distances, DegenerateGeometryGivesFiniteValues) {
    // Coincident points.
    GeodesicResult r = GeodesicInverse(12.5, 30, 12.5, 30);
    EXPECT_EQ(r.DistKm, 0.0);
    EXPECT_EQ(r.Az12, 0.0);
    // Exact antipodes: half the meridian (GeodSolve: 20003.776086 km, azimuth 0).
    for (auto p : {std::array<double, 4>{0, 0, 0, 180}, std::array<double, 4>{30, 0, -30, 180},
                   std::array<double, 4>{-45, 100, 45, -80}}) {
        r = GeodesicInverse(p[0], p[1], p[2], p[3]);
        EXPECT_NEAR(r.DistKm, 20003.776086, 1e-3);
        EXPECT_TRUE(std::isfinite(r.Az12) && std::isfinite(r.Az21));
    }
    // A longitude difference of exactly a quarter turn (GeodSolve values).
    r = GeodesicInverse(10, 0, 20, 90);
    EXPECT_NEAR(r.Az12, 70.298020117, 1e-4);
    EXPECT_NEAR(r.Az21, 279.471072577, 1e-4);
    r = GeodesicInverse(60, 0, -20, 90);
    EXPECT_NEAR(r.Az12, 100.155303799, 1e-4);
    r = GeodesicInverse(60, 0, -20, -270);
    EXPECT_NEAR(r.Az12, 100.155303799, 1e-4);
    // The ellipsoid is the caller's: a sphere gives the spherical answer.
    r = GeodesicInverse(0, 0, 0, 90, Ellipsoid{6371000, 6371000});
    EXPECT_NEAR(r.DistKm, 6371 * M_PI / 2, 1e-6);
}

TEST(Distances, Spherical) {
    EXPECT_EQ(SphericalDistance(true, 0, 0, 0, 90), 6225);
    EXPECT_EQ(SphericalDistance(false, 0, 0, 0, 90), 10008);
    EXPECT_EQ(SphericalDistance(false, 51.5, 1, 51.5, 1), 0);
    EXPECT_EQ(SphericalDistance(false, 0, 0, 0, 180), 20015);
}

TEST(Distances, HomeToSquare) {
    auto r = HomeToSquareBearing(33.0, -97.0, "JO01");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Azimuth, 41);
    EXPECT_EQ(r->Km, 7686);
    EXPECT_EQ(r->Miles, 4776);
    r = HomeToSquareBearing(51.5, 1.0, "FN31");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Azimuth, 289);
    EXPECT_EQ(r->Km, 5516);
    EXPECT_EQ(r->Miles, 3427);
    EXPECT_FALSE(HomeToSquareBearing(51.5, 1.0, "JO01AAB"));
    EXPECT_FALSE(HomeToSquareBearing(51.5, 1.0, "JO"));
    EXPECT_FALSE(HomeToSquareBearing(51.5, 1.0, "ZZ99"));
    // Home inside the square itself: finite, bearing in range.
    r = HomeToSquareBearing(51.479166, 0.958333, "JO01");
    ASSERT_TRUE(r);
    EXPECT_GE(r->Azimuth, 0);
    EXPECT_LT(r->Azimuth, 360);
    EXPECT_EQ(r->Km, 0);
}

}  // namespace

TEST(Locator, SixCharactersByTheFloorRule) {
    struct Case { double lat, lon; const char* loc; } cases[] = {
        {0, 0, "JJ00AA"},
        {-0.0001, -0.0001, "II99XX"},
        {-10, 0, "JI00AA"},          // on a boundary: the square north of it
        {38.8964, -77.0262, "FM18LV"},
        {51.4779, -0.0015, "IO91XL"},
        {-33.8688, 151.2093, "QF56OD"},
        {90, 180, "RR99XX"},         // the far edges stay on the map
        {-90, -180, "AA00AA"},
        {95, 200, "RR99XX"},
    };
    for (const auto& c : cases) EXPECT_EQ(zent::LatLonToLocator(c.lat, c.lon), c.loc) << c.lat << " " << c.lon;
    EXPECT_EQ(zent::LatLonToLocator(std::nan(""), 0), "");
}
