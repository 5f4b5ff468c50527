#!/usr/bin/python3
"""Writes data/sun_almanac.txt: reference sun positions from PyEphem (Debian
package python3-ephem), for the grey-line tests.

Lines:
  subsolar YYYY-MM-DD HH:MM  declination  longitude      (degrees, east positive)
  sun YYYY-MM-DD  lat  lon  zone  rise  set              (hours of local standard time)
The zone is the nearest whole hour to lon / 15, as the tool shows its times.
Rise and set read "never" when the sun does not cross the horizon that day
(a circumpolar day or night: "up" or "down" is given in the rise column).
Run once; the output is committed so the tests need no PyEphem.
"""
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "sun_almanac.txt")

SUBSOLAR = [
    "2026-01-01 00:00", "2026-03-10 18:00", "2026-03-21 06:45", "2026-06-21 12:00",
    "2026-08-15 21:10", "2026-09-23 15:30", "2026-11-03 09:05", "2026-12-21 03:30",
    "2028-02-29 12:00",
]

SUNS = [
    ("2026-01-15", 38.8964, -77.0262), ("2026-06-21", 38.8964, -77.0262),
    ("2026-03-20", 51.4779, -0.0015), ("2026-10-05", 51.4779, -0.0015),
    ("2026-07-01", -33.8688, 151.2093), ("2026-12-01", -33.8688, 151.2093),
    ("2026-04-10", 35.6762, 139.6503), ("2026-09-01", 0.0, 0.0),
    ("2026-05-05", 60.1699, 24.9384), ("2026-11-20", 64.1466, -21.9426),
    ("2026-02-14", -22.9068, -43.1729), ("2026-08-08", 19.4326, -99.1332),
    ("2026-06-21", 78.2232, 15.6267), ("2026-12-21", 78.2232, 15.6267),
    ("2026-12-21", -77.8419, 166.6863), ("2026-06-21", -77.8419, 166.6863),
]


def subsolar(text):
    o = ephem.Observer()
    o.date = text.replace("-", "/")
    s = ephem.Sun(o)
    lon = math.degrees(s.ra - o.sidereal_time())
    lon = (lon + 180.0) % 360.0 - 180.0
    return math.degrees(s.dec), lon


def sun(day, lat, lon):
    zone = round(lon / 15.0)
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.pressure = 0
    o.horizon = "-0:34"   # refraction; the upper limb adds the semidiameter
    start = datetime.datetime.strptime(day, "%Y-%m-%d") - datetime.timedelta(hours=zone)
    o.date = start
    s = ephem.Sun()

    def hours(event):
        t = ephem.Date(event).datetime()
        return (t - start).total_seconds() / 3600.0

    try:
        rise = "%.4f" % hours(o.next_rising(s))
        o.date = start
        sett = "%.4f" % hours(o.next_setting(s))
    except ephem.AlwaysUpError:
        rise, sett = "up", "never"
    except ephem.NeverUpError:
        rise, sett = "down", "never"
    return zone, rise, sett


def main():
    with open(OUT, "w") as f:
        for t in SUBSOLAR:
            dec, lon = subsolar(t)
            f.write("subsolar %s %.4f %.4f\n" % (t, dec, lon))
        for day, lat, lon in SUNS:
            zone, rise, sett = sun(day, lat, lon)
            f.write("sun %s %.4f %.4f %d %s %s\n" % (day, lat, lon, zone, rise, sett))


if __name__ == "__main__":
    main()
