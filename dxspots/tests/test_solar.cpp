// The sun's arithmetic against an independent almanac (data/sun_almanac.txt,
// made by make_sun_table.py).
#include "SolarGeometry.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace zent;

namespace {

// Great-circle angle by the spherical law of cosines, with degrees in and out. Just the difference
// of the longitudes counts, so both must use the same sign, while a full turn between them changes
// nothing.
double angleDeg(double lat1, double lon1, double lat2, double lon2) {
    const double k = M_PI / 180;
    const double c = std::sin(lat1 * k) * std::sin(lat2 * k) + std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon1 - lon2) * k);
    // Rounding can carry c a hair past 1 or -1 for equal or opposite points, where acos gives NaN.
    return std::acos(std::clamp(c, -1.0, 1.0)) / k;
}

// Takes the rows whose first word is kind and strips that word with its space. No match gives an
// empty list, so the callers check the row count before they loop; otherwise they would pass with
// nothing tested.
std::vector<std::string> almanac(const std::string& kind) {
    std::istringstream in(test::readText(test::dataPath("sun_almanac.txt")));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + " ", 0) == 0) out.push_back(line.substr(kind.size() + 1));
    return out;
}

}  // namespace

TEST(Solar, DayNumbers) {
    // 2028 and 2000 are leap years, 1900 is not. So 1 March is 31 + 28 + 1 = 60 in 2026 and 61 in
    // 2028.
    struct Case { int y, m, d, n; } cases[] = {
        {2026, 1, 1, 1}, {2026, 12, 31, 365}, {2028, 12, 31, 366}, {2028, 2, 29, 60},
        {2028, 3, 1, 61}, {2026, 3, 1, 60}, {2000, 12, 31, 366}, {1900, 12, 31, 365}, {2026, 3, 21, 80},
    };
    for (const auto& c : cases) EXPECT_EQ(DayOfYearNumber(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Solar, TerminatorLiesNinetyDegreesFromTheSubsolarPoint) {
    const auto rows = almanac("subsolar");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        int y, mo, d, h, mi;
        double dec, lon;
        ASSERT_EQ(std::sscanf(row.c_str(), "%d-%d-%d %d:%d %lf %lf", &y, &mo, &d, &h, &mi, &dec, &lon), 7) << row;
        const auto pts = CalculateTerminator(DayOfYearNumber(y, mo, d), h, mi);
        double worst = 0;
        for (const auto& p : pts) worst = std::max(worst, std::fabs(angleDeg(p.Lat, p.Lon, dec, lon) - 90));
        // The line ignores the equation of time (at most about 4 degrees of longitude).
        EXPECT_LT(worst, 4.5) << row;
        // The points run once around the whole circle.
        EXPECT_NEAR(pts[90].Lat, 90 - std::fabs(SolarDeclination(DayOfYearNumber(y, mo, d))), 1e-3) << row;
        // The check before this measures against the code's own declination; this one ties that
        // value to the almanac.
        EXPECT_NEAR(SolarDeclination(DayOfYearNumber(y, mo, d)), dec, 1.0) << row;
    }
}

TEST(Solar, TheMinuteCountsAsPartOfTheHour) {
    const auto a = CalculateTerminator(100, 10, 30);
    const auto b = CalculateTerminator(100, 10, 0);
    // The sun moves 15 degrees west in an hour, so 30 minutes shift the line by -7.5. The
    // remainder folds the difference into -180 to 180, in case one longitude has wrapped.
    EXPECT_NEAR(std::remainder(a[0].Lon - b[0].Lon, 360), -7.5, 1e-6);
}

TEST(Solar, SunriseAndSunsetWithinFiveMinutesOfTheAlmanac) {
    const auto rows = almanac("sun");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        int y, mo, d, zone;
        double lat, lon;
        char rise[16], set[16];
        ASSERT_EQ(std::sscanf(row.c_str(), "%d-%d-%d %lf %lf %d %15s %15s", &y, &mo, &d, &lat, &lon, &zone, rise, set), 8);
        const SunTimes t = SunRiseSet(DayOfYearNumber(y, mo, d), lat, lon);
        EXPECT_EQ(t.Zone, zone) << row;
        // The rise column holds "up", "down" or decimal hours; the set column is compared just in
        // the last case.
        if (std::string(rise) == "up") {
            EXPECT_EQ(t.kind, SunTimes::SunUpAllDay) << row;
            EXPECT_EQ(t.SunriseHour, 0);
            EXPECT_EQ(t.SunsetHour, 24);
        } else if (std::string(rise) == "down") {
            EXPECT_EQ(t.kind, SunTimes::NoSunrise) << row;
        } else {
            ASSERT_EQ(t.kind, SunTimes::RisesAndSets) << row;
            // Both sides are decimal hours, so five minutes are 5.0 / 60, about 0.083.
            EXPECT_NEAR(t.SunriseHour, std::atof(rise), 5.0 / 60) << row;
            EXPECT_NEAR(t.SunsetHour, std::atof(set), 5.0 / 60) << row;
        }
    }
}

TEST(Solar, ThePolesStayFinite) {
    for (double lat : {90.0, -90.0}) {
        // Days 80 and 266 lie near the equinoxes, when the sun skirts the polar horizon. Either
        // one-sided answer is accepted there, but not a rise and a set.
        for (int n : {1, 80, 172, 266, 355}) {
            const SunTimes t = SunRiseSet(n, lat, 0);
            EXPECT_TRUE(std::isfinite(t.SunriseHour) && std::isfinite(t.SunsetHour)) << lat << " " << n;
            EXPECT_NE(t.kind, SunTimes::RisesAndSets) << lat << " day " << n;
        }
    }
    EXPECT_EQ(SunRiseSet(172, 90, 0).kind, SunTimes::SunUpAllDay);
    EXPECT_EQ(SunRiseSet(172, -90, 0).kind, SunTimes::NoSunrise);
}

TEST(Solar, LongitudesBeyondTheDateLineAndNonNumbers) {
    // A longitude a whole number of turns away is the same meridian; a huge
    // one (a typing slip in the station position) must still come back.
    const SunTimes home = SunRiseSet(15, 38.8964, -77.0262);
    for (double lon : {-77.0262 + 360.0, -77.0262 - 720.0}) {
        const SunTimes t = SunRiseSet(15, 38.8964, lon);
        EXPECT_EQ(t.Zone, home.Zone) << lon;
        EXPECT_NEAR(t.SunriseHour, home.SunriseHour, 1e-9) << lon;
        EXPECT_NEAR(t.SunsetHour, home.SunsetHour, 1e-9) << lon;
    }
    // Neighbouring doubles near 1e300 lie far more than 360 apart, so no particular meridian can
    // be expected; the checks ask for a zone in range and finite hours.
    for (double lon : {1e300, -1e300, 1e12}) {
        const SunTimes t = SunRiseSet(172, 45, lon);
        EXPECT_LE(std::abs(t.Zone), 12) << lon;
        EXPECT_TRUE(std::isfinite(t.SunriseHour) && std::isfinite(t.SunsetHour)) << lon;
    }
    // NoSunrise is also the answer for a NaN latitude or an infinite longitude, so the kind alone
    // does not tell polar night from an unusable position.
    EXPECT_EQ(SunRiseSet(172, NAN, 0).kind, SunTimes::NoSunrise);
    EXPECT_EQ(SunRiseSet(172, 45, INFINITY).kind, SunTimes::NoSunrise);
}
