/*
 * Converts between grid squares, positions and map pixels, and works out tracks, distances and
 * bearings. Square texts are trimmed, upper-cased and checked before their characters become
 * degrees. The frame conversions are linear rules that throw FrameError when no number comes out,
 * and the spot map variants turn that into -999. The great-circle track computes its points in
 * degrees first and then sends them through those variants with the longitude negated, because
 * frames count west positive. No state is kept between calls, so the order of calls does not
 * matter.
 */
#include "GridGeometry.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <numbers>

namespace zent {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 0.017453292519943295;   // radians per degree

// Nearest integer, a value exactly halfway going to the even one.
bool roundHalfEven(double v, int& out) {
    // A NaN would pass the range test below, since comparisons with it are false, and its cast to
    // int would be undefined. For finite values 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v);   // the default rounding mode is to nearest, ties to even
    if (r < static_cast<double>(INT_MIN) || r > static_cast<double>(INT_MAX)) return false;
    out = static_cast<int>(r);
    return true;
}

bool inRange(char c, char lo, char hi) { return c >= lo && c <= hi; }

std::string trimmedUpper(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::string t(s);
    // toupper is undefined for negative values other than EOF, so a char above 127 has to go
    // through unsigned char first.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

// Expects upper case, so texts come through trimmedUpper first. Fields run from A to R (18 of
// them), subsquares from A to X (24); the arithmetic on the letters relies on these limits.
bool usableSixCharacterSquare(const std::string& g) {
    return g.size() == 6 && inRange(g[0], 'A', 'R') && inRange(g[1], 'A', 'R') && inRange(g[2], '0', '9') &&
           inRange(g[3], '0', '9') && inRange(g[4], 'A', 'X') && inRange(g[5], 'A', 'X');
}

double normalise2Pi(double v) {
    if (!std::isfinite(v)) return 0.0;
    // fmod keeps the sign of its argument, so a negative angle needs a turn added. For a tiny
    // negative angle that sum can round to a full turn, which the last test folds back to 0.
    v = std::fmod(v, 2 * kPi);
    if (v < 0) v += 2 * kPi;
    if (v >= 2 * kPi) v -= 2 * kPi;
    return v;
}

}  // namespace

// ---- Grid squares ---------------------------------------------------------

void GridSquareToLatLon(std::string_view Grid, float& Lat, float& Lon) {
    // Set before any check, so that the early return for an unusable text leaves (0, 0).
    Lat = 0;
    Lon = 0;
    std::string g = trimmedUpper(Grid);
    bool halfSubsquare = true;
    if (g.size() == 4) {
        // M is letter 12 of 24, so it adds 12/24, exactly half a square. The extra 1/48 used for
        // six characters would move the point off the centre.
        g += "MM";   // the middle of the square; no half subsquare on top
        halfSubsquare = false;
    }
    if (!usableSixCharacterSquare(g)) return;
    // Counted in squares, which are 2 degrees of longitude by 1 of latitude. JO62 gives 90 + 6 +
    // 0.5 = 96.5, so 96.5 * 2 - 180 = 13 E, and 140 + 2 + 0.5 - 90 = 52.5 N.
    double lonv = (g[0] - 'A') * 10.0 + (g[2] - '0') + (g[4] - 'A') / 24.0;
    double latv = (g[1] - 'A') * 10.0 + (g[3] - '0') + (g[5] - 'A') / 24.0;
    if (halfSubsquare) {
        lonv += 1.0 / 48.0;
        latv += 1.0 / 48.0;
    }
    Lon = static_cast<float>(lonv * 2.0 - 180.0);
    Lat = static_cast<float>(latv - 90.0);
}

std::string LatLonToGridSquare(double lat, double lonW) {
    if (!std::isfinite(lat) || !std::isfinite(lonW)) return {};
    double lon = 0.0;
    if (lonW != 0.0) {
        // Turns west positive into east positive: 75 gives 285 and then -75, while -13 gives 373
        // and then 13. Both 180 and -180 end as 180, the east edge.
        lon = 360.0 - lonW;
        if (lon > 180.0) lon -= 360.0;
    }
    const double p = (lon + 180.0) / 20.0;
    const double q = (lat + 90.0) / 10.0;
    // The east and north edges of the world belong to the last field and square.
    auto split = [](double v, int& field, int& square) {
        v = std::clamp(v, 0.0, 18.0);
        // For 13 E the value is 193 / 20 = 9.65, so the field is 9 (J) and the square is 6. The
        // clamp above comes first so that the casts stay in range.
        field = static_cast<int>(v);
        square = static_cast<int>((v - field) * 10.0);
        // Exactly 18 would give the letter S, which is outside the grid.
        if (field > 17) { field = 17; square = 9; }
        square = std::clamp(square, 0, 9);
    };
    int fp, sp, fq, sq;
    split(p, fp, sp);
    split(q, fq, sq);
    return {static_cast<char>('A' + fp), static_cast<char>('A' + fq), static_cast<char>('0' + sp),
            static_cast<char>('0' + sq)};
}

std::string LatLonToLocator(double lat, double lon) {
    if (!std::isfinite(lat) || !std::isfinite(lon)) return {};
    // Each part in units of the smallest square (5' of longitude, 2.5' of
    // latitude), clamped so the far edges stay in the last square.
    auto units = [](double v, double span, double perDegree) {
        const long n = static_cast<long>(std::floor(std::clamp(v, 0.0, span) * perDegree));
        // Both spans come to 4320 units at their far edge, one past the last index 4319.
        return std::min<long>(n, 18 * 10 * 24 - 1);
    };
    // All three character pairs are taken from one integer, so they cannot disagree at a boundary.
    // For 13 E, x is 193 * 12 = 2316: 2316 / 240 = 9 (J), 2316 / 24 % 10 = 6, and 2316 % 24 = 12
    // (M).
    const long x = units(lon + 180.0, 360.0, 12.0);
    const long y = units(lat + 90.0, 180.0, 24.0);
    return {static_cast<char>('A' + x / 240), static_cast<char>('A' + y / 240),
            static_cast<char>('0' + x / 24 % 10), static_cast<char>('0' + y / 24 % 10),
            static_cast<char>('A' + x % 24), static_cast<char>('A' + y % 24)};
}

// ---- Frame conversions -----------------------------------------------------

int FrameLonToX(const MapFrame& f, double lonW) {
    // With longitudes 180 to -180 over pixels 0 to 360, 13 E arrives as -13 and gives (-193) * 360
    // / -360 = 193. A frame whose two longitudes are equal divides by zero, and roundHalfEven then
    // refuses the result.
    int x = 0;
    if (!roundHalfEven((lonW - f.LonLeft) * (f.XRight - f.XLeft) / (f.LonRight - f.LonLeft) + f.XLeft, x))
        throw FrameError{"Invalid floating point operation"};
    return x;
}

int FrameLatToY(const MapFrame& f, double lat) {
    // Subtracts from YBottom because rows grow downwards. On rows 0 to 180 for -90 to 90 degrees,
    // 52.5 N gives 180 - 142.5 = 37.5, which goes to the even row 38.
    int y = 0;
    if (!roundHalfEven(f.YBottom - (lat - f.LatBottom) * (f.YBottom - f.YTop) / (f.LatTop - f.LatBottom), y))
        throw FrameError{"Invalid floating point operation"};
    return y;
}

double FrameXToLon(const MapFrame& f, int x) {
    // The inverse of FrameLonToX, without limiting x to the frame: a pixel outside it
    // extrapolates. A frame of zero width divides by zero and ends in the exception.
    const double v = f.LonLeft + (f.LonRight - f.LonLeft) * (x - f.XLeft) / double(f.XRight - f.XLeft);
    if (!std::isfinite(v)) throw FrameError{"Invalid floating point operation"};
    return v;
}

double FrameYToLat(const MapFrame& f, int y) {
    const double v = f.LatTop - (f.LatTop - f.LatBottom) * (y - f.YTop) / double(f.YBottom - f.YTop);
    if (!std::isfinite(v)) throw FrameError{"Invalid floating point operation"};
    return v;
}

int LonToSpotMapX(const MapFrame& spotMap, double lonW) {
    try {
        return FrameLonToX(spotMap, lonW);
    } catch (const FrameError&) {
        // GreatCirclePoints has no handler of its own, so a point that cannot be placed must come
        // back as a value here.
        return -999;
    }
}

int LatToSpotMapY(const MapFrame& spotMap, double lat) {
    try {
        return FrameLatToY(spotMap, lat);
    } catch (const FrameError&) {
        return -999;
    }
}

// ---- Great-circle track ----------------------------------------------------

bool GreatCirclePoints(GreatCircleTrack& track, const MapFrame& spotMap, float latd1, float lond1, float latd2,
                       float lond2) {
    track.TrackLat.fill(0.01);
    track.TrackLon.fill(0.01);
    const double lat1 = latd1 * (kPi / 180), lon1 = lond1 * (kPi / 180);
    const double lat2 = latd2 * (kPi / 180), lon2 = lond2 * (kPi / 180);
    // The central angle in its haversine form: the same angle as
    // arccos(sin sin + cos cos cos), but exactly 0 for one point twice.
    const double sLat = std::sin((lat2 - lat1) / 2), sLon = std::sin((lon2 - lon1) / 2);
    // Rounding could push the sum just past 1, where asin gives NaN.
    const double h = std::clamp(sLat * sLat + std::cos(lat1) * std::cos(lat2) * sLon * sLon, 0.0, 1.0);
    double d = 2 * std::asin(std::sqrt(h));
    if (!std::isfinite(d)) d = 1.0;
    const double sd = std::sin(d);
    if (!(sd > 1e-12)) return false;   // coincident or antipodal: no single great circle
    std::array<double, 9> lat{}, lon{};
    for (int i = 1; i <= 9; ++i) {
        const double f = i / 10.0;
        // A and B weight the two end points so that the blend stays on the unit sphere at an even
        // pace. With d at 90 degrees and f = 0.5 both are sin 45 / sin 90 = 0.707.
        const double A = std::sin((1 - f) * d) / sd;
        const double B = std::sin(f * d) / sd;
        const double x = A * std::cos(lat1) * std::cos(lon1) + B * std::cos(lat2) * std::cos(lon2);
        const double y = A * std::cos(lat1) * std::sin(lon1) + B * std::cos(lat2) * std::sin(lon2);
        const double z = A * std::sin(lat1) + B * std::sin(lat2);
        lat[i - 1] = std::atan2(z, std::sqrt(x * x + y * y)) * (180 / kPi);
        lon[i - 1] = std::atan2(y, x) * (180 / kPi);
        // A coordinate that is not a number already fails at the first point, before the 0.01
        // filling is overwritten.
        if (!std::isfinite(lat[i - 1]) || !std::isfinite(lon[i - 1])) return false;
        track.TrackLat[i - 1] = lat[i - 1];
        track.TrackLon[i - 1] = lon[i - 1];
    }
    // Runs only after all nine positions have proved finite, so a false result leaves TrackPoints
    // untouched.
    for (std::size_t i = 0; i < 9; ++i)
        track.TrackPoints[i] = {LonToSpotMapX(spotMap, -lon[i]), LatToSpotMapY(spotMap, lat[i])};
    return true;
}

// ---- Distances -------------------------------------------------------------

GeodesicResult GeodesicInverse(double Lat1, double Lon1, double Lat2, double Lon2, const Ellipsoid& e) {
    GeodesicResult r;
    const double ratio = e.b / e.a;
    const double f = 1 - ratio;
    const double phi1 = Lat1 * kDeg, phi2 = Lat2 * kDeg;
    double dL = (Lon2 - Lon1) * kDeg;
    // The azimuth step multiplies a term that vanishes like cos(dL) by
    // tan(dL); at a quarter turn exactly both are rounding noise. A step of
    // 1e-10 rad (under a millimetre) away gives the limit the formula tends to.
    if (std::fabs(std::cos(dL)) < 1e-12) dL += 1e-10;

    // Reduced latitudes, which carry the ellipsoid's points onto a sphere. At a pole the tangent
    // is huge but finite, and atan brings it back to a quarter turn.
    const double b1 = std::atan(ratio * std::tan(phi1));
    const double b2 = std::atan(ratio * std::tan(phi2));
    const double M = (b1 + b2) / 2, N = (b2 - b1) / 2;
    const double sM = std::sin(M), cM = std::cos(M), sN = std::sin(N), cN = std::cos(N);
    const double sh = std::sin(dL / 2);
    // The squared sine of half the central angle on that sphere: 0 for one point twice, 1 for
    // antipodes. The two early returns below also keep the divisions by k and by 1 - k away from
    // zero.
    const double k = sN * sN + sh * sh * (cN * cN - sM * sM);

    if (k <= 0.0) return r;   // the same point: no distance, no direction
    if (1.0 - k < 1e-12) {
        // Exact antipodes: every meridian through a pole is a shortest path.
        const double n = (e.a - e.b) / (e.a + e.b);
        const double n2 = n * n;
        // Half the perimeter of the meridian ellipse, as a series in n, turned from metres into
        // kilometres.
        r.DistKm = kPi * (e.a + e.b) / 2 * (1 + n2 / 4 + n2 * n2 / 64 + n2 * n2 * n2 / 256) / 1000;
        r.DistDeg = r.DistKm / 111.195;
        return r;
    }

    // cos(sigma) = 1 - 2k; the half-angle forms keep short lines exact.
    const double cosSigma = 1 - 2 * k;
    const double sigma = 2 * std::asin(std::sqrt(k));
    const double sSigma = 2 * std::sqrt(k) * std::sqrt(1 - k);
    // Tends to 1 on short lines. At a quarter turn k is 0.5, so sigma is 1.5708, sSigma is 1 and T
    // is 1.5708.
    const double T = sigma / sSigma;
    const double U = 2 * (sM * cN) * (sM * cN) / (1 - k);
    const double V = 2 * (sN * cM) * (sN * cM) / k;
    const double X = U + V, Y = U - V;
    const double E = -2 * cosSigma;
    const double D = 4 * T * T;
    const double A = -D * E;
    const double F64 = f * f / 64;

    // The leading term, a * sSigma * T, is a * sigma, the distance on a sphere of radius a. The f
    // / 4 term corrects it to first order in the flattening and the F64 term to second order.
    r.DistKm = e.a * sSigma *
               (T - (f / 4) * (T * X - Y) + F64 * (X * (A + (T - (A + E) / 2) * X) + Y * (-2 * D + E * Y) + D * X * Y)) /
               1000;
    r.DistDeg = r.DistKm / 111.195;

    // corr adjusts the longitude difference for the flattening before the bearings are taken from
    // half of it.
    const double corr = (E * (4 - X) + 2 * Y) * ((f / 2) * T + F64 * (32 * T + (A - 20 * T) * X - 2 * (D + 2) * Y)) / 4;
    const double Q = std::tan((dL - corr * std::tan(dL)) / 2);
    const double P = std::atan2(sN, cM * Q);
    const double R = std::atan2(cN, sM * Q);
    // The azimuths are the difference and the negated sum of R and P. For two points on the
    // equator, the second 20 degrees east, P is 0 and R is a quarter turn, giving 90 and 270.
    r.Az12 = normalise2Pi(2 * kPi + R - P) / kDeg;
    r.Az21 = normalise2Pi(2 * kPi - R - P) / kDeg;
    // An angle just under a full turn can round to 360 in the division, which the range [0, 360)
    // excludes.
    if (r.Az12 >= 360.0) r.Az12 = 0.0;
    if (r.Az21 >= 360.0) r.Az21 = 0.0;
    return r;
}

void GeodesicInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Az12, double& Az21, double& DistKm,
                     double& DistDeg, const Ellipsoid& e) {
    const GeodesicResult r = GeodesicInverse(Lat1, Lon1, Lat2, Lon2, e);
    Az12 = r.Az12;
    Az21 = r.Az21;
    DistKm = r.DistKm;
    DistDeg = r.DistDeg;
}

void EllipsoidDistance(double lat1, double lon1, double lat2, double lon2, double& Az12, double& Az21,
                       double& DistKm, double& DistDeg) {
    GeodesicInverse(lat1, lon1, lat2, lon2, Az12, Az21, DistKm, DistDeg, kClarke1866);
}

long SphericalDistance(bool Miles, double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * (kPi / 180), p2 = lat2 * (kPi / 180);
    const double dl = std::fabs(lon2 - lon1) * (kPi / 180);
    // The cosine repeats every turn, so differences of 350 and 10 degrees need no folding. The
    // clamp matters for antipodes: a cosine slightly below -1 would make acos NaN, and the
    // distance would come out as 0.
    const double c = std::clamp(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl), -1.0, 1.0);
    const double v = (Miles ? 3963.0 : 6371.0) * std::acos(c);
    return std::isfinite(v) ? static_cast<long>(std::nearbyint(v)) : 0;
}

std::optional<SquareBearing> HomeToSquareBearing(double homeLat, double homeLon, std::string_view square) {
    // Zero counts as positive, so (1 - s(v)) is either 0 or 2; the formulas below use it to add
    // half or full turns.
    auto s = [](double v) { return v < 0 ? -1.0 : 1.0; };
    std::string g = trimmedUpper(square);
    if (g.size() > 6) return std::nullopt;
    // Four characters are completed with LL, so JO62 stands for about 12.958 E, 52.479 N here, not
    // the 13 E, 52.5 N of GridSquareToLatLon. Texts of other lengths below six still fail the
    // check that follows.
    if (g.size() < 5) g += "LL";
    if (!usableSixCharacterSquare(g)) return std::nullopt;
    if (!std::isfinite(homeLat) || !std::isfinite(homeLon)) return std::nullopt;

    const double sqLon = (g[0] - 'A') * 20.0 + (g[2] - '0') * 2.0 - 180.0 + ((g[4] - 'A') + 0.5) / 12.0;
    const double sqLat = (g[1] - 'A') * 10.0 + (g[3] - '0') - 90.0 + ((g[5] - 'A') + 0.5) / 24.0;
    double hLat = homeLat;
    if (hLat == 0.0 && sqLat == 0.0) hLat = 0.00001;
    auto to0360 = [&](double eastLon) {
        // Maps east longitudes onto 0 to 360: -75 becomes 285 and 13 stays 13.
        const double w = -eastLon;
        return -(w - (s(w - 0.0001) + 1) * 180.0);
    };
    const double lat1 = hLat * (kPi / 180), lat2 = sqLat * (kPi / 180);
    double D = (to0360(homeLon) - to0360(sqLon)) * (kPi / 180) + 0.0001;
    if (D < 0) D += 2 * kPi;

    double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(D);
    c = std::clamp(c, -1.0, 1.0);
    // An arccosine built from atan, which alone covers only a quarter turn either way. For c =
    // -0.5 it gives -60 degrees, and the added half turn makes 120.
    const double d = std::atan(std::sqrt(1 - c * c) / c) + (1 - s(c)) * kPi / 2;
    double x = (std::sin(lat2) - std::sin(lat1) * c) / std::sin(d) / std::cos(lat1);
    double A = 0.0;
    if (std::isfinite(x)) {
        x = std::clamp(x, -1.0, 1.0);
        A = x < -0.9999999 ? kPi : std::atan(std::sqrt(1 - x * x) / x) + (1 - s(x)) * kPi / 2;
    }
    // D is home minus square, so below half a turn the square lies to the west and the angle
    // becomes negative. The next line adds a full turn: an A of 90 degrees then reads 270.
    const double v = s(D - kPi) * s(kPi - d) * A;
    const double az = v + (1 - s(v)) * kPi;

    SquareBearing out;
    // The remainder turns a rounded 360 into 0: 359.6 + 0.5 is cut to 360 and gives 0.
    out.Azimuth = static_cast<int>(std::trunc(az / (kPi / 180) + 0.5)) % 360;
    out.Km = static_cast<int>(std::trunc(6356.775 * d + 0.5));
    // Taken from the rounded kilometres and cut, not rounded: 100 km is 62.14 and gives 62.
    out.Miles = static_cast<int>(std::trunc(out.Km * 0.6214));
    return out;
}

}  // namespace zent
