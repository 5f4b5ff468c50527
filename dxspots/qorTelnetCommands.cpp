#include "qorTelnetCommands.h"

#include "qorTelnetLines.h"

namespace zent {

const std::array<FilterRow, 18> kFixedFilters{{
    {"ALL", "clear/spots all", "set/nofilter"},
    {"HF", "reject/spots not on hf", "set/filter dxbm/reject vhf,uhf,mw"},
    {"VHF", "reject/spots not on vhf", "set/filter dxbm/pass vhf,uhf,mw"},
    {"HF CW ONLY", "acc/spots on hf/cw", "set/filter hf/cw"},
    {"HF SSB ONLY", "acc/spots on hf/ssb", "set/filter hf/ssb"},
    {"1.8 Mhz", "acc/spots freq 1800/2000", "set/filter dxbm/pass 160-cw,160-rtty,160-ssb"},
    {"3.5 Mhz", "acc/spots freq 3500/4000", "set/filter dxbm/pass 80-cw,80-rtty,80-ssb"},
    {"7 Mhz", "acc/spots freq 7000/7350", "set/filter dxbm/pass 40-cw,40-rtty,40-ssb"},
    {"10 Mhz", "acc/spots freq 10000/10150", "set/filter dxbm/pass 30-cw,30-rtty,30-ssb"},
    {"14 Mhz", "acc/spots freq 14000/14350", "set/filter dxbm/pass 20-cw,20-rtty,20-ssb"},
    {"18 Mhz", "acc/spots freq 18068/18168", "set/filter dxbm/pass 17-cw,17-rtty,17-ssb"},
    {"21 Mhz", "acc/spots freq 21000/21450", "set/filter dxbm/pass 15-cw,15-rtty,15-ssb"},
    {"24 Mhz", "acc/spots freq 24890/24990", "set/filter dxbm/pass 12-cw,12-rtty,12-ssb"},
    {"28 Mhz", "acc/spots freq 28000/29700", "set/filter dxbm/pass 10-cw,10-rtty,10-ssb"},
    {"50 Mhz", "acc/spots freq 50000/54000", "set/filter dxbm/pass 6-cw,6-rtty,6-ssb"},
    {"144 Mhz", "acc/spots freq 144000/148000", "set/filter dxbm/pass 2-cw,2-rtty,2-ssb"},
    {"432 Mhz", "acc/spots freq 420000/440000", "set/filter dxbm/pass,uhf,mw"},
    {"1.2 Ghz", "acc/spots freq 1240000/1300000", "set/filter dxbm/pass,uhf,mw"},
}};

std::string fixedFilterCommand(int row, bool arCluster) {
    if (row < 0 || row >= int(kFixedFilters.size())) return arCluster ? "set/filter dxbm/off" : "clear/spots all";
    const FilterRow& r = kFixedFilters[std::size_t(row)];
    return arCluster ? r.arCluster : r.spider;
}

std::optional<std::string> forecastSummary(std::string_view l0, std::string_view l1, std::string_view l2,
                                           std::string_view l3, ForecastKind kind) {
    if (!startsWith(l0, "show/w")) return std::nullopt;
    std::string_view data;
    if (startsWith(l1, "Date")) data = l2;
    else if (startsWith(l2, "Date")) data = l3;
    else return std::nullopt;
    if (data.empty()) return std::nullopt;   // the header came, its row not yet
    auto col = [data](std::size_t pos, std::size_t n) { return std::string(copyCols(data, pos, n)); };
    switch (kind) {
    case ForecastKind::Wwv:
        return "SF-" + col(19, 4) + " A Index-" + col(24, 3) + " K Index-" + col(27, 4) + " " + col(31, 39);
    case ForecastKind::Wcy:
        return "SF-" + col(19, 4) + " A-" + col(25, 3) + " K-" + col(29, 3) + " EK-" + col(33, 4) + " R-" +
               col(38, 3) + " SA-" + col(41, 4) + " GMF-" + col(47, 5) + "Aurora-" + col(57, 6);
    case ForecastKind::None: break;
    }
    return std::nullopt;
}

std::optional<std::string> ListingFrequencyToFA(std::string_view line, FreqRange range) {
    const std::string_view t = trimLine(line);
    const std::string_view word = t.substr(0, t.find(' '));
    auto param = khzTextToParam(word, range);
    if (!param) return std::nullopt;
    return "FA" + *param + ";";
}

std::string postingFrequencyText(std::string_view caption) {
    std::string s(caption);
    const auto dot = s.find('.');
    if (dot == std::string::npos) return s.substr(0, 5);
    if (s.size() > dot + 1 + 5) s.resize(dot + 1 + 5);
    return s;
}

}  // namespace zent
