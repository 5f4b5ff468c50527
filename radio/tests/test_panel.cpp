// The front panel, tuning, filters and Digital tab of the main window: what
// each control sends (with its pauses), shows and says, for the TS-2000 and
// the TS-480 where they differ, and what the simulated radio ends up on.
#include "Bench.h"

#include <QAction>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

// A bench with the window created and speech on; transcripts carry the
// pauses between the writes ("pause 150").
class PanelBench {
public:
    // Brings the bench to a known start: the radio type is chosen before the window is created,
    // and start() comes last, so what creation itself wrote and said stays out of the first
    // transcript.
    explicit PanelBench(Model model = Model::TS2000) : bench(model) {
        bench.setRadioType(model == Model::TS480 ? 4 : 0);
        bench.create();
        m().state.SpeechOn = true;
        // The clock calls this back so that new pauses are filed while the number of writes still
        // shows where they fell. Picked up only at the end, they would all land after the last
        // write.
        pumpId_ = bench.clock.addPump([this] { catchUpPauses(); });
        start();
    }
    // The callback captures this and fills marks_, so it has to be gone before the members are.
    // The bench, being a member, still exists while this body runs.
    ~PanelBench() { bench.clock.remove(pumpId_); }

    TPktForm1& m() { return bench.main(); }

    // Forgets what happened so far.
    void start() {
        // Must run before marks_ is cleared: it moves seen_ past the pauses already made, which
        // would otherwise turn up in the next transcript.
        catchUpPauses();
        bench.mark();
        // Index of the first write that belongs to the new transcript; the writes before it stay
        // in the list and are skipped by sent().
        writes0_ = bench.cat->writes().size();
        marks_.clear();
        bench.voice.clear();
        bench.dialogs.clear();
    }

    // Merges writes and pauses in the order they happened. A mark holds the number of writes made
    // before its pause, so it goes in front of the write with that index: with writes0_ 0, writes
    // A, B, C and a mark (2, 50) the result is A, B, "pause 50", C.
    Transcript sent() {
        catchUpPauses();
        const auto writes = bench.cat->writes();
        Transcript t;
        size_t mark = 0;
        // Runs one past the last write so that a pause after it is listed too, as in "RX;", "pause
        // 10".
        for (size_t i = writes0_; i <= writes.size(); ++i) {
            // Relies on marks_ being sorted by write count with none below writes0_; a lower one
            // would stop mark from advancing and hide all the later pauses. start() keeps this
            // true by clearing marks_ when it moves writes0_.
            for (; mark < marks_.size() && marks_[mark].first == i; ++mark)
                t.push_back("pause " + std::to_string(marks_[mark].second));
            if (i < writes.size()) t.push_back(writes[i].toStdString());
        }
        return t;
    }
    // Only the writes.
    Transcript writes() const { return bench.sent(); }
    QStringList said() const { return bench.voice.rawTexts(); }

    Bench bench;

private:
    // Stamps each pause not yet seen with the number of writes at the moment of the call, not of
    // the pause. The place is right only if this runs before the next write goes out, which is why
    // it is called from the clock as well as from start() and sent().
    void catchUpPauses() {
        const auto& p = bench.clock.pauses();
        // The count is taken as 0 while bench.cat is null.
        for (; seen_ < p.size(); ++seen_) marks_.emplace_back(bench.cat ? bench.cat->writes().size() : 0, p[seen_]);
    }
    int pumpId_ = 0;
    // Number of the clock's pauses already filed. It is not reset by start(), because the clock's
    // list is not cleared there either.
    size_t seen_ = 0;
    size_t writes0_ = 0;
    // Pairs of the write count at the pause and its length in milliseconds.
    std::vector<std::pair<size_t, int>> marks_;
};

} // namespace

// ---- MODE ------------------------------------------------------------------------------

TEST(PanelMode, PhoneModesSendTheirStepsThenTheTail) {
    // The item index in RadioGroup2 is not the radio's mode digit: item 0 goes with MD2 and item 1
    // with MD1.
    struct Case { int item; const char* md; const char* speech; };
    // Items 2 (CW) and 5 (FSK) are left out because they send other sequences, checked in the
    // tests below.
    for (const Case c : {Case{0, "MD2;", "Upper side band"}, Case{1, "MD1;", "Lower Side Band"}, Case{3, "MD4;", "F.M."},
                         Case{4, "MD5;", "A.M."}}) {
        SCOPED_TRACE(c.speech);
        // A new bench for each row, so that every mode change starts from the same state and not
        // from the mode before it.
        PanelBench p;
        p.m().RadioGroup2->setItemIndex(c.item);
        EXPECT_EQ(p.sent(), (Transcript{c.md, "PC;", "pause 50", "SH;", "pause 150", "SL;", "pause 150", "FW;", "SH;", "SL;", "FW;"}));
        EXPECT_EQ(p.said(), QStringList{c.speech});
        // Takes the digit straight from the command: position 2 of "MD4;" is '4'.
        EXPECT_EQ(p.m().state.ModeDigit, QString(QChar(c.md[2])));
        EXPECT_EQ(p.m().SCheckBox2->isEnabled(), c.item != 3) << "the noise blanker is off limits in FM only";
    }
}

TEST(PanelMode, CwCentresTheCutsOnTheIfShift) {
    for (Model model : {Model::TS2000, Model::TS480}) {
        const bool ts480 = model == Model::TS480;
        SCOPED_TRACE(ts480 ? "TS-480" : "TS-2000");
        PanelBench p(model);
        // The cuts expected below are worked out from this position, so there is no point in going
        // on if it differs.
        ASSERT_EQ(p.m().TrackBar6->position(), 800);
        p.m().RadioGroup2->setItemIndex(2);
        Transcript want = {"MD3;", "PC;", "pause 50", "FW0500;", "SH;", "pause 150", "SH;", "SL;", "FW;"};
        // Menu 12 is a TS-2000 menu number; the TS-480 never gets it.
        if (!ts480) want.insert(want.begin(), "EX01200000;");
        EXPECT_EQ(p.sent(), want);
        // The cuts lie half the width on either side of the shift: 800 - 500 / 2 = 550 and 800 +
        // 500 / 2 = 1050.
        EXPECT_EQ(p.m().Label88->caption(), "550");
        EXPECT_EQ(p.m().Label89->caption(), "1050");
        EXPECT_EQ(p.m().state.FilterLowText, "550");
        EXPECT_EQ(p.m().state.FilterHighText, "1050");
        // The width text keeps the four digits of the FW command, leading zero included, while the
        // cut texts are not padded.
        EXPECT_EQ(p.m().state.FilterWidthText, "0500");
        EXPECT_EQ(p.said(), QStringList{"CW"});
    }
}

TEST(PanelMode, FskRefillsTheFrequencyList) {
    PanelBench p;
    // Has to be set before the mode changes, since the list is filled at that moment and takes its
    // separator from here.
    p.m().state.LocaleDecimalSep = QStringLiteral(",");
    // A made-up entry, so that the list compared below can only come from the refill.
    p.m().RadioGroup15->setItems({"x"});
    p.m().RadioGroup2->setItemIndex(5);
    EXPECT_EQ(p.sent(), (Transcript{"MD6;", "PC;", "pause 150", "FW;", "SH;", "SL;", "FW;"}));
    EXPECT_EQ(p.m().RadioGroup15->caption(), "FSK Frequencies");
    EXPECT_EQ(p.m().RadioGroup15->items(),
              (QStringList{"1,820", "3,590", "7,035", "7,090", "10,130", "14,090", "18,105", "21,095", "24,920", "28,095"}));
}

TEST(PanelMode, XmitCarrierKeysInCwAndComesBack) {
    PanelBench p;
    // Starts from upper side band, so an "MD2;" after the keying proves that the earlier mode was
    // restored.
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    p.m().SpeedButton1->click();
    // Pauses are left out here, because the check below wants "RX;" directly after "TX;".
    const Transcript t = p.writes();
    const auto tx = std::find(t.begin(), t.end(), "TX;");
    // An assertion, because the lines below dereference tx and search onward from it.
    ASSERT_NE(tx, t.end());
    EXPECT_EQ(std::count(t.begin(), tx, "MD3;"), 1);
    EXPECT_EQ(*(tx + 1), "RX;");
    // Together with the count before tx this fixes the order: CW first, then key and release, then
    // the old mode.
    EXPECT_EQ(std::count(tx, t.end(), "MD2;"), 1);
    EXPECT_EQ(p.m().RadioGroup2->itemIndex(), 0);
    EXPECT_FALSE(p.bench.radio.state().tx);
}

// ---- RECEIVER, Control Radio, SubRadio --------------------------------------------------

TEST(PanelReceiver, ItemsSendAndShow) {
    PanelBench p;
    p.m().RadioGroup8->setItemIndex(1);
    EXPECT_EQ(p.sent(), (Transcript{"FR1;", "FB;"}));
    EXPECT_EQ(p.said(), QStringList{"VFO B"});
    p.start();
    // With P.C.T. on, choosing memory is refused: a dialog appears and no command goes out.
    p.m().state.PctOn = true;
    p.m().RadioGroup8->setItemIndex(2);
    EXPECT_TRUE(p.sent().empty());
    EXPECT_EQ(p.bench.dialogs.texts(), QStringList{"Please turn P.C.T. OFF first."});
    p.start();
    p.m().state.PctOn = false;
    // Going through VFO A makes the choice of item 2 a real change again; its own "FR0;" and "FA;"
    // open the transcript below.
    p.m().RadioGroup8->setItemIndex(0);
    p.m().RadioGroup8->setItemIndex(2);
    EXPECT_EQ(p.sent(), (Transcript{"FR0;", "FA;", "FR2;", "FT2;", "MC;"}));
    // isVisibleTo asks whether the box would show if the window did, so the test does not depend
    // on the window being on screen.
    EXPECT_TRUE(p.m().GroupBox4->isVisibleTo(&p.m()));
}

TEST(PanelControlRadio, SubSnapsBackToMainUnlessTheSubRadioIsOn) {
    PanelBench p;
    p.m().RadioGroup8->setItemIndex(0);
    p.start();
    // The sub radio is off here, so the group returns to item 0 by itself, and the commands sent
    // are those for main (DC00) without a dialog.
    p.m().RadioGroup9->setItemIndex(1);
    EXPECT_EQ(p.m().RadioGroup9->itemIndex(), 0);
    EXPECT_EQ(p.sent(), (Transcript{"DC00;", "FA;", "PC;", "PC;"}));
    EXPECT_TRUE(p.bench.dialogs.texts().isEmpty());

    p.m().RadioGroup10->setItemIndex(1);
    // Settling before start() lets those answers be handled now, so that anything they trigger
    // stays out of the next transcript.
    p.bench.settle(); // the radio's answers to the earlier commands
    p.start();
    p.m().RadioGroup9->setItemIndex(1);
    EXPECT_EQ(p.sent(), (Transcript{"DC11;", "FC;", "pause 10", "PC;"}));
    EXPECT_EQ(p.m().Label37->caption(), "|------------Sub RX VFO-----------|");
    EXPECT_EQ(p.said(), QStringList{"Sub is control radio"});
    EXPECT_GE(p.bench.voice.cancelCount(), 1) << "running speech is cut short first";

    // Back to main first, so that choosing sub again is a change and meets the P.C.T. check.
    p.m().RadioGroup9->setItemIndex(0);
    p.m().state.PctOn = true;
    p.start();
    p.m().RadioGroup9->setItemIndex(1);
    EXPECT_EQ(p.m().RadioGroup9->itemIndex(), 0);
    EXPECT_EQ(p.bench.dialogs.texts(), QStringList{"PCT must be turned off please."});
}

TEST(PanelSubRadio, OnAndOffPerRadioType) {
    PanelBench p;
    p.m().RadioGroup10->setItemIndex(1);
    EXPECT_EQ(p.sent(), (Transcript{"SB1;", "SB1;", "pause 10"}));
    // The start string of this packet follows the sub radio: "SM1" while it is on and "xxxx" once
    // it is off, as checked further down.
    EXPECT_EQ(p.m().CSm1Packet.startString(), "SM1");
    EXPECT_TRUE(p.m().Label36->isVisibleTo(&p.m()));
    p.start();
    p.m().RadioGroup10->setItemIndex(0);
    EXPECT_EQ(p.sent(), (Transcript{"SB0;", "SB0;", "pause 10"}));
    EXPECT_EQ(p.m().CSm1Packet.startString(), "xxxx");
    EXPECT_EQ(p.said(), QStringList{"Sub Radio is off"});

    PanelBench ts480(Model::TS480);
    ts480.m().RadioGroup10->setItemIndex(1);
    // The same click on a TS-480 bench sends nothing at all.
    EXPECT_TRUE(ts480.sent().empty());
}

// ---- METER, NR, switches ------------------------------------------------------------------

TEST(PanelMeter, SwrAboveSixMetresOnlyChangesTheCaptions) {
    PanelBench p;
    p.m().RadioGroup6->setItemIndex(0);
    // The meter choice reads the frequency from this caption, in MHz. At 144.39 the SWR item gives
    // a notice instead of "RM1;".
    p.m().Label11->setCaption(QStringLiteral("144.39000"));
    p.start();
    p.m().RadioGroup6->setItemIndex(1);
    EXPECT_TRUE(p.sent().empty());
    EXPECT_EQ(p.m().Label31->caption(), "SWR does not read in VHF           ");
    // Leaves the SWR item, so that choosing it again below is a change; the caption is moved to
    // 14.195 in between.
    p.m().RadioGroup6->setItemIndex(2);
    p.m().Label11->setCaption(QStringLiteral("14.19500"));
    p.m().RadioGroup6->setItemIndex(1);
    EXPECT_EQ(p.sent(), (Transcript{"RM2;", "RM1;"}));
    // Two texts for the two choices made on 14 MHz and before it; the refused SWR choice after
    // start() was not spoken.
    EXPECT_EQ(p.said(), (QStringList{"COMP", "<SPELL> SWR </SPELL>"}));
}

TEST(PanelSwitches, BoxesSendTheirStateAndSpeak) {
    struct Case {
        // A pointer to the form's member, not to a box, so that the table needs no window; it is
        // resolved against the bench's form in the loop.
        zent::CheckBox* TPktForm1::*box;
        Transcript on, off;
        const char* saidOn;
    };
    const Case cases[] = {
        {&TPktForm1::SCheckBox2, {"NB1;"}, {"NB0;"}, "Noise blanker on"},
        {&TPktForm1::SCheckBox3, {"VX1;"}, {"VX0;"}, "V.O.X.  on"},
        {&TPktForm1::sCheckBox4, {"RA10;"}, {"RA00;"}, "attenuator on"},
        {&TPktForm1::SCheckBox5, {"PA1;", "PA1;"}, {"PA0;", "PA0;"}, "pre amp on"},
        {&TPktForm1::CheckBox10, {"PR1;"}, {"PR0;"}, "speech processor on"},
        {&TPktForm1::CheckBox16, {"BC1;"}, {"BC0;"}, "Beat Canceller on"},
    };
    // One bench serves all the rows. Each row ends with its box cleared, and start() separates the
    // transcripts.
    PanelBench p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saidOn);
        p.start();
        (p.m().*c.box)->setChecked(true);
        EXPECT_EQ(p.sent(), c.on);
        EXPECT_EQ(p.said(), QStringList{c.saidOn});
        p.start();
        (p.m().*c.box)->setChecked(false);
        EXPECT_EQ(p.sent(), c.off);
    }
    // The loop left VOX off, and the state text has followed it.
    EXPECT_EQ(p.m().state.VoxText, "OFF");
}

TEST(PanelSwitches, NoiseReductionAndTheMenuToggles) {
    PanelBench p;
    // The same action steps through three states, from off to one, to two and back to off, so the
    // third trigger sends "NR0;".
    p.m().panelAction("oggleNoiseReduction1")->trigger();
    p.m().panelAction("oggleNoiseReduction1")->trigger();
    p.m().panelAction("oggleNoiseReduction1")->trigger();
    EXPECT_EQ(p.sent(), (Transcript{"NR1;", "NR2;", "NR0;"}));
    EXPECT_EQ(p.said(), (QStringList{"noise reduction one on", "noise reduction two on", "noise reduction off"}));
    p.start();
    p.m().panelAction("oggleVOX1")->trigger();
    EXPECT_EQ(p.sent(), Transcript{"VX1;"});
}

// ---- sliders ---------------------------------------------------------------------------------

TEST(PanelSliders, EachChangeSendsItsCommand) {
    PanelBench p;
    // Moves away from the value tested below, so that setting 5 is sure to be a change; start()
    // then drops what this move sent.
    p.m().TrackBar4->setPosition(50);
    p.start();
    p.m().TrackBar4->setPosition(5);
    EXPECT_EQ(p.sent(), Transcript{"PC005;"});
    EXPECT_EQ(p.m().Label50->caption(), "005");
    EXPECT_EQ(p.m().Label65->caption(), "005");
    p.start();
    p.m().TrackBar2->setPosition(7);
    p.m().TrackBar8->setPosition(255);
    p.m().TrackBar3->setPosition(90);
    p.m().ListBox2->setCurrentRow(3);
    // Values are padded to three digits: 7 becomes 007, and 90 becomes 090 behind "AG0". The AG
    // command is expected twice for one change, whereas the caption below shows the bare 7.
    EXPECT_EQ(p.sent(), (Transcript{"MG007;", "RG255;", "AG0090;", "AG0090;", "ML003;"}));
    EXPECT_EQ(p.m().Label48->caption(), "Mike Gain - 7");
}

TEST(PanelSliders, IfShiftActsOnlyInCw) {
    PanelBench p;
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    // In a phone mode the slider can be moved, but nothing is sent.
    p.m().TrackBar6->setPosition(823);
    EXPECT_TRUE(p.sent().empty());
    p.m().RadioGroup2->setItemIndex(2);
    p.start();
    // One off from the 823 set earlier, so it counts as a change. The command and the caption
    // carry 800, not 822: the position is brought to a rounded value before it is sent.
    p.m().TrackBar6->setPosition(822);
    EXPECT_EQ(p.sent(), (Transcript{"IS 0800;", "IS 0800;"}));
    EXPECT_EQ(p.m().Label60->caption(), "800 IF SHIFT");
}

TEST(PanelSliders, BeatCancellerStepsBackToOffOnLargeSteps) {
    PanelBench p;
    p.m().TrackBar5->setPosition(2);
    EXPECT_EQ(p.sent(), (Transcript{"BC;", "BC2;"}));
    // Item 2 selects a larger frequency step. With it, moving down from 2 to 1 ends at 0, so the
    // setting in between is skipped.
    p.m().RadioGroup1->setItemIndex(2);
    p.start();
    p.m().TrackBar5->setPosition(1);
    EXPECT_EQ(p.m().TrackBar5->position(), 0);
    const Transcript t = p.sent();
    // Only the absence of "BC1;" and the final "BC0;" matter here; the rest of the list is left
    // open.
    EXPECT_EQ(std::count(t.begin(), t.end(), "BC1;"), 0);
    EXPECT_EQ(t.back(), "BC0;");
}

// ---- PTT ---------------------------------------------------------------------------------------

TEST(PanelPtt, KeyingEndsByItselfAtTheTimeLimit) {
    PanelBench p;
    // Set before keying, and short enough that the test need not wait for the normal limit.
    p.m().PttTimeLimitMs = 50;
    p.m().Button135->click();
    ASSERT_EQ(p.m().Button135->caption(), "PTT Transmit");
    // The "TX;" of the click is dropped here, so the count of zero below means that the radio was
    // not keyed a second time.
    p.start();
    QElapsedTimer waited;
    waited.start();
    // The limit expires in real time and needs a running event loop. The 5 second cap turns a
    // limit that does not act into a failed check instead of a hang.
    while (p.m().Button135->caption() == QLatin1String("PTT Transmit") && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(p.m().Button135->caption(), "PTT Receive");
    // The radio's own reports of the keying are answered meanwhile; the limit
    // itself writes one "RX;", and it is the last word.
    const Transcript t = p.writes();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), "RX;");
    EXPECT_EQ(std::count(t.begin(), t.end(), "RX;"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "TX;"), 0);
}

TEST(PanelPtt, TogglesKeyAndEveryWayOutReleases) {
    PanelBench p;
    p.m().Button135->click();
    EXPECT_EQ(p.sent(), (Transcript{"TX;", "pause 10"}));
    EXPECT_EQ(p.m().Button135->caption(), "PTT Transmit");
    // Read from the simulated radio, not from the caption, so this shows that the command arrived
    // and took effect.
    EXPECT_TRUE(p.bench.radio.state().tx);
    p.start();
    p.m().Button135->click();
    EXPECT_EQ(p.sent(), (Transcript{"RX;", "pause 10"}));
    EXPECT_EQ(p.m().Button135->caption(), "PTT Receive");

    // The Digital tab's PTT through its menu item, then the window closes.
    p.m().panelAction("PTT1")->trigger();
    EXPECT_EQ(p.m().Button139->caption(), "PTT Transmit");
    p.start();
    // Called directly here: it must release a PTT keyed from the Digital tab too, and set that
    // tab's caption back.
    p.m().ReleasePtt();
    EXPECT_EQ(p.writes(), Transcript{"RX;"});
    EXPECT_EQ(p.m().Button139->caption(), "PTT Receive");
    // Keys again so that closing the window has something to release. Closing may write other
    // commands as well, so the check looks for "RX;" anywhere among them.
    p.m().Button139->click();
    p.start();
    p.m().close();
    const Transcript t = p.writes();
    EXPECT_NE(std::find(t.begin(), t.end(), "RX;"), t.end());
}

// ---- tuning ---------------------------------------------------------------------------------------

TEST(PanelTuning, StepSizesAndTheFrequencyButtons) {
    PanelBench p;
    p.m().RadioGroup1->setItemIndex(3);
    EXPECT_EQ(p.m().state.StepCode, "99");
    EXPECT_EQ(p.said(), QStringList{"frequency step increment largest"});
    p.start();
    p.m().BitBtn4->click();
    // The largest step goes out in two parts, 99 and then 1 after a pause of 20 ms.
    EXPECT_EQ(p.sent(), (Transcript{"UP99;", "pause 20", "UP01;"}));
    EXPECT_EQ(p.said(), QStringList{"Frequency Up"});
    // Item 1 has step code 10, hence "DN10;" below; the band buttons ignore the step.
    p.m().RadioGroup1->setItemIndex(1);
    p.start();
    p.m().BitBtn3->click();
    p.m().BitBtn1->click();
    p.m().BitBtn2->click();
    EXPECT_EQ(p.sent(), (Transcript{"DN10;", "BU;", "BD;"}));
    EXPECT_EQ(p.said(), (QStringList{"Frequency Down", "Band Up", "Band Down"}));
}

TEST(PanelTuning, RepeatTuningSendsTheNextFrequency) {
    PanelBench p;
    p.m().RadioGroup8->setItemIndex(0);
    p.m().RadioGroup1->setItemIndex(1);
    // The next frequency is worked out from this caption. It is in MHz, while the command takes
    // eleven digits of Hz: 14.20000 plus 1 kHz becomes 00014201000.
    p.m().Label11->setCaption(QStringLiteral("14.20000"));
    p.start();
    // Holding the right button starts the repeat timer. The ticks are then triggered by hand, so
    // the test does not wait for the interval.
    QTest::mousePress(p.m().BitBtn4, Qt::RightButton);
    EXPECT_TRUE(p.m().Timer8->enabled());
    p.m().Timer8->trigger();
    EXPECT_EQ(p.sent(), Transcript{"FA00014201000;"});
    // Plays the radio's answer, since the bench is not settled here. The second tick adds its 1
    // kHz to this value and sends 14202000.
    p.m().Label11->setCaption(QStringLiteral("14.20100"));
    p.m().Timer8->trigger();
    EXPECT_EQ(p.sent(), (Transcript{"FA00014201000;", "FA00014202000;"}));
    QTest::mouseRelease(p.m().BitBtn4, Qt::RightButton);
    EXPECT_FALSE(p.m().Timer8->enabled());
    EXPECT_FALSE(p.m().TuneUpHeld);

    // Down on VFO B; nothing from memory; nothing outside the radio's range.
    p.m().RadioGroup8->setItemIndex(1);
    p.start();
    // The caption still reads 14.20100, so one step down gives 14200000, now sent with FB because
    // VFO B is selected.
    p.m().Timer10->trigger();
    EXPECT_EQ(p.writes(), Transcript{"FB00014200000;"});
    p.m().RadioGroup8->setItemIndex(2);
    p.start();
    p.m().Timer10->trigger();
    EXPECT_TRUE(p.writes().empty());
    p.m().RadioGroup8->setItemIndex(0);
    // One step up would be 1300.00050 MHz, so the tick sends nothing.
    p.m().Label11->setCaption(QStringLiteral("1299.99950"));
    p.start();
    p.m().Timer8->trigger();
    EXPECT_TRUE(p.writes().empty());
}

TEST(PanelTuning, TheInletRunsOneClickAndEmpties) {
    PanelBench p;
    // Setting the text is enough to run the command; the field empties itself afterwards, ready
    // for the next one.
    p.m().Edit11->setText(QStringLiteral("LEFT"));
    EXPECT_EQ(p.sent(), Transcript{"DN01;"});
    EXPECT_TRUE(p.m().Edit11->text().isEmpty());
    p.start();
    // A text that is not one of the known words sends nothing to the radio.
    p.m().Edit11->setText(QStringLiteral("rm -rf"));
    EXPECT_TRUE(p.sent().empty());
}

TEST(PanelTuning, RitAndXitToggleFromWhatTheRadioHas) {
    PanelBench p;
    p.m().Button107->click();
    // The click asks for the state, writes the opposite one and asks again, so the caption ends on
    // what the radio answers.
    EXPECT_EQ(p.sent(), (Transcript{"RT;", "RT1;", "RT;"}));
    EXPECT_EQ(p.m().Button107->caption(), "RIT On");
    EXPECT_EQ(p.m().state.RitState, "1");
    p.start();
    p.m().Button107->click();
    EXPECT_EQ(p.sent(), (Transcript{"RT;", "RT0;", "RT;"}));
    EXPECT_EQ(p.m().Button107->caption(), "RIT Off");
    // The radio's own XIT key: the IF answer reports it, the next click turns it off.
    p.m().FollowRitXit(false, true);
    p.start();
    p.m().Button108->click();
    // "XT0;" and not "XT1;", although this button was not clicked before: the click works from the
    // reported state.
    EXPECT_EQ(p.sent(), (Transcript{"XT;", "XT0;", "XT;"}));
    EXPECT_EQ(p.m().state.XitState, "0");
    // Set before start(), so the transcript holds the buttons' commands alone. The offset of 250
    // is sent as five digits, 00250, by both the up and the down button.
    p.m().TrackBar1->setPosition(250);
    p.start();
    p.m().BitBtn10->click();
    p.m().BitBtn11->click();
    p.m().Button109->click();
    EXPECT_EQ(p.sent(), (Transcript{"RU00250;", "RD00250;", "RC;"}));
}

TEST(PanelTuning, CallChannelToggles) {
    PanelBench p;
    p.m().RadioGroup8->setItemIndex(0);
    p.start();
    p.m().Button144->click();
    EXPECT_EQ(p.m().Button144->caption(), "call");
    // While the call channel is on, no receiver item is selected; the second click brings back
    // item 0, which was selected before.
    EXPECT_EQ(p.m().RadioGroup8->itemIndex(), -1);
    Transcript t = p.sent();
    EXPECT_EQ(t.front(), "IF;");
    EXPECT_EQ(t.back(), "FR3;");
    p.start();
    p.m().Button144->click();
    EXPECT_EQ(p.m().Button144->caption(), "CALL");
    EXPECT_EQ(p.m().RadioGroup8->itemIndex(), 0);
    t = p.writes();
    // Just the last three writes are compared; what comes before them is left open.
    EXPECT_EQ(Transcript(t.end() - 3, t.end()), (Transcript{"FR0;", "FR0;", "FA;"}));
    p.start();
    // The answer has to be queued before the click, because the click opens the dialog. No sends
    // nothing and Yes sends "CI;".
    p.bench.dialogs.answerNext(zent::DialogButton::No);
    p.m().Button12->click();
    EXPECT_TRUE(p.sent().empty());
    p.bench.dialogs.answerNext(zent::DialogButton::Yes);
    p.m().Button12->click();
    EXPECT_EQ(p.sent(), Transcript{"CI;"});
}

TEST(PanelTuning, SwapAndCopyButtons) {
    PanelBench p;
    p.m().RadioGroup8->setItemIndex(0);
    p.start();
    p.m().Button38->click();
    // The radio is asked for its receiver and transmitter VFO first, then both are switched from A
    // to B, with pauses between the writes.
    EXPECT_EQ(p.sent(), (Transcript{"FR;", "FT;", "FR1;", "pause 10", "FT1;", "pause 10", "IF;", "pause 10", "IF;",
                                    "pause 20", "PC;"}));
    // A memory channel number in the hidden label is not a frequency.
    p.m().RadioGroup8->setItemIndex(1);
    p.m().Label56->setCaption(QStringLiteral("005"));
    p.m().IfModeDigit = QStringLiteral("3");
    p.start();
    p.m().Button39->click();
    // The FA and FB commands are bare questions: no digits made from "005" are written. The mode
    // is copied all the same, from IfModeDigit.
    EXPECT_EQ(p.sent(), (Transcript{"FB;", "FB;", "FA;", "FA;", "MD3;", "IF;"}));
}

// ---- filters -------------------------------------------------------------------------------------

TEST(PanelFilters, CwWidthsActOnlyInCw) {
    PanelBench p;
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    p.m().filterButton(51)->click();
    EXPECT_TRUE(p.sent().empty());
    p.m().RadioGroup2->setItemIndex(2);
    p.start();
    p.m().filterButton(51)->click();
    EXPECT_EQ(p.sent(), (Transcript{"FW2000;", "SH;", "SL;", "FW;", "pause 20", "IF;"}));
    // The same sum as for 500 Hz: 800 + 1000 = 1800 and 800 - 1000 = -200. The low cut is shown as
    // it comes out, even below zero.
    EXPECT_EQ(p.m().Label89->caption(), "1800");
    EXPECT_EQ(p.m().Label88->caption(), "-200");
    EXPECT_EQ(p.m().state.FilterWidthText, "2000");
    // The Digital tab's twin and the menu entry do the same.
    p.start();
    p.m().filterButton(163)->click();
    p.m().panelAction("CWFilter500")->trigger();
    // Both clicks ask for 500 Hz, so the same five commands are expected twice; pauses are left
    // out of this comparison.
    EXPECT_EQ(p.writes(), (Transcript{"FW0500;", "SH;", "SL;", "FW;", "IF;", "FW0500;", "SH;", "SL;", "FW;", "IF;"}));
    EXPECT_EQ(p.m().Label88->caption(), "550");
    // Phone and AM buttons do nothing in CW.
    p.start();
    for (int n : {74, 80, 88, 99, 86, 105}) p.m().filterButton(n)->click();
    EXPECT_TRUE(p.sent().empty());
}

TEST(PanelFilters, PhoneAndAmColumnsByMode) {
    PanelBench p;
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    p.m().panelAction("HighFilter2000")->trigger();
    EXPECT_EQ(p.sent(), (Transcript{"SH03;", "SH;", "SL;", "IF;"}));
    EXPECT_EQ(p.m().Label89->caption(), "2000");
    p.start();
    p.m().filterButton(173)->click(); // twin of the 500 Hz low cut
    // In side band a low cut of 500 Hz is code 06. In AM, tested below, the same 500 Hz is code
    // 03, so a button's code holds for its own mode only.
    EXPECT_EQ(p.sent(), (Transcript{"SL06;", "SH;", "SL;", "IF;"}));
    EXPECT_EQ(p.m().state.FilterLowText, "500");
    p.start();
    p.m().filterButton(86)->click();
    EXPECT_TRUE(p.sent().empty());
    p.m().RadioGroup2->setItemIndex(4);
    p.start();
    p.m().filterButton(101)->click();
    p.m().filterButton(103)->click();
    // Not an AM button, so it adds nothing: the transcript below ends with the answers asked for
    // by the one before it.
    p.m().filterButton(80)->click();
    EXPECT_EQ(p.sent(), (Transcript{"SL03;", "SH;", "SL;", "IF;", "SH01;", "SH;", "SL;", "IF;"}));
    EXPECT_EQ(p.m().Label88->caption(), "500");
    EXPECT_EQ(p.m().Label89->caption(), "3000");
    // In FSK none of these buttons acts, whichever column it belongs to.
    p.m().RadioGroup2->setItemIndex(5);
    p.start();
    for (int n : {41, 74, 88, 86, 102}) p.m().filterButton(n)->click();
    EXPECT_TRUE(p.sent().empty());
}

TEST(PanelFilters, MouseDownSpeaksWhateverTheMode) {
    PanelBench p;
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    QTest::mouseClick(p.m().filterButton(41), Qt::LeftButton);
    QTest::mouseClick(p.m().filterButton(42), Qt::LeftButton);
    // Pressed without a release, since Qt reports a click on release. This button would act in
    // side band, and the check below wants no writes; the two above are clicked in full and still
    // send nothing.
    QTest::mousePress(p.m().filterButton(74), Qt::LeftButton);
    // The texts are compared to the letter, including the places where no space stands before
    // "hertz".
    EXPECT_EQ(p.said(), (QStringList{"50 hertz set", "80hertz set", "0hertz set"}));
    EXPECT_TRUE(p.writes().empty());
}

TEST(PanelFilters, EqualizersAndTheRxDspMenu) {
    PanelBench ts480(Model::TS480);
    ts480.m().ComboBox3->setItemIndex(4);
    ts480.m().ComboBox4->setItemIndex(0);
    // Setting the item index by code sends nothing here, so the handler is called by hand. It
    // writes both equalizer menus, 18 and 19 on the TS-480 and 20 and 21 on the TS-2000.
    ts480.m().ComboBox3Change();
    EXPECT_EQ(ts480.sent(), (Transcript{"EX01800004;", "EX01900000;"}));
    EXPECT_EQ(ts480.m().Label75->caption(), "DSP RX= BBoost1");
    // The RX DSP items would write TS-2000 menu 20: off for the TS-480.
    EXPECT_FALSE(ts480.m().panelAction("RxDsp3")->isEnabled());
    ts480.m().RxDspItem(3);
    // Still the two writes of the equalizers above: a direct call, past the disabled menu item,
    // adds nothing.
    EXPECT_TRUE(ts480.writes().size() == 2);

    PanelBench p;
    p.m().ComboBox3->setItemIndex(3);
    p.m().ComboBox3Change();
    EXPECT_EQ(p.sent(), (Transcript{"EX02000003;", "EX02100000;"}));
    EXPECT_EQ(p.m().Label75->caption(), "DSP RX= B BOOST");
    p.start();
    p.m().panelAction("RxDsp4")->trigger();
    p.m().panelAction("RxDsp0")->trigger();
    // Item 4 writes menu 20 alone, while item 0 clears menu 21 as well and sets ComboBox4 to its
    // first entry.
    EXPECT_EQ(p.sent(), (Transcript{"EX02000004;", "EX02000000;", "EX02100000;"}));
    EXPECT_EQ(p.m().ComboBox4->itemIndex(), 0);
    p.start();
    p.m().ComboBox5->setItemIndex(2);
    p.m().ComboBox5Change();
    EXPECT_EQ(p.sent(), Transcript{"EX02200002;"});
}

// ---- Digital tab ----------------------------------------------------------------------------------

TEST(PanelDigital, LevelsDefaultsAndKeying) {
    PanelBench p;
    p.m().Button149->click();
    EXPECT_TRUE(p.sent().empty()) << "no level chosen";
    p.m().ComboBox7->setItemIndex(7);
    p.m().Button149->click();
    EXPECT_EQ(p.sent(), (Transcript{"EX05002007;", "EX05002007;"}));
    EXPECT_EQ(p.bench.dialogs.texts(), QStringList{"AF Input was set to: 7 ."});
    p.start();
    p.m().TrackBar14->setPosition(2);
    p.m().RadioGroup17->setItemIndex(0);
    // The menu value is the reverse of the box: clearing it sends 1 in "EX03900001;".
    p.m().CheckBox37->setChecked(false);
    EXPECT_EQ(p.sent(), (Transcript{"EX03800002;", "EX04000000;", "EX03900001;"}));
    EXPECT_EQ(p.m().CheckBox37->text(), "Reverse Keying");
    // Chosen before start(); the command under test is the one the button sends.
    p.m().ComboBox9->setItemIndex(4);
    p.start();
    p.m().Button140->click();
    EXPECT_EQ(p.sent(), Transcript{"VG004;"});
}

TEST(PanelDigital, FrequencyListFollowsTheReceiver) {
    PanelBench p;
    // Needed before the FSK mode is chosen, which fills the list with "14,090" and the like; the
    // frequency sent below is read from such an entry.
    p.m().state.LocaleDecimalSep = QStringLiteral(",");
    p.m().RadioGroup2->setItemIndex(5);
    p.m().RadioGroup8->setItemIndex(1);
    p.start();
    // Item 5 is "14,090", which becomes 14090000 Hz and goes to VFO B, the selected receiver.
    p.m().RadioGroup15->setItemIndex(5);
    EXPECT_EQ(p.sent(), Transcript{"FB00014090000;"});
    p.m().RadioGroup8->setItemIndex(2);
    p.start();
    // A different item, so that it is a change; with memory selected there is no VFO to write to.
    p.m().RadioGroup15->setItemIndex(6);
    EXPECT_TRUE(p.sent().empty());
}

TEST(PanelDigital, FskAndPskPresets) {
    PanelBench p;
    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    // A full click in side band: the press speaks, but the click is ignored because the mode is
    // not FSK.
    QTest::mouseClick(p.m().filterButton(152), Qt::LeftButton);
    EXPECT_TRUE(p.writes().empty());
    EXPECT_EQ(p.said(), QStringList{"250hertz set"});
    p.m().RadioGroup2->setItemIndex(5);
    p.start();
    p.m().filterButton(152)->click();
    EXPECT_EQ(p.sent(), (Transcript{"FW0250;", "FW;", "pause 20", "IF;"}));
    // 250 Hz around 800 gives 800 - 125 = 675 and 800 + 125 = 925.
    EXPECT_EQ(p.m().Label88->caption(), "675");
    EXPECT_EQ(p.m().Label89->caption(), "925");

    p.m().RadioGroup2->setItemIndex(0);
    p.start();
    p.m().filterButton(203)->click();
    EXPECT_TRUE(p.sent().empty()) << "PSK presets need \"Filters On \"";
    p.m().CheckBox30->setChecked(true);
    p.start();
    p.m().filterButton(203)->click();
    // The preset sets the cut with SH and then merely asks for the width, yet the width text below
    // takes the preset's own 0170.
    EXPECT_EQ(p.sent(), (Transcript{"SH00;", "SH;", "SL;", "FW;", "pause 20", "IF;"}));
    EXPECT_EQ(p.m().state.FilterWidthText, "0170");
    p.start();
    p.m().RadioGroup16->setItemIndex(0);
    // The order matters: EX05001 is set to 0 before the low cut is written and to 1 after it, with
    // "IF;" questions along the way.
    EXPECT_EQ(p.sent(), (Transcript{"EX05001000;", "IF;", "pause 20", "EX05001000;", "SL01;", "SL01;", "IF;", "EX05001001;",
                                    "EX05001001;", "IF;"}));
}

TEST(PanelDigital, Ts480GetsNoTs2000MenuNumbers) {
    PanelBench p(Model::TS480);
    for (QWidget* w : std::initializer_list<QWidget*>{p.m().Button149, p.m().Button151, p.m().CheckBox30, p.m().TrackBar14,
                                                      p.m().RadioGroup17, p.m().CheckBox37, p.m().Button196})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A level is chosen so that the silence of Button149 cannot come from a missing one.
    p.m().ComboBox7->setItemIndex(3);
    p.m().Button149->click();
    p.m().Button151->click();
    // Qt ignores click() on a disabled button, but a position or check state can still be set by
    // code, so these changes test that nothing is sent even then.
    p.m().TrackBar14->setPosition(3);
    p.m().CheckBox37->setChecked(false);
    p.m().Button196->click();
    EXPECT_TRUE(p.sent().empty());
}

// ---- with the simulated radio ------------------------------------------------------------------

TEST(PanelWithRadio, TheRadioEndsOnTheExpectedFrequencies) {
    PanelBench p;
    // A reference, so the checks below read the radio's current state after each settle().
    auto& radio = p.bench.radio.state();
    p.m().RadioGroup8->setItemIndex(0);
    p.m().RadioGroup1->setItemIndex(1);
    p.m().Label11->setCaption(QStringLiteral("14.19500"));
    p.m().Timer8->trigger();
    // Lets the command reach the radio and its report come back; the display is corrected by that
    // report, not by the tick.
    p.bench.settle();
    EXPECT_EQ(radio.vfo[0], 14196000);
    // The radio reported the step, so the display shows 14.19600: one step
    // down is where the operator began.
    EXPECT_EQ(p.m().Label11->caption(), "14.19600");
    p.m().Timer10->trigger();
    p.bench.settle();
    EXPECT_EQ(radio.vfo[0], 14195000);
    const long long a = radio.vfo[0];
    // A=B copies the VFO A display to VFO B.
    p.m().Label55->setCaption(QStringLiteral("00014195000"));
    p.m().Button39->click();
    p.bench.settle();
    EXPECT_EQ(radio.vfo[1], a);
    // The band keys reach the radio and leave the VFOs to it; the radio
    // reports its new band (and the IF answer asks for the power).
    p.start();
    p.m().BitBtn1->click();
    p.bench.settle();
    p.bench.settle();
    EXPECT_EQ(p.writes(), (Transcript{"BU;", "PC;"}));
    // The band is chosen by the radio, so the window has to learn the new frequency from the
    // report, as the caption below shows.
    EXPECT_EQ(radio.vfo[0], 18068000);
    EXPECT_EQ(p.m().Label11->caption(), "18.06800");
    EXPECT_EQ(radio.vfo[1], a);
}

TEST(PanelWithRadio, CwWithTheShiftAt800) {
    PanelBench p;
    // The radio reports its IF shift first (the pass band of its width answers is centred there).
    p.m().ComPort1->writeStr(QByteArray("IS;"));
    // Settled before the mode changes, so that the shift is already known when the cuts are worked
    // out.
    p.bench.settle();
    p.m().RadioGroup2->setItemIndex(2);
    p.bench.settle();
    EXPECT_EQ(p.bench.radio.state().mode, 3);
    EXPECT_EQ(p.bench.radio.state().fw, 500);
    // The same figures as in the test without answers, now after the radio's replies to SH, SL and
    // FW were handled: they must not overwrite the cuts with others.
    EXPECT_EQ(p.m().Label88->caption(), "550");
    EXPECT_EQ(p.m().Label89->caption(), "1050");
    EXPECT_EQ(p.m().state.ModeDigit, "3");
    EXPECT_TRUE(p.m().item2().startsWith(QStringLiteral("CW , 550 , 1050 , "))) << p.m().item2().toStdString();
}

// ---- keyboard --------------------------------------------------------------------------------------

// Keys go to the window as the event loop would deliver them. (QTest's key
// clicks register an input device that the bench's process-long application
// object cannot outlive at exit.)
void keyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    // sendEvent delivers at once and does not take ownership, so events on the stack will do.
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

TEST(PanelKeyboard, CtrlArrowsTuneAndF2CutsSpeech) {
    PanelBench p;
    // Item 1 has step code 10, which the arrow keys use just as the frequency buttons do.
    p.m().RadioGroup1->setItemIndex(1);
    p.start();
    keyClick(&p.m(), Qt::Key_Right, Qt::ControlModifier);
    // Shift held along with Ctrl does not get in the way of tuning.
    keyClick(&p.m(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    keyClick(&p.m(), Qt::Key_Up, Qt::ControlModifier);
    keyClick(&p.m(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(p.writes(), (Transcript{"UP10;", "DN10;", "BU;", "BD;"}));
    p.start();
    // Without Ctrl the arrow keys send nothing, whether Alt is held or not.
    keyClick(&p.m(), Qt::Key_Right, Qt::AltModifier);
    keyClick(&p.m(), Qt::Key_Right);
    EXPECT_TRUE(p.writes().empty());
    // Counted from here, because speech may have been cut short earlier in the test.
    const int cancels = p.bench.voice.cancelCount();
    keyClick(&p.m(), Qt::Key_F2);
    EXPECT_EQ(p.bench.voice.cancelCount(), cancels + 1);
    // The menu's own shortcuts.
    EXPECT_EQ(p.m().panelAction("oggleFrequencyChange1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    EXPECT_EQ(p.m().panelAction("PTT1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F12")));
    p.m().panelAction("oggleFrequencyChange1")->trigger();
    EXPECT_EQ(p.m().RadioGroup1->itemIndex(), 2);
    p.start();
    // Hot key 4 tunes up by the current step; the action above moved it to item 2, so 50 is sent
    // and not 10.
    p.m().WMHotKey(4);
    EXPECT_EQ(p.writes(), Transcript{"UP50;"});
}
