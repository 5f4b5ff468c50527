// Answers faster than the window: a burst of operating-state reports (a
// spun VFO knob with auto-information on) is handled as one, no answer
// handler pauses, and the power request an IF answer makes is scheduled.
#include "Bench.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace radio;
using namespace radio::test;

namespace {

std::string faCommand(long long hz) { return "FA" + std::to_string(100000000000LL + hz).substr(1) + ";"; }

struct Started {
    Bench bench;
    std::vector<QString> published;
    Started() {
        bench.dialogs.answerNext(zent::DialogButton::Ignore);
        bench.create();
        bench.main().sButton1->click();
        for (int i = 0; i < 5; ++i) bench.settle();
        bench.main().OnItem1 = [this](const QString& f) { published.push_back(f); };
        bench.mark();
        bench.clock.clearPauses();
    }
    long count(const char* command) const {
        const Transcript t = bench.sent();
        return std::count(t.begin(), t.end(), std::string(command));
    }
};

} // namespace

TEST(FastAnswers, ABurstOfReportsDrivesTheIfHandlerOnceWithTheNewest) {
    Started s;
    // Fifty steps of the knob before the window reads anything: FA, IF, FA, IF ...
    for (int i = 1; i <= 50; ++i) s.bench.radio.frontPanel(faCommand(14195000 + i * 10), s.bench.clock.nowMs());
    s.bench.settle();
    EXPECT_TRUE(s.bench.clock.pauses() == std::vector<int>{50}) << "no answer handler waits";
    s.bench.settle();
    // Every FA answer was handled (the VFO A display shows the last), the IF
    // handler ran once, for the newest report, and asked once for the power.
    EXPECT_EQ(s.bench.main().VfoADigits, "00014195500");
    ASSERT_EQ(s.published.size(), 1u);
    EXPECT_EQ(s.published.front(), "14.19550");
    EXPECT_EQ(s.count("PC;"), 1);
}

TEST(FastAnswers, TheIfAnswersPowerRequestIsScheduledNotWaitedFor) {
    Started s;
    s.bench.radio.frontPanel(faCommand(7074000), s.bench.clock.nowMs());
    s.bench.main().ComPort1->pump();
    s.bench.main().ComPort1->dispatch();
    // Handled at once, the request not yet sent.
    ASSERT_EQ(s.published.size(), 1u);
    EXPECT_EQ(s.count("PC;"), 0);
    EXPECT_TRUE(s.bench.clock.pauses().empty());
    s.bench.settle(10);
    EXPECT_EQ(s.count("PC;"), 1);
    s.bench.settle(100);
    EXPECT_EQ(s.count("PC;"), 1);
}
