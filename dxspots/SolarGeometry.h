// Where the sun is: the day-night line for a moment of the year, and the
// local sunrise and sunset of a place. Plain arithmetic in degrees, good to a
// few minutes of time, which is what a grey-line map needs.
#pragma once

#include <array>

namespace zent {

// Day of the year counted from 1 (1 January) to 365 or 366 (31 December of a leap year).
int DayOfYearNumber(int year, int month, int day);

// Apparent minus mean solar time, in hours, for day number N.
double EquationOfTime(int N);

// The sun's declination in degrees on day number N (within about half a degree).
double SolarDeclination(int N);

struct TerminatorPoint {
    double Lon = 0;   // degrees, east positive, -180 to 180
    double Lat = 0;   // degrees
};

// The day-night line at day N and hour + minute of Universal Time, one point
// per degree step 0 to 359 along it.
std::array<TerminatorPoint, 360> CalculateTerminator(int N, int hour, int minute);

struct SunTimes {
    enum Kind { RisesAndSets, SunUpAllDay, NoSunrise };
    Kind kind = RisesAndSets;
    double SunriseHour = 0;   // local standard time of the zone nearest the longitude; may pass 24
    double SunsetHour = 0;
    int Zone = 0;             // that zone, in whole hours east of Greenwich
};

// Sunrise and sunset on day N at latitude (north positive) and longitude
// (east positive). The poles themselves are taken a hair away from the pole
// so the arithmetic stays finite; a polar day or night is said as such. A
// longitude beyond 180 degrees counts as the meridian it lands on; a position
// that is not a number has no sunrise.
SunTimes SunRiseSet(int N, double latitude, double longitude);

}  // namespace zent
