#include "qorTelnetMaps.h"

#include "FreqText.h"
#include "countries.h"
#include "qorTelnetLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zent {

namespace {

std::string trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Characters first..first+count-1 (1-based), clipped to the text.
std::string_view piece(std::string_view s, std::size_t first, std::size_t count) {
    if (first < 1 || first > s.size()) return {};
    return s.substr(first - 1, count);
}

bool isTokenChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("_/?:.-()&<>").find(c) != std::string_view::npos;
}

bool isLocatorToken(std::string_view t) {
    auto field = [](char c) { return c >= 'A' && c <= 'R'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return t.size() >= 4 && field(t[0]) && field(t[1]) && digit(t[2]) && digit(t[3]);
}

TrackPoint spotMapPoint(const MapFrame& f, double lat, double lon) {
    return {LonToSpotMapX(f, -lon), LatToSpotMapY(f, lat)};
}

bool failed(TrackPoint p) { return p.X == -999 || p.Y == -999; }

void dot(std::vector<MapMark>& marks, TrackPoint p, std::uint32_t colour) {
    marks.push_back({MapMark::Dot, p.X, p.Y, 0, 0, colour, {}});
}

void label(std::vector<MapMark>& marks, TrackPoint p, const std::string& call, std::uint32_t background) {
    marks.push_back({MapMark::Label, p.X, p.Y, 0, 0, background, " " + call + " "});
}

}  // namespace

// ---- Building the rows -----------------------------------------------------

SpotLineFields CutSpotLine(std::string_view line) {
    line = line.substr(0, std::min<std::size_t>(line.size(), 80));
    SpotLineFields f;
    f.freq = trimmed(piece(line, 16, 10));
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 6) f.spotter = trimmed(line.substr(6, colon - 6));
    f.dx = trimmed(piece(line, 27, 13));
    f.comment = trimmed(piece(line, 40, 30));
    f.locator = trimmed(piece(line, 77, 4));
    f.time = trimmed(piece(line, 71, 4));
    return f;
}

std::string PortablePrefixRewrite(std::string_view call) {
    const std::size_t slash = call.find('/');
    if (slash == std::string_view::npos || slash < 4) return std::string(call);
    const std::string_view suffix = call.substr(slash + 1, 20);
    if (suffix.size() <= 3 || (suffix[0] >= '0' && suffix[0] <= '9') || suffix.find('/') != std::string_view::npos ||
        suffix.find("QRP") != std::string_view::npos)
        return std::string(call);
    return std::string(suffix) + "/" + std::string(call.substr(0, slash));
}

std::vector<std::string> ParseIt(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isTokenChar(text[i])) continue;
        const std::string_view token = text.substr(start, i - start);
        if (isLocatorToken(token)) out.emplace_back(token);
        start = i + 1;
    }
    return out;
}

SquareChoice ChooseSquares(std::string_view comment, std::string_view spotterLocator) {
    std::string text = ";" + std::string(comment) + ";";
    std::replace(text.begin(), text.end(), '<', ' ');
    std::replace(text.begin(), text.end(), '>', ' ');
    const std::vector<std::string> tokens = ParseIt(text);
    std::string c1, c2;
    if (tokens.size() == 1) {
        c1 = tokens[0];
    } else if (tokens.size() >= 2 && tokens.size() <= 4) {
        c1 = tokens[0];
        c2 = tokens[1];
    }
    const std::string L(spotterLocator);
    SquareChoice s;
    if (!c1.empty() && c2.empty() && L.empty()) {
        s.dx = c1;
    } else if (!c1.empty() && !c2.empty()) {
        const bool bracketed = comment.find('<') != std::string_view::npos && comment.find('>') != std::string_view::npos;
        if (!L.empty() && !bracketed && c1.substr(0, 4) != L && c2.substr(0, 4) == L) {
            s = {c2, c1};
        } else {
            s = {c1, c2};
        }
    }
    if (s.spotter.empty() && !L.empty()) s.spotter = L;
    return s;
}

bool MapBandFilterPasses(int item, std::string_view freqKhzText) {
    if (item <= 0 || item >= kMapBandItems) return true;
    const FreqResult f = parseKhzText(freqKhzText, kAnyFieldRange);
    if (!f) return false;
    const BandRow& band = kBandTable[std::size_t(item)];
    return f.hz >= band.lowHz && f.hz <= band.highHz;
}

std::vector<MapsRow> BuildMapsRows(const std::vector<std::string>& lines, const Countries& countries,
                                   const MapsBuildOptions& options) {
    std::vector<MapsRow> rows;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const SpotLineFields f = CutSpotLine(*it);
        const std::string spotter = PortablePrefixRewrite(f.spotter);
        const std::string dx = PortablePrefixRewrite(f.dx);
        if (spotter.empty() || dx.empty() || spotter == dx) continue;

        // A country whose position does not read as numbers places nobody.
        CountryInfo sc, dc;
        sc.Lat = sc.Lon = dc.Lat = dc.Lon = NAN;
        if (!countries.LookupCountry(spotter, sc) || !countries.LookupCountry(dx, dc)) continue;
        // Nor does one off the earth (a slip in the country file), whose
        // pixels could run past what the drawing can hold.
        auto onEarth = [](const CountryInfo& c) { return std::fabs(c.Lat) <= 90 && std::fabs(c.Lon) <= 180; };
        if (!onEarth(sc) || !onEarth(dc)) continue;

        MapsRow r;
        r.spotter = spotter;
        r.dx = dx;
        r.spotterLat = sc.Lat;
        r.spotterLon = -sc.Lon;
        r.dxLat = dc.Lat;
        r.dxLon = -dc.Lon;
        r.country = dc.Name;
        r.time = f.time;
        r.freq = f.freq;

        const SquareChoice sq = ChooseSquares(f.comment, f.locator);
        r.spotterSquare = sq.spotter;
        r.dxSquare = sq.dx;
        auto squareCentre = [](const std::string& g, double& lat, double& lon) {
            float la = 0, lo = 0;
            GridSquareToLatLon(g, la, lo);
            lat = la;
            lon = lo;
        };
        if (!sq.spotter.empty() && !sq.dx.empty()) {
            squareCentre(sq.spotter, r.spotterLat, r.spotterLon);
            squareCentre(sq.dx, r.dxLat, r.dxLon);
        } else if (!sq.spotter.empty() && options.spotterSquareSetsPosition) {
            squareCentre(sq.spotter, r.spotterLat, r.spotterLon);
        }
        r.distance = SphericalDistance(!options.km, r.spotterLat, r.spotterLon, r.dxLat, r.dxLon);
        if (!MapBandFilterPasses(options.bandItem, f.freq)) continue;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string MapsDropDownText(const MapsRow& row) {
    return "* " + row.dx + " > " + row.country + "  " + row.time + "   " + row.freq;
}

std::string MapsNumberText(double v) {
    // Four decimals (about 10 m) without trailing zeros: 41.5, 43.41, -72.7083.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// ---- Planning the drawing --------------------------------------------------

void AppendTrack(std::vector<MapMark>& marks, TrackPoint from, const GreatCircleTrack& track, TrackPoint to, int jump,
                 std::uint32_t colour, bool lastAlways) {
    TrackPoint pen = from;
    auto step = [&](TrackPoint next, bool always) {
        if (always || std::abs(next.X - pen.X) < jump) marks.push_back({MapMark::Line, pen.X, pen.Y, next.X, next.Y, colour, {}});
        pen = next;
    };
    for (const TrackPoint& p : track.TrackPoints) step(p, false);
    step(to, lastAlways);
}

MapPlan PlanSpotMap(std::vector<MapsRow>& rows, const MapFrame& spotMap, int width, bool attemptAllTracks) {
    MapPlan plan;
    const int jump = static_cast<int>(width * 0.5 + 1);
    for (MapsRow& r : rows) {
        for (double* v : {&r.spotterLat, &r.spotterLon, &r.dxLat, &r.dxLon})
            if (*v == 0.0) *v = 0.1;
        int trackClass = 0;
        GreatCircleTrack track;
        bool mayTrack = !r.spotter.empty() && !r.dx.empty() && r.spotter != r.dx &&
                        !(r.spotterLat == r.dxLat && r.spotterLon == r.dxLon) && r.spotterLon != 0.0;
        if (mayTrack)
            mayTrack = GreatCirclePoints(track, spotMap, float(r.spotterLat), float(r.spotterLon), float(r.dxLat),
                                         float(r.dxLon));
        const TrackPoint p1 = spotMapPoint(spotMap, r.spotterLat, r.spotterLon);
        const TrackPoint p2 = spotMapPoint(spotMap, r.dxLat, r.dxLon);
        if (failed(p1) || failed(p2)) {
            plan.trackClass.push_back(0);
            continue;
        }
        if ((p1.X == 0 && p1.Y == 0) || (p2.X == 0 && p2.Y == 0)) mayTrack = false;
        dot(plan.marks, p1, kMapYellow);
        dot(plan.marks, p2, kMapRed);
        const bool s = !r.spotterSquare.empty(), d = !r.dxSquare.empty();
        label(plan.marks, p1, r.spotter, s ? kMapWhite : kMapYellow);
        label(plan.marks, p2, r.dx, d ? kMapWhite : kMapYellow);
        if (mayTrack) trackClass = s && d ? 1 : s ? 2 : !d ? 3 : 4;
        plan.trackClass.push_back(trackClass);
        if (trackClass == 0 || (trackClass != 4 && !attemptAllTracks)) continue;
        static constexpr std::uint32_t kTrackColour[] = {0, kMapSkyBlue, kMapYellow, kMapRed, kMapYellow};
        dot(plan.marks, p1, kMapYellow);
        dot(plan.marks, p2, kMapRed);
        AppendTrack(plan.marks, p1, track, p2, jump, kTrackColour[trackClass]);
    }
    return plan;
}

MapPlan PlanPlainDots(const std::vector<MapsRow>& rows, const MapFrame& spotMap) {
    MapPlan plan;
    for (const MapsRow& r : rows) {
        TrackPoint p1 = spotMapPoint(spotMap, r.spotterLat, r.spotterLon);
        const TrackPoint p2 = spotMapPoint(spotMap, r.dxLat, r.dxLon);
        plan.trackClass.push_back(0);
        if (failed(p1) || failed(p2) || r.spotterSquare.empty()) continue;
        if (p1.X <= 0) p1.X -= 90;
        dot(plan.marks, p1, kMapRed);
        dot(plan.marks, p2, kMapYellow);
        label(plan.marks, p1, r.spotter, kMapWhite);
        label(plan.marks, p2, r.dx, kMapWhite);
    }
    return plan;
}

MapPlan PlanSmallMap(const std::vector<MapsRow>& rows, const MapFrame& smallMap) {
    MapPlan plan;
    for (const MapsRow& r : rows) {
        plan.trackClass.push_back(0);
        if (r.spotterSquare.empty()) continue;
        TrackPoint p1, p2;
        try {
            p1 = {LonToPixelX(smallMap, -r.spotterLon), LatToPixelY(smallMap, r.spotterLat)};
            p2 = {LonToPixelX(smallMap, -r.dxLon), LatToPixelY(smallMap, r.dxLat)};
        } catch (const FrameError&) {
            continue;
        }
        if (p1.X <= 0) p1.X -= 90;
        dot(plan.marks, p1, kMapRed);
        dot(plan.marks, p2, kMapYellow);
    }
    return plan;
}

// ---- Bearing texts -----------------------------------------------------------

BearingTexts MapsBearingTexts(double homeLat, double homeLon, const MapsRow& row, bool km) {
    auto text = [&](const std::string& call, double lat, double lon, const char* kmEnd) {
        double az12 = 0, az21 = 0, distKm = 0, distDeg = 0;
        EllipsoidDistance(homeLat, homeLon, lat, lon, az12, az21, distKm, distDeg);
        char buf[64];
        if (km)
            std::snprintf(buf, sizeof buf, "%.1f\xC2\xB0  %.1f%s", az12, distKm, kmEnd);
        else
            std::snprintf(buf, sizeof buf, "%.1f\xC2\xB0  %.1f mi.", az12, distKm * 0.6214);
        return "To " + call + ": " + buf;
    };
    BearingTexts t;
    t.spotter = text(row.spotter, row.spotterLat, row.spotterLon, " km.");
    t.dx = "To " + row.dx + ": unknown";
    if (row.dxLon != 0.0 && row.dxLat != 0.0) t.dx = text(row.dx, row.dxLat, row.dxLon, " km..");
    return t;
}

}  // namespace zent
