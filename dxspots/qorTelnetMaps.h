// The cluster window's spot maps, the part without windows: turning spot
// lines into positions (the Maps grid rows), and planning what is drawn for
// them on a map picture (dots, call labels, great-circle tracks). The window
// only paints the plan.
//
// Positions are kept as numbers (east-positive longitudes); the grid shows
// them with ".".
#pragma once

#include "GridGeometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zent {

class Countries;

// ---- Building the rows -----------------------------------------------------

// The pieces of a spot line the maps read (the line cut to 80 characters,
// every piece trimmed).
struct SpotLineFields {
    std::string freq;      // kHz text, characters 16-25
    std::string spotter;   // from character 7 up to the first ":"
    std::string dx;        // characters 27-39
    std::string comment;   // characters 40-69
    std::string time;      // characters 71-74
    std::string locator;   // the spotter's locator, characters 77-80
};
SpotLineFields CutSpotLine(std::string_view line);

// A portable call whose suffix is a prefix of its own ("W1AW/KH6X") is
// looked up as that prefix first ("KH6X/W1AW"); other calls come back unchanged.
std::string PortablePrefixRewrite(std::string_view call);

// The locator tokens of a text: runs of letters, digits and "_/?:.-()&<>"
// that begin with two capitals A-R and two digits; kept whole ("JO01AB/P").
// A token counts only when a separator follows it.
std::vector<std::string> ParseIt(std::string_view text);

struct SquareChoice {
    std::string spotter;   // S
    std::string dx;        // D
};
// Which squares of a spot comment (and the spotter locator column) belong to
// the spotter and which to the DX station.
SquareChoice ChooseSquares(std::string_view comment, std::string_view spotterLocator);

// The "Band Filters" items: 0 takes every spot, 1-11 the bands 160 m .. 2 m
// by their frequency ranges.
inline constexpr int kMapBandItems = 12;
bool MapBandFilterPasses(int item, std::string_view freqKhzText);

struct MapsRow {
    std::string spotter, spotterSquare;
    double spotterLat = 0, spotterLon = 0;
    std::string dx, dxSquare;
    double dxLat = 0, dxLon = 0;
    long distance = 0;   // miles or km
    std::string country;
    std::string time;    // "HHMM"
    std::string freq;    // kHz text as spotted
};

struct MapsBuildOptions {
    bool km = false;                          // "Miles/Kilometers" checked
    int bandItem = 0;                         // "Band Filters"
    bool spotterSquareSetsPosition = true;    // the hidden SCheckBox2
};

// The rows of the Maps grid for a snapshot of the spot list, newest (last)
// line first. Spots of unknown countries, with equal calls, outside the band
// filter or whose position cannot be read are left out.
std::vector<MapsRow> BuildMapsRows(const std::vector<std::string>& lines, const Countries& countries,
                                   const MapsBuildOptions& options);

// The spot map window's drop-down line of a row.
std::string MapsDropDownText(const MapsRow& row);
// The "Distance" texts of the grid and the spots of a row as the grid shows them.
std::string MapsNumberText(double v);

// ---- Planning the drawing --------------------------------------------------

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kMapYellow = 0xFFFF00;
inline constexpr std::uint32_t kMapRed = 0xFF0000;
inline constexpr std::uint32_t kMapWhite = 0xFFFFFF;
inline constexpr std::uint32_t kMapSkyBlue = 0xA6CAF0;
inline constexpr std::uint32_t kMapGreen = 0x008000;
inline constexpr std::uint32_t kMapLime = 0x00FF00;

struct MapMark {
    enum Kind { Dot, Label, Line } kind = Dot;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // a dot or a label at (x1, y1)
    std::uint32_t colour = 0;             // a label's background
    std::string text;
};

// What each row gets: 0 no track, else 1 (both squares), 2 (spotter square
// only), 3 (no squares), 4 (DX square only).
struct MapPlan {
    std::vector<MapMark> marks;   // in drawing order
    std::vector<int> trackClass;  // by row
};

// Dots, labels and tracks of the rows on a picture of `width` pixels in the
// frame `spotMap`. Tracks of classes 1-3 only with `attemptAllTracks`. Rows
// with a 0 position are moved to 0.1 first (the grid shows that too).
MapPlan PlanSpotMap(std::vector<MapsRow>& rows, const MapFrame& spotMap, int width, bool attemptAllTracks);

// "update display only" without tracks: a red dot at the spotter, a yellow
// one at the DX station and both calls, for rows with a spotter square.
// Columns at or left of 0 move 90 pixels further left.
MapPlan PlanPlainDots(const std::vector<MapsRow>& rows, const MapFrame& spotMap);

// The dots of the main window's small world picture (frame `smallMap`).
MapPlan PlanSmallMap(const std::vector<MapsRow>& rows, const MapFrame& smallMap);

// A track from `from` through the nine points to `to`: a step is drawn only
// when it moves less than `jump` pixels across, so a track over the map's
// edge is not drawn across the picture. `lastAlways` draws the final step whatever its width.
void AppendTrack(std::vector<MapMark>& marks, TrackPoint from, const GreatCircleTrack& track, TrackPoint to,
                 int jump, std::uint32_t colour, bool lastAlways = false);

// ---- Bearing texts -----------------------------------------------------------

struct BearingTexts {
    std::string spotter;   // second status panel
    std::string dx;        // third status panel
};
// "To " + call + ": " + azimuth + "°  " + distance + " km." (or miles) from
// home to the spotter and to the DX station of a row (UTF-8).
BearingTexts MapsBearingTexts(double homeLat, double homeLon, const MapsRow& row, bool km);

}  // namespace zent
