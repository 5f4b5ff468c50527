// The arithmetic of the frequency windows and the scan: spinner digits,
// receiver codes, refusal texts, scan steps and the chart's bars.
#include "FreqEntry.h"

#include <gtest/gtest.h>

using namespace radio::entry;

// Seven spinner digits run from 1 GHz down to 1 kHz, so they read as a whole number of kilohertz:
// 0014195 is 14195 kHz, or 14,195,000 Hz.
TEST(SpinDigits, ToHertzAndBack) {
    EXPECT_EQ(SpinHz({0, 0, 1, 4, 1, 9, 5}), 14'195'000);
    EXPECT_EQ(SpinHz({1, 2, 9, 6, 1, 0, 0}), 1'296'100'000);
    EXPECT_EQ(SpinHz({0, 0, 0, 0, 0, 0, 0}), 0);
    // The 10 GHz digit and the hertz below 1 kHz are not spinners.
    EXPECT_EQ(SpinDigitsOf("00014195000"), (SpinDigits{0, 0, 1, 4, 1, 9, 5}));
    // The eleven digits split as 9, 1296100 and 999; only the middle seven reach the spinners, so
    // this direction loses information.
    EXPECT_EQ(SpinDigitsOf("91296100999"), (SpinDigits{1, 2, 9, 6, 1, 0, 0}));
    // Exactly eleven digits are required: these are empty, too short, too long, and eleven
    // characters long with a letter or a space among them.
    for (const char* bad : {"", "14195000", "000141950000", "0001419500x", " 0014195000"})
        EXPECT_FALSE(SpinDigitsOf(bad)) << bad;
}

// The flag matters for item 2, which gives no code when it is false. An empty code also answers an
// index outside 0 to 2, such as -1.
TEST(VfoCode, ByReceiverItem) {
    EXPECT_EQ(VfoCode(0, true), "FA");
    EXPECT_EQ(VfoCode(1, true), "FB");
    EXPECT_EQ(VfoCode(2, true), "FC");
    EXPECT_EQ(VfoCode(2, false), "");
    EXPECT_EQ(VfoCode(-1, true), "");
    EXPECT_EQ(VfoCode(3, true), "");
}

TEST(RefusalText, SaysWhatWasWrong) {
    EXPECT_EQ(RefusalText("7,035", zent::FreqError::NotANumber, zent::kTs2000CatRange),
              "\"7,035\" is not a frequency in MHz. Use digits and one \".\", for example 14.195.");
    EXPECT_EQ(RefusalText("", zent::FreqError::Empty, zent::kTs2000CatRange), "Type a frequency in MHz, for example 14.195.");
    EXPECT_EQ(RefusalText("70", zent::FreqError::OutOfRange, zent::kTs480CatRange),
              "\"70\" MHz is outside the radio's range of 0.030 to 60.000 MHz.");
    // The last decimal is 0.0000001 MHz, a tenth of a hertz.
    EXPECT_EQ(RefusalText("7.0000001", zent::FreqError::TooFine, zent::kTs2000CatRange),
              "\"7.0000001\" is finer than one hertz.");
}

// The step size counts in tens of hertz: 10 units times 3 steps is 300 Hz, and 100 units make 1
// kHz.
TEST(ScanSteps, HundredStepsOfOneKilohertz) {
    EXPECT_EQ(ScanStepHz(14'195'000, 100, 1), 14'196'000);
    EXPECT_EQ(ScanStepHz(14'195'000, 100, 100), 14'295'000);
    EXPECT_EQ(ScanStepHz(14'195'000, 10, 3), 14'195'300);
}

TEST(ScanChart, BarsByReadingAndEvenColumnsBlanked) {
    const ChartLayout l = ChartLayoutFor(400, 200);
    EXPECT_EQ(l.margin, 20);
    EXPECT_EQ(l.baseLine, 190);
    EXPECT_EQ(l.innerWidth, 360);
    EXPECT_EQ(l.innerHeight, 180);
    // Slot 0 is not drawn: bars[i] takes readings[i + 1], so 101 readings fill 100 bars.
    std::vector<std::string> readings(101, "0");
    readings[1] = "15";    // 60 percent
    readings[2] = "25";    // 100 percent, then blanked to half
    readings[3] = "abc";   // not a number: no bar
    readings[5] = "";
    const auto bars = ChartBars(l, readings);
    ASSERT_EQ(bars.size(), 100u);
    // Each unit of a reading is 4 percent of the height: 15 gives 60 percent, or 108 of 180
    // pixels, so the top is at 82.
    EXPECT_EQ(bars[0].bar, (Rect{l.x(1), 190 - 180 * 60 / 100, l.x(2), 190}));
    EXPECT_FALSE(bars[0].blank);
    EXPECT_EQ(bars[1].bar.top, 10);
    ASSERT_TRUE(bars[1].blank);
    EXPECT_EQ(*bars[1].blank, (Rect{l.x(2), 100, l.x(3), 190}));
    EXPECT_EQ(bars[2].bar.top, bars[2].bar.bottom);
    EXPECT_EQ(bars[4].bar.top, bars[4].bar.bottom);
    // Even columns are counted from one, hence i + 1; they carry a blank even when their bar has
    // no height.
    for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i].blank.has_value(), (i + 1) % 2 == 0) << i;
    // Fewer rows than columns: the rest are empty bars.
    const auto few = ChartBars(l, {"0", "10"});
    EXPECT_EQ(few[0].bar.top, 190 - 180 * 40 / 100);
    EXPECT_EQ(few[99].bar.top, 190);
}
