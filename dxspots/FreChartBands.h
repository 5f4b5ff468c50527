// The band chart's pure work: which spots belong to a band, the entries and
// points the chart shows for them, and the tuning command of a position on
// the frequency axis.
#pragma once

#include "FreqText.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zent {

struct ChartBand {
    const char* item;      // the band group's item text
    const char* menu;      // the "Band" menu item
    const char* heads[2];  // the kHz text begins with one of these (second may be null)
    double minMHz;         // axis range
    double maxMHz;
    const char* title;
};

inline constexpr int kChartBandCount = 11;
extern const std::array<ChartBand, kChartBandCount> kChartBands;
inline constexpr int kDefaultChartBand = 4;   // 20 m

// True when the spot's kHz text falls under the band's rule. The rule looks at
// the first characters only, so the 160 m rule also takes 17 m texts
// ("18100.0"); such points lie outside the axis and are not seen.
bool chartBandTakes(int band, std::string_view khzText);

// One spot of the band: its kHz text, DX call and the call's country name.
struct BandEntry {
    std::string khz;
    std::string call;
    std::string country;
    // The hidden list's line: kHz, " *", call, two blanks, country.
    std::string text() const { return khz + " *" + call + "  " + country; }
};

// The entries of `band` from the cluster window's spot lines, in order. The
// kHz text is columns 16-24, the call columns 27-35; `countryOf` gives the
// call's country name (empty when unknown).
std::vector<BandEntry> bandEntries(const std::vector<std::string>& spotLines, int band,
                                   const std::function<std::string(const std::string&)>& countryOf);

struct ChartPoint {
    double xMHz;
    std::string label;
};

// The points of the entries: X = kHz / 1000, labelled with the call. An entry
// whose kHz text is no number is left out.
std::vector<ChartPoint> chartPoints(const std::vector<BandEntry>& entries);

// The command that tunes VFO A to `mhz` on the axis: the value's decimals
// beyond the hertz are dropped, then the exact converter makes "FA" + 11
// digits + ";". Nothing outside `range` or for a value that is no number.
std::optional<std::string> ChartFrequencyToFA(double mhz, FreqRange range = kTs2000CatRange);

}  // namespace zent
