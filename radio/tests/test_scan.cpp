// The spectrum scan against the simulated radio: the steps it tunes, the
// S-meter readings it records per row, the return to the start, the chart,
// and tuning to a picked frequency.
#include "Bench.h"
#include "FreqEntry.h"
#include "ScanDisplay.h"

#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

struct Scan {
    Scan() {
        bench.create();
        settle();
        bench.main().sButton1->click();   // START: the S-meter answers are handled from now on
        settle();
        // START leaves a menu refresh for a second later on the wall clock.
        // Under load it would fire between a step and its reading, and its
        // pauses queue the reading's answer unhandled: the step then records 0.
        bench.main().Timer9->setEnabled(false);
    }
    // The scan's own timer stays on but ticks only when the test says so:
    // a wall-clock tick landing just before a test's tick would record a
    // reading the radio has not been given the time to send.
    void holdWallClockTicks() { w().Timer2->setInterval(0); }
    TPktForm1& m() { return bench.main(); }
    TScanDisplay& w() { return *bench.windows->ScanDisplay; }
    void settle() {
        for (int i = 0; i < 10; ++i) bench.settle();
    }
    Bench bench;
};

// The reading the simulated radio reports at a frequency: a signal every
// 5 kHz above 14.195 MHz.
int readingAt(long long hz) { return (hz - 14'195'000) % 5000 == 0 ? 20 : 3; }

} // namespace

TEST(ScanDisplay, StepsUpRecordingTheRadiosReadingsAndReturns) {
    Scan s;
    ASSERT_EQ(s.m().VfoADigits, "00014195000");
    s.bench.radio.onLog = [&s](const std::string&) {
        s.bench.radio.state().sm[0] = readingAt(s.bench.radio.state().vfo[0]);
    };
    s.bench.radio.state().sm[0] = readingAt(14'195'000);
    s.bench.mark();
    s.w().Button4->click();
    EXPECT_EQ(s.w().Button4->caption(), "Scanning");
    EXPECT_TRUE(s.w().TrackBar4->isEnabled());
    EXPECT_EQ(s.w().Label3->caption(), "14.195000");
    EXPECT_EQ(s.w().Timer2->interval(), 80);
    s.holdWallClockTicks();
    s.settle();
    for (int step = 1; step <= 100 && s.w().Timer2->enabled(); ++step) {
        s.w().Timer2->trigger();
        s.settle();
    }
    EXPECT_FALSE(s.w().Timer2->enabled());
    EXPECT_EQ(s.w().Button4->caption(), "SCAN");
    // Every step 1000 Hz above the last, each followed by its reading's question.
    Transcript tuned;
    for (const std::string& c : s.bench.sent())
        if (c.rfind("FA0", 0) == 0) tuned.push_back(c);
    ASSERT_EQ(tuned.size(), 102u);
    for (int i = 1; i <= 100; ++i) {
        char want[20];
        std::snprintf(want, sizeof want, "FA%011lld;", 14'195'000LL + i * 1000LL);
        EXPECT_EQ(tuned[size_t(i - 1)], want);
    }
    // Back to the start, and again once the chart is drawn.
    EXPECT_EQ(tuned[100], "FA00014195000;");
    EXPECT_EQ(tuned[101], "FA00014195000;");
    EXPECT_EQ(s.bench.radio.state().vfo[0], 14'195'000);
    // Row r holds the reading taken on the frequency it shows.
    const auto& g = *s.w().StringGrid1;
    ASSERT_EQ(g.rowCount(), 101);
    for (int r = 0; r < 100; ++r) {
        const long long hz = 14'195'000LL + r * 1000LL;
        EXPECT_EQ(g.cells(0, r), QString::number(readingAt(hz))) << r;
        EXPECT_EQ(g.cells(1, r), QString::fromStdString(zent::hzToMhzText(hz, 5))) << r;
    }
    EXPECT_EQ(s.w().Label4->caption(), g.cells(1, 98));
    EXPECT_EQ(s.w().ScanStepIndex, 0);
    EXPECT_EQ(s.w().ScanRow, 0);
}

TEST(ScanDisplay, OnlyVfoAScans) {
    Scan s;
    s.m().RadioGroup8->setItemIndex(1);
    s.settle();
    s.bench.dialogs.clear();
    s.bench.mark();
    s.w().Button4->click();
    EXPECT_EQ(s.bench.dialogs.last()->text, "You can only scan with VFO A.");
    EXPECT_TRUE(s.bench.sent().empty());
    EXPECT_FALSE(s.w().Timer2->enabled());
    EXPECT_EQ(s.w().Button4->caption(), "SCAN");
    EXPECT_FALSE(s.w().TrackBar4->isEnabled());
}

TEST(ScanDisplay, PressedAgainStopsAndTheCountersCarryOn) {
    Scan s;
    s.w().Button4->click();
    s.w().Timer2->trigger();
    s.w().Timer2->trigger();
    s.w().Button4->click();
    EXPECT_EQ(s.w().Button4->caption(), "Scan Stopped");
    EXPECT_FALSE(s.w().Timer2->enabled());
    EXPECT_EQ(s.w().ScanStepIndex, 2);
    EXPECT_EQ(s.w().ScanRow, 2);
}

TEST(ScanDisplay, PickingAndDoubleClickTune) {
    Scan s;
    s.w().Button4->click();
    s.w().Button4->click();   // stopped: the start is kept
    s.bench.mark();
    s.w().TrackBar4->setPosition(25);
    EXPECT_EQ(s.w().Label1->caption(), "14220000");
    EXPECT_EQ(s.w().Label5->caption(), "0.025000");
    s.w().StringGrid1->setCells(1, 3, QStringLiteral("7.07400"));
    s.w().StringGrid1->moveTo(1, 3);
    s.w().StringGrid1DblClick();
    EXPECT_EQ(s.bench.sent(), (Transcript{"FA00014220000;", "FA00007074000;"}));
}

TEST(ScanDisplay, TheChartDrawsTheReadings) {
    Scan s;
    auto& g = *s.w().StringGrid1;
    g.setRowCount(101);
    for (int r = 0; r <= 100; ++r) g.setCells(0, r, QStringLiteral("25"));
    g.setCells(0, 3, QStringLiteral("x"));
    s.w().Button1->click();
    const QImage& img = s.w().Image->picture();
    const auto l = entry::ChartLayoutFor(img.width(), img.height());
    auto colourAt = [&](int column, int percent) {
        return img.pixelColor((l.x(column) + l.x(column + 1)) / 2, l.y(percent));
    };
    EXPECT_EQ(colourAt(1, 80), QColor(128, 0, 0));   // full bar
    EXPECT_EQ(colourAt(2, 80), QColor(128, 0, 0));   // even column: above half height stays
    EXPECT_NE(colourAt(2, 30), QColor(128, 0, 0));   // ... below it is blanked
    EXPECT_NE(colourAt(3, 30), QColor(128, 0, 0));   // not a number: no bar
}
