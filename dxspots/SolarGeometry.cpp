#include "SolarGeometry.h"

#include <algorithm>
#include <cmath>

namespace zent {

namespace {

constexpr double kDeg = 0.01745329251994;
constexpr double kDegTan = 0.017453292519943295;
constexpr double kToDeg = 57.29577951308232;

double sind(double d) { return std::sin(d * kDeg); }
double cosd(double d) { return std::cos(d * kDeg); }
double tand(double d) { return std::tan(d * kDegTan); }

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int DayOfYearNumber(int year, int month, int day) {
    static constexpr int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    month = std::clamp(month, 1, 12);
    return before[month - 1] + day + (month > 2 && leap(year) ? 1 : 0);
}

double EquationOfTime(int N) {
    const double B = (N - 81) * 360.0 / 364.0;
    return (9.87 * sind(2 * B) - 7.53 * cosd(B) - 1.5 * sind(B)) / 60.0;
}

double SolarDeclination(int N) {
    const double M = 0.9856 * N - 3.6;
    const double L = M + 1.9 * sind(M) + 102.9;
    const double s = sind(L);
    return -(22.8 * s + 0.6 * s * s * s);
}

std::array<TerminatorPoint, 360> CalculateTerminator(int N, int hour, int minute) {
    // The line is worked out around the antisolar point: its latitude and
    // its hour angle (half a day away from the sun's).
    const double d = -SolarDeclination(N);
    const double t = -15.0 * (hour + minute / 60.0);
    const double sd = sind(d), cd = cosd(d), st = sind(t), ct = cosd(t);
    std::array<TerminatorPoint, 360> out{};
    for (int r = 0; r < 360; ++r) {
        const float rr = float(r * kDeg);
        const double sr = std::sin(double(rr)), cr = std::cos(double(rr));
        out[size_t(r)].Lat = std::asin(cd * sr) * kToDeg;
        out[size_t(r)].Lon = std::atan2(ct * cr - st * sd * sr, -ct * sd * sr - st * cr) * kToDeg;
    }
    return out;
}

SunTimes SunRiseSet(int N, double latitude, double longitude) {
    SunTimes out;
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        out.kind = SunTimes::NoSunrise;
        return out;
    }
    const double lat = std::clamp(latitude, -89.999, 89.999);
    // A longitude past the date line is the same meridian a turn away; taken
    // as it is, a typed 1e300 would make the zone overflow and the hour-angle
    // loops below never end.
    const double lon = std::fabs(longitude) > 180 ? std::remainder(longitude, 360.0) : longitude;
    out.Zone = int(std::nearbyint(lon / 15.0));
    const double E = EquationOfTime(N);
    const double d = SolarDeclination(N);
    const double c = cosd(90.833) / (cosd(lat) * cosd(d)) - tand(lat) * tand(d);
    if (c < -1) {
        out.kind = SunTimes::SunUpAllDay;
        out.SunriseHour = 0;
        out.SunsetHour = 24;
        return out;
    }
    if (c > 1) {
        out.kind = SunTimes::NoSunrise;
        return out;
    }
    const double A = std::acos(c) * kToDeg;
    double a1 = 180 - A + 15 * out.Zone - lon;
    double a2 = A + 180 + 15 * out.Zone - lon;
    while (a1 < 0) a1 += 360;
    while (a2 < 0) a2 += 360;
    out.SunriseHour = a1 / 15 - E;
    out.SunsetHour = a2 / 15 - E;
    return out;
}

}  // namespace zent
