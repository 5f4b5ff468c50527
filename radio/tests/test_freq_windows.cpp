// The digit spinners and the one-line frequency entry against the simulated
// radio, and the program-wide wheel that steps like the arrow keys.
#include "Bench.h"
#include "FreqWindows.h"

#include <QAction>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

// Runs the program on a bench with the simulated radio. The tests settle first, so that traffic
// from the setup is over, then call mark() and act; sent() is then compared with the exact
// commands expected. Without the mark, commands from creation or a receiver change would be mixed
// in.
struct Spin {
    Spin() {
        bench.create();
        bench.main().RadioGroup8->setItemIndex(0);   // VFO A, as START's answers leave it
        settle();
    }
    TPktForm1& m() { return bench.main(); }
    TFreqSpinForm& w() { return *bench.windows->FreqSpinForm; }
    // Joins the spinners with the 1 GHz digit first, so 14.195 MHz reads "0014195". It goes
    // through bench because w() is not const.
    QString digits() const {
        QString s;
        for (auto* e : bench.windows->FreqSpinForm->SpinEdits) s += QString::number(e->value());
        return s;
    }
    // Lets the radio's pushes arrive and their handlers run.
    void settle() {
        // One pass is not enough: handling a report can lead to further requests, whose answers
        // are handled in a later pass.
        for (int i = 0; i < 10; ++i) bench.settle();
    }
    Bench bench;
};

} // namespace

TEST(DigitalFrequency, ShowingReadsTheReceivingVfo) {
    struct Case { int receiver; Transcript reads; };
    // The transcripts are compared whole, so the second read of the same VFO is part of the
    // expectation. Item 2 must send nothing when the window is shown, although it can be written
    // to.
    for (const Case& c : {Case{0, {"FA;", "FA;"}}, Case{1, {"FB;", "FB;"}}, Case{2, {}}}) {
        Spin s;
        s.m().RadioGroup8->setItemIndex(c.receiver);
        s.settle();
        s.bench.mark();
        s.w().show();
        EXPECT_EQ(s.bench.sent(), c.reads) << c.receiver;
        s.w().hide();
    }
}

TEST(DigitalFrequency, WriteSendsTheSpinnersToTheReceiver) {
    struct Case { int receiver; const char* command; };
    for (const Case& c : {Case{0, "FA00007035000;"}, Case{1, "FB00007035000;"}, Case{2, "FC00007035000;"}}) {
        Spin s;
        s.m().RadioGroup8->setItemIndex(c.receiver);
        s.settle();
        // The digits 0007035 gain a leading 0 for 10 GHz and three zeros below 1 kHz, which makes
        // the eleven digits 00007035000 of the command.
        const int digits[] = {0, 0, 0, 7, 0, 3, 5};
        for (int i = 0; i < 7; ++i) s.w().SpinEdits[size_t(i)]->setValue(digits[i]);
        s.bench.mark();
        s.w().Button1->click();
        EXPECT_EQ(s.bench.sent(), Transcript{c.command});
    }
}

// Guards against a feedback loop: a report from the radio changes the spinners, and with "Auto
// Write" on that change must not be sent back as if the operator had made it.
TEST(DigitalFrequency, FollowsTheRadioWithoutWritingAndAutoWritesOnceForAnOperatorChange) {
    Spin s;
    s.w().CheckBox1->setChecked(true);    // "Auto Write"
    s.m().SCheckbox1->setChecked(true);   // "Digital": shows the window
    s.settle();
    ASSERT_TRUE(s.w().isVisible());
    EXPECT_EQ(s.digits(), "0014195");
    // Retuned at the radio's own panel: the spinners follow, nothing is written.
    s.bench.mark();
    ASSERT_TRUE(s.bench.radio.frontPanel("FA00007035000;", s.bench.clock.nowMs()));
    s.settle();
    EXPECT_EQ(s.digits(), "0007035");
    // Only a set command has digits after "FA", and below 10 GHz the first is 0. The query "FA;"
    // does not match, so the program may still read the VFO here.
    for (const std::string& w : s.bench.sent()) EXPECT_NE(w.rfind("FA0", 0), 0u) << w;
    // One step of one digit by the operator: one write of the whole frequency.
    s.bench.mark();
    // spinEdit() counts from one, unlike the SpinEdits array: number 6 is the 10 kHz digit, so
    // 7035 kHz becomes 7045.
    s.w().spinEdit(6)->stepBy(1);
    // Checked before settling, so the write has to leave during the step itself.
    EXPECT_EQ(s.bench.sent(), Transcript{"FA00007045000;"});
    s.settle();
    EXPECT_EQ(s.bench.radio.state().vfo[0], 7'045'000);
    EXPECT_EQ(s.digits(), "0007045");
    // "Hide" unchecks "Digital" and closes.
    s.w().Button2->click();
    EXPECT_FALSE(s.m().SCheckbox1->checked());
    EXPECT_FALSE(s.w().isVisible());
}

TEST(DigitalFrequency, AFrequencyOutsideTheRadioIsRefused) {
    Spin s;
    // All zeros make 0 Hz, below the 0.030 MHz limit. The spinners can show such a value, so the
    // range is checked on writing.
    for (auto* e : s.w().SpinEdits) e->setValue(0);
    s.bench.dialogs.clear();
    s.bench.mark();
    s.w().Button1->click();
    EXPECT_TRUE(s.bench.sent().empty());
    ASSERT_NE(s.bench.dialogs.last(), nullptr);
    EXPECT_EQ(s.bench.dialogs.last()->text, "\"0.000\" MHz is outside the radio's range of 0.030 to 1300.000 MHz.");
}

// The list belongs to no window of the program; the bench is still needed because the wheel
// handling is program-wide.
TEST(WheelToArrows, TheWheelOverAListMovesItsSelectionLikeTheArrows) {
    Spin s;
    zent::ListBox list(QStringLiteral("Probe"));
    list.setItems({"a", "b", "c"});
    list.setItemIndex(0);
    list.show();
    QApplication::setActiveWindow(&list);
    // Arrow keys act on the widget with the focus, so the list gets it before the wheel turns.
    list.setFocus();
    auto wheel = [&list](int dy) {
        // Qt counts the wheel in eighths of a degree, so 120 is one notch of a usual mouse. The
        // event goes to the viewport, where a scrolling widget receives its mouse input.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &e);
    };
    wheel(-120);   // towards the operator
    EXPECT_EQ(list.itemIndex(), 1);
    wheel(-120);
    EXPECT_EQ(list.itemIndex(), 2);
    wheel(120);
    EXPECT_EQ(list.itemIndex(), 1);
}

TEST(FrequencyEntry, EnterTunesTheReceivingVfoOrSaysWhy) {
    struct Case {
        const char* typed;
        const char* sent;      // nullptr: nothing sent
        const char* message;   // nullptr: none
    };
    // Spaces around the number and a missing leading zero are accepted, but a comma is refused
    // rather than read as a decimal point, so "7,035" cannot tune to 7.035 or 7035 MHz by mistake.
    const Case cases[] = {
        {"14.195", "FA00014195000;", nullptr},
        {"144.39", "FA00144390000;", nullptr},
        {"1296.1", "FA01296100000;", nullptr},
        {"7", "FA00007000000;", nullptr},
        {".475", "FA00000475000;", nullptr},
        {"0.475", "FA00000475000;", nullptr},
        {" 14.195 ", "FA00014195000;", nullptr},
        {"7,035", nullptr, "\"7,035\" is not a frequency in MHz. Use digits and one \".\", for example 14.195."},
        {"abc", nullptr, "\"abc\" is not a frequency in MHz. Use digits and one \".\", for example 14.195."},
        {"5000", nullptr, "\"5000\" MHz is outside the radio's range of 0.030 to 1300.000 MHz."},
    };
    // Speech must change neither the command sent nor the message shown, so the whole table runs
    // with it off and on.
    for (bool speech : {false, true}) {
        Spin s;
        s.m().state.SpeechOn = speech;
        TFreqForm& w = *s.bench.windows->FreqForm;
        for (const Case& c : cases) {
            s.m().findChild<QAction*>(QStringLiteral("INPUTFrequency1"))->trigger();
            ASSERT_TRUE(w.isVisible());
            w.Edit1->setText(QString::fromLatin1(c.typed));
            s.bench.dialogs.clear();
            s.bench.mark();
            int key = Qt::Key_Return;
            w.Edit1KeyDown(key);
            EXPECT_EQ(s.bench.sent(), c.sent ? Transcript{c.sent} : Transcript{}) << c.typed;
            if (c.message) {
                ASSERT_NE(s.bench.dialogs.last(), nullptr) << c.typed;
                EXPECT_EQ(s.bench.dialogs.last()->text, c.message);
                EXPECT_TRUE(w.isVisible()); // the text stays to be mended
                EXPECT_EQ(w.Edit1->text(), QString::fromLatin1(c.typed));
            } else {
                EXPECT_TRUE(s.bench.dialogs.records().empty()) << c.typed;
                EXPECT_FALSE(w.isVisible());
                EXPECT_TRUE(w.Edit1->text().isEmpty());
            }
            // A refused entry is still open here; hiding it makes the next case open the window
            // afresh through the menu.
            w.hide();
        }
    }
}

// Escape from the keyboard closes the entry untuned, and it opens empty again.
TEST(FrequencyEntry, EscapeClosesWithoutTuning) {
    Spin s;
    TFreqForm& w = *s.bench.windows->FreqForm;
    s.m().findChild<QAction*>(QStringLiteral("INPUTFrequency1"))->trigger();
    ASSERT_TRUE(w.isVisible());
    // Text is typed first so that the empty field after reopening shows it was discarded. Real key
    // events are used here, where the Enter tests call the handler directly.
    QTest::keyClicks(w.Edit1, "21.074");
    s.bench.mark();
    QTest::keyClick(w.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(s.bench.sent().empty());
    s.m().findChild<QAction*>(QStringLiteral("INPUTFrequency1"))->trigger();
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    w.hide();
}

TEST(FrequencyEntry, VfoBAndTheTs480Range) {
    Spin s;
    s.m().RadioGroup8->setItemIndex(1);
    s.settle();
    TFreqForm& w = *s.bench.windows->FreqForm;
    w.show();
    w.Edit1->setText("21.074");
    s.bench.mark();
    // Key_Enter is the keypad key and Key_Return the main one; this test uses both, and either
    // must be taken as the end of the entry.
    int key = Qt::Key_Enter;
    w.Edit1KeyDown(key);
    EXPECT_EQ(s.bench.sent(), Transcript{"FB00021074000;"});
    // The radio type changes on the same window, so the range cannot be fixed when the window is
    // created. 144.39 MHz is tuned with the wider range but lies above the 60 MHz limit here.
    s.m().state.RadioType = 4;
    w.show();
    w.Edit1->setText("144.39");
    s.bench.mark();
    key = Qt::Key_Return;
    w.Edit1KeyDown(key);
    EXPECT_TRUE(s.bench.sent().empty());
    EXPECT_EQ(s.bench.dialogs.last()->text, "\"144.39\" MHz is outside the radio's range of 0.030 to 60.000 MHz.");
}
