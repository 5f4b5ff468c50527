// The equalizer templates and the slide rule on the ZENT2 bench.
#include "AnswersBench.h"
#include "ToolBench.h"

#include "EqTemplates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;


// Sends every template to both equalizers and compares the text with EqCommand, then reads the
// simulated radio's state to show that each side keeps its own curve.
TEST(EqualizerTemplates, EachTemplateGoesToTheChosenSideAndTheRadioKeepsIt) {
    ToolBench t;
    TDSPdesign& d = *t.bench.windows->DSPdesign;
    d.Button1->click();
    EXPECT_TRUE(t.bench.sent().empty()) << "nothing is chosen yet";
    EXPECT_EQ(d.Image1->templateIndex(), -1);
    for (int side : {0, 1}) {
        d.RadioGroup2->setItemIndex(side);
        for (int i = 0; i < radiotools::kEqTemplateCount; ++i) {
            SCOPED_TRACE(i);
            // After start(), sent() is expected to hold just the command of this one click.
            t.start();
            d.RadioGroup1->setItemIndex(i);
            EXPECT_EQ(d.Image1->templateIndex(), i);
            d.Button1->click();
            const Transcript sent = t.bench.sent();
            ASSERT_EQ(sent.size(), 1u);
            // 131 characters are the two-letter code, 128 hexadecimal digits and the semicolon.
            // The simulated radio refuses an equalizer command with any other number of digits.
            EXPECT_EQ(sent[0].size(), 131u);
            EXPECT_EQ(sent[0], radiotools::EqCommand(i, side == 1));
        }
    }
    // The simulated radio must have taken the queued commands before its state is read.
    t.bench.settle();
    const std::string flat31 = radiotools::kEqTemplates[30].words;
    d.RadioGroup1->setItemIndex(30);
    d.Button1->click();
    t.bench.settle();
    // The loop ends with side 1 chosen, so template 30 goes to the transmit equalizer. The receive
    // side still holds template 34, the last one sent while side 0 was chosen.
    EXPECT_EQ(t.bench.radio.state().txEqualizer, flat31);
    EXPECT_EQ(t.bench.radio.state().rxEqualizer, radiotools::kEqTemplates[34].words);
    EXPECT_EQ(t.bench.sent().back().substr(0, 10), "UT000D000A");
}

namespace {

struct RuleBench : ToolBench {
    TSlideRuleFm& rule() { return *bench.windows->SlideRuleFm; }
    // The operating frequency as the answers set it, without the radio.
    void operating(const char* mhz) { bench.main().Label11->setCaption(mhz); }
};

} // namespace

// Each band is entered at its lowest and its highest detected frequency, and the dial's range,
// position, labels and text are compared. The final check covers the whole run: none of these
// changes may send a command.
TEST(SlideRule, EveryBandAndBothItsEdgesMoveTheDialWithoutTuning) {
    // detectedTop is kept apart from maxKhz because they differ on band 8: its dial runs to 29700,
    // but a frequency counts as in the band only up to 28700. Band 0 starts at 1801, although its
    // label reads 1.8.
    struct Band { int item; const char* low; const char* high; int minKhz, maxKhz; int detectedTop; };
    const Band bands[] = {{0, "1.8", "2.0", 1801, 2000, 2000},       {1, "3.5", "4.0", 3500, 4000, 4000},
                          {2, "7.0", "7.3", 7000, 7300, 7300},       {3, "10.1", "10.15", 10100, 10150, 10150},
                          {4, "14.0", "14.35", 14000, 14350, 14350}, {5, "18.068", "18.168", 18068, 18168, 18168},
                          {6, "21.0", "21.45", 21000, 21450, 21450}, {7, "24.89", "24.99", 24890, 24990, 24990},
                          {8, "28.0", "29.7", 28000, 29700, 28700},  {9, "50.0", "51.0", 50000, 51000, 51000}};
    RuleBench r;
    TSlideRuleFm& s = r.rule();
    for (const Band& b : bands) {
        for (int khz : {b.minKhz, b.detectedTop}) {
            SCOPED_TRACE(khz);
            // Away from every band first, so that the band below is a change.
            r.operating("0.50000");
            // Band 0 needs a different band before it, so 9 is used there and 0 for the others.
            // Without a real change, choosing the band would prove nothing.
            s.RadioGroup1->setItemIndex(b.item == 0 ? 9 : 0);
            r.operating(QString::number(khz / 1000.0, 'f', 5).toLatin1().constData());
            s.RadioGroup1->setItemIndex(b.item);
            EXPECT_EQ(s.RadioGroup1->itemIndex(), b.item);
            EXPECT_EQ(s.TrackBar12->minimum(), b.minKhz);
            EXPECT_EQ(s.TrackBar12->maximum(), b.maxKhz);
            EXPECT_EQ(s.TrackBar12->position(), khz);
            EXPECT_EQ(s.Label103->caption(), b.low);
            EXPECT_EQ(s.Label108->caption(), b.high);
            // The dial counts whole kilohertz and the text shows megahertz with four decimals, so
            // 1801 reads 1.8010.
            EXPECT_EQ(s.Edit1->text(), QString::number(khz / 1000.0, 'f', 4));
        }
    }
    // Just outside a band's detection the band stays as the operator chose it.
    s.RadioGroup1->setItemIndex(4);
    // 28.9 MHz lies on the dial of band 8 but above its detected top of 28.7, so it must not pull
    // the choice away from band 2.
    r.operating("28.90000");
    s.RadioGroup1->setItemIndex(2);
    EXPECT_EQ(s.RadioGroup1->itemIndex(), 2);
    // 1.8 MHz is just under the lowest detected 1801 kHz. FormShow looks at the frequency again
    // and must also leave band 2 alone.
    r.operating("1.80000");
    s.FormShow();
    EXPECT_EQ(s.RadioGroup1->itemIndex(), 2);
    EXPECT_TRUE(r.bench.sent().empty());
}

TEST(SlideRule, TheOperatorsMovesTuneTheChosenVfoInKilohertzSteps) {
    RuleBench r;
    TSlideRuleFm& s = r.rule();
    TPktForm1& m = r.bench.main();
    // RadioGroup8 picks what is tuned: 0 is VFO A, 1 is VFO B and 2 is memory.
    m.RadioGroup8->setItemIndex(0);
    r.start();
    r.operating("14.20000");
    s.show();
    EXPECT_EQ(s.RadioGroup1->itemIndex(), 4);
    EXPECT_EQ(s.TrackBar12->position(), 14200);
    EXPECT_TRUE(r.bench.sent().empty()) << "showing tunes nothing";
    // triggerAction moves the slider the way a key press does. One step is 1 kHz, so 14200 becomes
    // 14201 and is sent as 14201000 Hz.
    s.TrackBar12->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(r.bench.sent(), Transcript{"FA00014201000;"});
    r.bench.settle();
    EXPECT_EQ(r.bench.radio.state().vfo[0], 14201000);

    // VFO B, on 160 m, by mouse wheel over the slider.
    m.RadioGroup8->setItemIndex(1);
    r.operating("1.84900");
    s.RadioGroup1->setItemIndex(0);
    r.start();
    const QPointF at(s.TrackBar12->width() / 2.0, s.TrackBar12->height() / 2.0);
    // An angle of 120 is one notch of an ordinary wheel, which must give one step, from 1849 to
    // 1850. The event is aimed at the slider's centre and handled before sendEvent returns, so the
    // checks can follow at once.
    QWheelEvent wheel(at, s.TrackBar12->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.TrackBar12, &wheel);
    EXPECT_EQ(s.TrackBar12->position(), 1850);
    EXPECT_EQ(r.bench.sent(), Transcript{"FB00001850000;"});
    EXPECT_EQ(s.Edit1->text(), "1.8500");
    r.bench.settle();
    EXPECT_EQ(r.bench.radio.state().vfo[1], 1850000);

    // On memory there is no VFO to tune.
    m.RadioGroup8->setItemIndex(2);
    r.start();
    // The same step that tuned both VFOs must send nothing here, and Label1 must hold some text
    // instead.
    s.TrackBar12->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(r.bench.sent().empty());
    EXPECT_FALSE(s.Label1->caption().isEmpty());
    s.hide();
}

// An answer from the radio sets the slider in code. If that counted as a move by the operator, the
// program would send the frequency back to the radio that had just reported it.
TEST(SlideRule, AnswersMoveTheDialAndNeverTuneTheRadio) {
    AnswersBench b;
    b.m.RadioGroup8->setItemIndex(0);
    TSlideRuleFm& s = *b.windows().SlideRuleFm;
    b.m.answerControl<zent::CheckBox>("SCheckbox8")->setChecked(true);
    b.mark();
    // The answers go from band 4 to band 2, move within band 2, then jump to band 9. That covers
    // changes with and without a new dial range.
    for (const char* fa : {"FA00014250500;", "FA00007074000;", "FA00007080000;", "FA00050100000;"}) {
        SCOPED_TRACE(fa);
        b.feed(fa);
        // Work put off until later has to run before the window is checked.
        b.clock().runScheduled();
        EXPECT_TRUE(s.isVisible());
    }
    EXPECT_EQ(s.RadioGroup1->itemIndex(), 9);
    EXPECT_EQ(s.TrackBar12->position(), 50100);
    EXPECT_TRUE(b.sent().empty());
    s.hide();
}

TEST(SlideRule, TheMainWindowsBoxShowsItAndClosingUnchecksIt) {
    RuleBench r;
    TPktForm1& m = r.bench.main();
    TSlideRuleFm& s = r.rule();
    zent::CheckBox* box = m.answerControl<zent::CheckBox>("SCheckbox8");
    // In memory mode the box must refuse: an error is shown, the box clears itself and the window
    // stays hidden. With VFO A chosen, the same click works.
    m.RadioGroup8->setItemIndex(2);
    r.start();
    box->setChecked(true);
    ASSERT_TRUE(r.bench.dialogs.last());
    EXPECT_EQ(r.bench.dialogs.last()->text, "Error.  SlideRule does not work in Memory mode.");
    EXPECT_FALSE(box->checked());
    EXPECT_FALSE(s.isVisible());
    m.RadioGroup8->setItemIndex(0);
    r.start();
    box->setChecked(true);
    EXPECT_TRUE(s.isVisible());
    // Closing the window by itself must clear the box as well, or the box would claim that a
    // hidden window is showing.
    s.close();
    EXPECT_FALSE(box->checked());
    EXPECT_TRUE(r.bench.sent().empty());
}

TEST(SlideRule, FirstShownOverTheMainWindowsCentreThenWhereTheOperatorLeftIt) {
    RuleBench r;
    r.operating("14.200");
    // Within the screen, so that keeping windows on the screen moves nothing.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    r.bench.main().setGeometry(screen.adjusted(10, 20, -30, -10));
    TSlideRuleFm& s = r.rule();
    s.show();
    const QPoint mid = r.bench.main().frameGeometry().center();
    // Centres of windows with odd and even sizes cannot coincide exactly, so two pixels of
    // difference in total are accepted.
    EXPECT_LE((s.frameGeometry().center() - mid).manhattanLength(), 2);
    // The second showing must keep this place and not centre the window again.
    s.move(20, 30);
    s.hide();
    s.show();
    EXPECT_EQ(s.pos(), QPoint(20, 30));
    s.hide();
}
