#include "FreqEntry.h"

#include <charconv>

namespace radio::entry {

int64_t SpinHz(const SpinDigits& digits) {
    int64_t hz = 0;
    for (int d : digits) hz = hz * 10 + (d < 0 ? 0 : d > 9 ? 9 : d);
    return hz * 1000;
}

std::optional<SpinDigits> SpinDigitsOf(std::string_view field) {
    if (field.size() != 11) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    SpinDigits d{};
    for (size_t i = 0; i < d.size(); ++i) d[i] = field[i + 1] - '0';
    return d;
}

std::string VfoCode(int receiverItem, bool memToC) {
    switch (receiverItem) {
    case 0: return "FA";
    case 1: return "FB";
    case 2: return memToC ? "FC" : "";
    default: return "";
    }
}

std::string RefusalText(std::string_view typed, zent::FreqError error, zent::FreqRange range) {
    const std::string t(typed);
    switch (error) {
    case zent::FreqError::None: return {};
    case zent::FreqError::Empty: return "Type a frequency in MHz, for example 14.195.";
    case zent::FreqError::NotANumber:
        return "\"" + t + "\" is not a frequency in MHz. Use digits and one \".\", for example 14.195.";
    case zent::FreqError::TooFine: return "\"" + t + "\" is finer than one hertz.";
    case zent::FreqError::OutOfRange:
        return "\"" + t + "\" MHz is outside the radio's range of " + zent::hzToMhzText(range.minHz) + " to " +
               zent::hzToMhzText(range.maxHz) + " MHz.";
    }
    return {};
}

ChartLayout ChartLayoutFor(int width, int height) {
    ChartLayout l{};
    l.margin = width * 5 / 100;
    const int bottom = height * 5 / 100;
    l.baseLine = height - bottom;
    l.innerWidth = width - 2 * l.margin;
    l.innerHeight = height - 2 * bottom;
    return l;
}

std::vector<ChartBar> ChartBars(const ChartLayout& layout, const std::vector<std::string>& readings) {
    std::vector<ChartBar> out;
    for (int r = 1; r <= 100; ++r) {
        int v = 0;
        if (size_t(r) < readings.size()) {
            const std::string& s = readings[size_t(r)];
            int parsed = 0;
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
            if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) v = parsed;
        }
        ChartBar b{{layout.x(r), layout.y(4 * v), layout.x(r + 1), layout.baseLine}, std::nullopt};
        if (r % 2 == 0) b.blank = Rect{layout.x(r), layout.y(50), layout.x(r + 1), layout.baseLine};
        out.push_back(b);
    }
    return out;
}

} // namespace radio::entry
