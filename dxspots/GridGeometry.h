// Position arithmetic of the spot maps: Maidenhead squares, the plate carree
// relation between a picture and the earth, great-circle tracks and distances.
//
// Longitudes are EAST positive everywhere except where a name says otherwise:
// the frame conversions take and give WEST-positive longitudes (lonW), so
// callers pass the negated east-positive value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zent {

// The geographic side of a frame (west-positive longitudes: a world map has
// LonLeft 180 and LonRight -180).
struct MapBounds {
    double LonLeft = 180.0;
    double LonRight = -180.0;
    double LatBottom = -90.0;
    double LatTop = 90.0;
};

// The pixel side of a frame (rows grow downwards).
struct PixelRect {
    int XLeft = 0;
    int XRight = 0;
    int YTop = 0;
    int YBottom = 0;
};

struct MapFrame {
    double LonLeft = 180.0;
    double LonRight = -180.0;
    double LatBottom = -90.0;
    double LatTop = 90.0;
    int XLeft = 0;
    int XRight = 0;
    int YTop = 0;
    int YBottom = 0;

    static MapFrame of(const MapBounds& b, const PixelRect& r) {
        return {b.LonLeft, b.LonRight, b.LatBottom, b.LatTop, r.XLeft, r.XRight, r.YTop, r.YBottom};
    }
};

// Thrown by the frame conversions that have no failure value of their own.
struct FrameError {
    const char* what;
};

// ---- Grid squares ---------------------------------------------------------

// The centre of a 4- or 6-character locator (case and surrounding blanks do
// not matter); (0, 0) for an unusable text.
void GridSquareToLatLon(std::string_view Grid, float& Lat, float& Lon);
// The four-character square of a position; the longitude comes WEST positive
// (as PlotXToLon gives it). Positions on the east or north edge of the world
// (180 E, 90 N) belong to the last square (R/9). Empty for a non-number.
std::string LatLonToGridSquare(double lat, double lonW);
// The six-character locator of a position (longitude EAST positive), upper
// case: every part is the floor of the position within its square, so 0, 0
// is JJ00AA and a value on a boundary belongs to the square north or east of
// it. 180 E and 90 N belong to the last square (RR99XX). Empty for a non-number.
std::string LatLonToLocator(double lat, double lon);

// ---- Frame conversions (halves go to the even integer) ---------------------

// Shared arithmetic; throw FrameError when the frame or value gives no number.
int FrameLonToX(const MapFrame& f, double lonW);
int FrameLatToY(const MapFrame& f, double lat);
double FrameXToLon(const MapFrame& f, int x);
double FrameYToLat(const MapFrame& f, int y);

// ClusterMapBounds + SmallMapRect (the main window's world picture).
inline int LonToPixelX(const MapFrame& smallMap, double lonW) { return FrameLonToX(smallMap, lonW); }
inline int LatToPixelY(const MapFrame& smallMap, double lat) { return FrameLatToY(smallMap, lat); }
// ClusterMapBounds + SpotMapRect: -999 when the arithmetic fails.
int LonToSpotMapX(const MapFrame& spotMap, double lonW);
int LatToSpotMapY(const MapFrame& spotMap, double lat);
// PlotMapBounds + PlotMapRect (the spot map window's own frame).
inline int PlotLonToX(const MapFrame& plot, double lonW) { return FrameLonToX(plot, lonW); }
inline int PlotLatToY(const MapFrame& plot, double lat) { return FrameLatToY(plot, lat); }
inline double PlotXToLon(const MapFrame& plot, int x) { return FrameXToLon(plot, x); }
inline double PlotYToLat(const MapFrame& plot, int y) { return FrameYToLat(plot, y); }

// ---- Great-circle track ----------------------------------------------------

struct TrackPoint {
    int X = 0;
    int Y = 0;
};

// Element i (0-8) lies at the fraction (i+1)/10 of the way between two points.
struct GreatCircleTrack {
    std::array<double, 9> TrackLat{};
    std::array<double, 9> TrackLon{};   // east positive
    std::array<TrackPoint, 9> TrackPoints{};
};

// Fills the track between two positions (degrees, east positive), with pixel
// points in the spot map frame. For coincident or antipodal points there is
// no single great circle: the degree buffers hold 0.01 and TrackPoints keep
// their previous values; the result is then false.
bool GreatCirclePoints(GreatCircleTrack& track, const MapFrame& spotMap, float latd1, float lond1, float latd2,
                       float lond2);

// ---- Distances -------------------------------------------------------------

struct Ellipsoid {
    double a;   // semi-major axis, metres
    double b;   // semi-minor axis, metres
};
inline constexpr Ellipsoid kClarke1866{6378206.4, 6356583.8};
inline constexpr Ellipsoid kWgs84{6378137.0, 6356752.314245179};

struct GeodesicResult {
    double Az12 = 0;      // azimuth at point 1 towards point 2, degrees [0, 360)
    double Az21 = 0;      // azimuth at point 2 towards point 1, degrees [0, 360)
    double DistKm = 0;
    double DistDeg = 0;   // DistKm / 111.195
};

// The inverse problem by a non-iterative second-order (Andoyer-Lambert)
// formula; degrees in, north and east positive. Finite everywhere: coincident
// points give 0 km and azimuths 0; exactly antipodal points give half the
// meridian with azimuth 0 (northwards) and back azimuth 0. Within about one degree of
// the antipode the method's bearings are unreliable.
GeodesicResult GeodesicInverse(double Lat1, double Lon1, double Lat2, double Lon2,
                               const Ellipsoid& e = kClarke1866);
void GeodesicInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Az12, double& Az21,
                     double& DistKm, double& DistDeg, const Ellipsoid& e = kClarke1866);

// The same computation on the Clarke 1866 ellipsoid.
void EllipsoidDistance(double lat1, double lon1, double lat2, double lon2, double& Az12, double& Az21,
                       double& DistKm, double& DistDeg);

// Spherical great-circle distance, rounded to whole miles (R 3963) or km (R 6371).
long SphericalDistance(bool Miles, double lat1, double lon1, double lat2, double lon2);

struct SquareBearing {
    int Azimuth = 0;   // whole degrees
    int Km = 0;
    int Miles = 0;
};
// Bearing and distance from home (degrees, east positive) to a grid square.
// Nothing for a text that is not a usable 4- or 6-character square.
std::optional<SquareBearing> HomeToSquareBearing(double homeLat, double homeLon, std::string_view square);

}  // namespace zent
