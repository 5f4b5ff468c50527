#pragma once
// Arithmetic of the frequency windows and the scan display: the spinner
// digits, the scan's steps and chart, and the operator's words for a refused
// frequency. No Qt; every frequency field comes from the exact converter.
#include "FreqText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio::entry {

// The seven spinners: 1 GHz, 100 MHz, 10 MHz, 1 MHz, 100 kHz, 10 kHz, 1 kHz.
using SpinDigits = std::array<int, 7>;
// "0" + the digits + "000": the frequency in hertz (the 10 GHz digit is 0).
int64_t SpinHz(const SpinDigits& digits);
// The spinners of an 11-digit field (its 10 GHz digit is ignored); nullopt
// when the text is not 11 digits.
std::optional<SpinDigits> SpinDigitsOf(std::string_view field);

// The command code of a receiver item: 0 "FA", 1 "FB", 2 "FC" when `memToC`;
// empty for anything else.
std::string VfoCode(int receiverItem, bool memToC);

// What the operator is told when a typed or picked frequency is refused.
std::string RefusalText(std::string_view typed, zent::FreqError error, zent::FreqRange range);

// The scan's step `index` from `startHz`: `steps` steps of `steps` x 10 Hz.
inline int64_t ScanStepHz(int64_t startHz, int steps, int index) { return startHz + int64_t(steps) * index * 10; }

// The chart of the scan readings on a canvas of `width` x `height`.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};
struct ChartLayout {
    int margin, baseLine, innerWidth, innerHeight;
    int x(int column) const { return margin + innerWidth * column / 100; }
    int y(int percent) const { return baseLine - innerHeight * percent / 100; }
};
ChartLayout ChartLayoutFor(int width, int height);
// One bar per grid row 1-100: its reading (0 when the text is not a whole
// number) as 4 x reading percent; even rows then blank up to half height.
struct ChartBar {
    Rect bar;
    std::optional<Rect> blank;
};
std::vector<ChartBar> ChartBars(const ChartLayout& layout, const std::vector<std::string>& readings);

} // namespace radio::entry
