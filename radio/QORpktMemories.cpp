#include "QORpktMemories.h"

#include "QORpktAnswers.h"
#include "QORpktMainHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace radio {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// 1-based positions [from, to] of `s`, as far as `s` reaches.
std::string_view span(std::string_view s, size_t from, size_t to) {
    if (s.size() < from) return {};
    return s.substr(from - 1, std::min(to, s.size()) - from + 1);
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// Tone values in tenths of a hertz, in the order of their TN numbers.
constexpr std::array<int, kToneCount> kToneTenths = {
    670,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035,
    1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1622,
    1679, 1738, 1799, 1862, 1928, 2035, 2107, 2181, 2257, 2336, 2418, 2503, 17500};

} // namespace

const std::array<const char*, kToneCount> kToneTexts = {
    "67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",
    "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
    "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
    "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3", "1750"};

// ---- MR ---------------------------------------------------------------------------------

std::optional<MrAnswer> ParseMr(std::string_view a) {
    if (a.size() < 19 || a.size() > size_t(kMrLength) || a.substr(0, 2) != "MR" || a.back() != ';')
        return std::nullopt;
    if (!allDigits(a.substr(2, 4))) return std::nullopt;
    const std::string_view body = a.substr(0, a.size() - 1);  // without ";"
    MrAnswer r;
    r.selector = a[2];
    r.bank = a[3] - '0';
    r.channel = (a[4] - '0') * 10 + (a[5] - '0');
    r.freqField = std::string(span(body, 7, 17));
    if (r.freqField.size() == 11 && allDigits(r.freqField)) r.freqHz = std::stoll(r.freqField);
    if (body.size() >= 18) r.mode = body[17];
    r.name = std::string(span(body, 42, 49));
    r.params = std::string(body.substr(2));
    return r;
}

std::string MemoryModeText(char mode) {
    switch (mode) {
    case 0: return {};
    case '1': return "LSB";
    case '2': return "USB";
    case '3': return "CW";
    case '4': return "FM";
    case '5': return "AM";
    case '6': return "FSK";
    case '9': return "FSK-R";
    default: return std::string(1, mode);
    }
}

MemoryRowCells MemoryRowFor(const MrAnswer& a, char decimalSep) {
    MemoryRowCells c;
    c.channel = twoDigits(a.channel);
    c.name = a.name;
    if (a.freqHz) {
        c.mhz = GeneralMhz(*a.freqHz);
        for (char& ch : c.mhz)
            if (ch == '.') ch = decimalSep;
    } else {
        c.mhz = "14.00";
    }
    c.mode = MemoryModeText(a.mode);
    return c;
}

std::string ChannelBoxName(const MrAnswer& a) { return a.name.size() >= 2 ? a.name : std::string("    ----- "); }

std::string MemoryReadCommand(int bank, int channel) {
    return "MR0" + std::to_string(bank) + twoDigits(channel) + ";";
}

std::string MemorySelectCommand(int bank, int channel) {
    return "MC" + std::to_string(bank) + twoDigits(channel) + ";";
}

// ---- tones ------------------------------------------------------------------------------

std::optional<int> ToneNumber(std::string_view text) {
    // Read exactly as a frequency text; kHz parsing keeps three decimals, so
    // "88.5" arrives as 88500 (tenths at 100 per tenth).
    const zent::FreqResult r = zent::parseKhzText(text, zent::kAnyFieldRange);
    if (!r) return std::nullopt;
    const int64_t tenths = (r.hz + 50) / 100;
    for (int i = 0; i < kToneCount; ++i)
        if (kToneTenths[size_t(i)] == tenths) return i + 1;
    return std::nullopt;
}

std::string ToneCommand(int number) { return "TN" + twoDigits(number) + ";"; }

// ---- external memories ------------------------------------------------------------------

std::string ExtModeDigit(std::string_view text) {
    if (!HasNoLowerCase(text)) return "2";
    struct Mode { const char* text; const char* digit; };
    static constexpr Mode kModes[] = {{"USB", "2"}, {"LSB", "1"}, {"CW", "3"}, {"FM", "4"},
                                      {"AM", "5"},  {"FSK", "6"}, {"FSK-R", "9"}};
    for (const Mode& m : kModes)
        if (text == m.text) return m.digit;
    return std::string(text);
}

std::optional<std::string> ThreeDigitLevel(std::string_view text) {
    if (text.empty() || text.size() > 3 || !allDigits(text)) return std::nullopt;
    std::string s(text);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

std::optional<std::string> SwitchValue(std::string_view text) {
    if (!HasNoLowerCase(text)) return std::nullopt;
    if (text == "ON") return std::string("1");
    if (text == "OFF") return std::string("0");
    return std::string(text);
}

ExtMemoryRow CutExtMemoryRow(const std::array<std::string, 8>& c) {
    auto cut = [](const std::string& s, size_t n) { return s.substr(0, n); };
    ExtMemoryRow r;
    r.name = cut(c[1], 10);
    r.freq = cut(c[2], 10);
    r.mode = cut(c[3], 5);
    r.gain = cut(c[4], 4);
    r.vox = cut(c[5], 3);
    r.proc = cut(c[6], 3);
    r.power = cut(c[7], 4);
    return r;
}

int NextScanRow(int last, int first, int lastRow) {
    if (lastRow < first) lastRow = first;
    if (last < first || last >= lastRow) return first;
    return last + 1;
}

// ---- repeaters --------------------------------------------------------------------------

std::string RepeaterModeCommand(std::string_view mode) {
    if (mode == "LSB") return "MD1;";
    if (mode == "USB") return "MD2;";
    if (mode == "CW") return "MD3;";
    return "MD4;";
}

RepeaterOffset OffsetBetween(int64_t rxHz, int64_t txHz) {
    const int64_t d = rxHz - txHz;
    RepeaterOffset o;
    o.khz = int((std::llabs(d) + 500) / 1000);
    o.direction = d > 0 ? 2 : d < 0 ? 1 : 0;
    return o;
}

std::string OffsetCommand(int khz) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "OF%09lld;", static_cast<long long>(khz) * 1000);
    return buf;
}

} // namespace radio
