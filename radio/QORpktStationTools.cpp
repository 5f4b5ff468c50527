#include "QORpktStationTools.h"

#include <algorithm>
#include <cctype>

namespace radio::tools {

namespace {

std::string keyerSafe(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ';' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string keyerCommand(std::string piece) {
    piece.resize(size_t(kKeyerPiece), ' ');
    return "KY " + piece + ";";
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> KeyerCommands(std::string_view text) {
    const std::string s = keyerSafe(text);
    std::vector<std::string> out;
    size_t at = 0;
    do {
        out.push_back(keyerCommand(s.substr(at, size_t(kKeyerPiece))));
        at += size_t(kKeyerPiece);
    } while (at < s.size());
    return out;
}

std::vector<std::string> TypeAheadCommands(std::string_view text) {
    if (text.empty()) return {};
    return KeyerCommands(text.substr(0, size_t(kTypeAheadMax)));
}

std::optional<std::string> KeyerSpeedCommand(int wpm) {
    if (wpm < 10 || wpm > 60) return std::nullopt;
    return "KS0" + std::to_string(wpm) + ";";
}

std::string ExchangeText(std::string_view pattern, int serial) {
    const std::string n = std::to_string(serial);
    std::string out;
    for (char c : pattern) {
        if (c == '%') out += n;
        else out += c;
    }
    return out;
}

std::string SpotFreqText(int64_t hz, char decimalSep) {
    if (hz < 0) return {};
    std::string fraction = std::to_string(1'000'000 + hz % 1'000'000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = std::to_string(hz / 1'000'000) + decimalSep + fraction;
    if (text.size() < 8) text.append(8 - text.size(), '0');
    return text;
}

std::string PkSpot::line() const {
    return std::string(trimmed(freqText + " " + call + " " + comment + " " + time));
}

std::optional<PkSpot> ParsePk(std::string_view answer, char decimalSep) {
    const size_t p = answer.find("PK");
    if (p == std::string_view::npos) return std::nullopt;
    std::string_view s = answer.substr(p + 2);
    if (s.size() < 11 + 12 + 20 + 5) return std::nullopt;
    const std::string_view digits = s.substr(0, 11);
    if (!allDigits(digits)) return std::nullopt;
    const auto hz = zent::paramToHz(digits);
    if (!hz) return std::nullopt;
    PkSpot spot;
    spot.hz = *hz;
    spot.freqText = SpotFreqText(*hz, decimalSep);
    spot.call = std::string(s.substr(11, 12));
    spot.comment = std::string(s.substr(23, 20));
    spot.time = std::string(s.substr(43, 5));
    return spot;
}

std::string CallOfSpotLine(std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    return std::string(trimmed(line.substr(blank + 1, 12)));
}

std::optional<std::string> SpotTuneCommand(std::string_view line, bool vfoB, char decimalSep, zent::FreqRange range) {
    std::string freq(trimmed(line).substr(0, trimmed(line).find(' ')));
    if (decimalSep != '.') std::replace(freq.begin(), freq.end(), decimalSep, '.');
    const auto field = zent::mhzTextToParam(freq, range);
    if (!field) return std::nullopt;
    return std::string(vfoB ? "FB" : "FA") + *field + ";";
}

BandBounds BandBoundsOf(std::string_view item) {
    struct Band { const char* item; BandBounds bounds; };
    static constexpr Band kBands[] = {
        {"160", {1'800'000, 2'000'000}},     {"80", {3'500'000, 4'000'000}},
        {"40", {7'000'000, 7'300'000}},      {"30", {10'100'000, 10'150'000}},
        {"20", {14'000'000, 14'350'000}},    {"17", {18'068'000, 18'168'000}},
        {"15", {21'000'000, 21'450'000}},    {"12", {24'890'000, 24'990'000}},
        {"10", {28'000'000, 29'700'000}},    {"6", {50'000'000, 54'000'000}},
        {"2", {144'000'000, 148'000'000}},
    };
    for (const Band& b : kBands)
        if (item == b.item) return b.bounds;
    return kAllBands;
}

std::string BoundText(int64_t hz) {
    std::string text = SpotFreqText(hz, '.');
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::optional<std::string> SpotComposerLine(std::string_view capturedMhz, std::string_view call) {
    const zent::FreqResult f = zent::parseMhzText(capturedMhz, zent::kAnyFieldRange);
    if (!f) return std::nullopt;
    const int64_t tenths = (f.hz + 50) / 100;  // kHz with one decimal, rounded
    return "DX " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + std::string(call) + " ";
}

} // namespace radio::tools
