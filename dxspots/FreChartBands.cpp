#include "FreChartBands.h"

#include "qorTelnetLines.h"

#include <cmath>

namespace zent {

const std::array<ChartBand, kChartBandCount> kChartBands{{
    {"160 M", "160", {"18", "19"}, 1.8, 2.0, "160 Meters"},
    {"< 80 M", "80", {"3", nullptr}, 3.5, 4.0, "80 Meters"},
    {"< 40 M", "40", {"7", nullptr}, 7.0, 7.3, "40 Meters"},
    {" <30 M", "30", {"10", nullptr}, 10.1, 10.15, "30 Meters"},
    {" <20 M", "20", {"14", nullptr}, 14.0, 14.35, "20 Meters"},
    {" <17 M", "17", {"18", nullptr}, 18.068, 18.168, "17 Meters"},
    {"< 15 M", "15", {"21", nullptr}, 21.0, 21.45, "15 Meters"},
    {"< 12 M", "12", {"24", nullptr}, 24.89, 24.99, "12 Meters"},
    {" <10 M", "10", {"28", "29"}, 28.0, 28.6, "10 Meters"},
    {" <  6 M", "6", {"50", nullptr}, 50.0, 50.5, "6 Meters"},
    {" <  2 M", "2", {"144", nullptr}, 144.0, 144.5, "2 Meters"},
}};

bool chartBandTakes(int band, std::string_view khzText) {
    if (band < 0 || band >= kChartBandCount) return false;
    for (const char* head : kChartBands[std::size_t(band)].heads)
        if (head && startsWith(khzText, head)) return true;
    return false;
}

std::vector<BandEntry> bandEntries(const std::vector<std::string>& spotLines, int band,
                                   const std::function<std::string(const std::string&)>& countryOf) {
    std::vector<BandEntry> out;
    for (const std::string& line : spotLines) {
        BandEntry e;
        e.khz = std::string(trimLine(copyCols(line, 16, 9)));
        if (!chartBandTakes(band, e.khz)) continue;
        e.call = std::string(trimLine(copyCols(line, 27, 9)));
        if (countryOf && !e.call.empty()) e.country = countryOf(e.call);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ChartPoint> chartPoints(const std::vector<BandEntry>& entries) {
    std::vector<ChartPoint> out;
    for (const BandEntry& e : entries) {
        const FreqResult f = parseKhzText(e.khz, kAnyFieldRange);
        if (!f) continue;
        out.push_back({double(f.hz) / 1e6, e.call});
    }
    return out;
}

std::optional<std::string> ChartFrequencyToFA(double mhz, FreqRange range) {
    if (!std::isfinite(mhz) || mhz < 0 || mhz >= 1e5) return std::nullopt;
    // The shortest text of the value, its decimals beyond the hertz cut off.
    std::string text = shortestDecimal(mhz);
    if (text.find_first_of("eE") != std::string::npos) return std::nullopt;
    if (const auto dot = text.find('.'); dot != std::string::npos && text.size() > dot + 7) text.resize(dot + 7);
    auto param = mhzTextToParam(text, range);
    if (!param) return std::nullopt;
    return "FA" + *param + ";";
}

}  // namespace zent
