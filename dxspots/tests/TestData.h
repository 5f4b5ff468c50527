#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace zent::test {

inline std::string dataPath(const std::string& name) { return std::string(ZENT_DXSPOTS_TEST_DATA) + "/" + name; }

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline const char* installedCty() { return "/usr/share/hamradio-files/cty.dat"; }

inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

// A node's spot line in the usual columns: the kHz right-aligned in 16-24,
// the DX call from column 27, the time at 76-80.
inline std::string spot(const std::string& khz, const std::string& call = "JA1XYZ") {
    std::string s = "DX de W1AW:    ";
    s += std::string(9 - khz.size(), ' ') + khz + "  " + call;
    s.resize(std::max<std::size_t>(s.size(), 75), ' ');
    return s + "1234Z";
}

// A WWV and a WCY reply as a node lays them out: header and data rows.
inline constexpr const char* kWwvHeader = "Date        Hour   SFI   A   K Forecast                               Logger";
inline constexpr const char* kWwvRow = "17-Dec-2026   18   150  10   2 No Storms -> No Storms                 <VE7CC>";
inline constexpr const char* kWcyHeader = "Date        Hour   SFI   A   K Exp.K   R SA    GMF   Aurora   Logger";
inline constexpr const char* kWcyRow = "17-Dec-2026   18   148    8   2    3  95 qui    act         no <DK0WCY>";

// A spot line in the columns the maps read: spotter 7-15, kHz 16-24, DX
// 27-39, comment 40-69, time 71-75, the spotter's locator 77-80.
inline std::string mapSpot(const std::string& spotter, const std::string& khz, const std::string& dx,
                           const std::string& comment, const std::string& locator = "") {
    std::string s = "DX de " + spotter + ":";
    s.resize(15, ' ');
    s += std::string(9 - khz.size(), ' ') + khz + "  " + dx;
    s.resize(39, ' ');
    s += comment;
    s.resize(70, ' ');
    return s + "1234Z " + locator;
}

// An entity line of a country file; the longitude WEST positive.
inline std::string ctyEntity(const std::string& name, const std::string& lat, const std::string& lonW) {
    std::string s = name + ":";
    s.resize(26, ' ');
    return s + "14:  27:  EU:   " + lat + ":   " + lonW + ":     0.0:  X:\n";
}

}  // namespace zent::test
