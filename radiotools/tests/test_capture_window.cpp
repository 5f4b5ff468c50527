// The settings capture and satellite window on the ZENT2 bench: the satellite
// answer as the main window hands it over, satellite sets read back from the
// simulated radio, the VFO buttons, and the capture into the external memories.
#include "AnswersBench.h"
#include "ToolBench.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace radio;
using namespace radio::test;

namespace {

// Inheriting the constructors lets a test pick the radio type, as in CaptureWindow w(4), or take
// the default.
struct CaptureWindow : ToolBench {
    using ToolBench::ToolBench;
    TCapture& c() { return *windows().Capture; }
    QStringList status() {
        QStringList out;
        for (zent::Label* l : c().Status) out << l->caption();
        return out;
    }
    QStringList satRow(int channel) {
        QStringList out;
        // The grid's row 0 is its header, so channel 3 stands in row 4.
        for (int col = 0; col < 8; ++col) out << c().StringGrid2->cells(col, channel + 1);
        return out;
    }
};

} // namespace

TEST(SatelliteAnswer, TheMainWindowsHandlerReachesTheDecoding) {
    AnswersBench b;
    // The satellite answer holds no frequencies. The window takes them from these two labels of
    // the main window, so they must be set before the answer is fed in.
    b.m.answerControl<zent::Label>("Label1")->setCaption("145.90000");
    b.m.Label13->setCaption("435.90000");
    TCapture& c = *b.windows().Capture;
    // The seven digits follow the order of the status lines: 1 mode on, 3 channel, 0 uplink Main,
    // 0 control Main, 1 trace on, 0 trace reverse off, 0 VFO. The name fills the last eight
    // characters, blanks included.
    b.feed("SA1300100ISS     ;");
    EXPECT_EQ(c.Label1->caption(), "SA1300100ISS     ;");
    EXPECT_EQ(c.Label2->caption(), "data Xferd");
    QStringList status;
    for (zent::Label* l : c.Status) status << l->caption();
    EXPECT_EQ(status, (QStringList{"Satellite Mode ON", "Channel 3", "Uplink is Main", "CTRL is Main", "Trace ON",
                                   "Trace R OFF", "VFO mode", "ISS     "}));
    QStringList row;
    for (int col = 0; col < 8; ++col) row << c.StringGrid2->cells(col, 4);
    EXPECT_EQ(row, (QStringList{"3", "ISS     ", "Main", "145.90000", "435.90000", "On", "Off", "VFO"}));
    EXPECT_TRUE(b.sent().empty());
}

TEST(SatelliteAnswer, AnAnswerOfTheWrongLengthChangesNothingAndSaysWhy) {
    AnswersBench b;
    TCapture& c = *b.windows().Capture;
    // A good answer first gives something to lose: mode OFF and a name in the row of channel 2.
    // The bad answers begin with 1 or 9, so one decoded by mistake could change the mode caption.
    b.feed("SA0200000AO-51   ;");
    const QString before = c.Status[0]->caption();
    // Too short, too long, and a name not filled up to eight characters.
    for (const char* bad : {"SA13001;", "SA1300100ISS     EXTRA;", "SA9300100ISS;"}) {
        SCOPED_TRACE(bad);
        b.feed(bad);
        EXPECT_EQ(c.Status[0]->caption(), before);
        EXPECT_TRUE(c.Label22->caption().contains("not understood")) << c.Label22->caption().toStdString();
        EXPECT_EQ(c.StringGrid2->cells(1, 3), "AO-51   ");
    }
    EXPECT_TRUE(b.sent().empty());
}

TEST(SatelliteMemories, ASetIsReadBackUnchanged) {
    CaptureWindow w;
    TCapture& c = w.c();
    c.SpinEdit2->setValue(3);
    EXPECT_EQ(c.Label19->caption(), "3");
    EXPECT_EQ(c.GroupBox2->title(), "Set Satellite Memory 3");
    c.CheckBox1->setChecked(true);
    c.CheckBox2->setChecked(true);
    c.CheckBox6->setChecked(true);
    c.Edit6->setText("ISS");
    w.start();
    c.Button4->click();
    // A set takes two commands, first the settings and then the name with its channel number, with
    // a pause of 20 between them.
    EXPECT_EQ(w.bench.sent(), (Transcript{"SA1301000;", "SI3ISS;"}));
    EXPECT_EQ(w.bench.clock.pauses(), std::vector<int>{20});
    EXPECT_EQ(c.Label11->caption(), "SA1301000");
    EXPECT_TRUE(w.bench.main().state.CaptureActive);

    // Another channel, then the first read back.
    c.SpinEdit2->setValue(7);
    c.CheckBox1->setChecked(false);
    c.CheckBox4->setChecked(true);
    c.CheckBox6->setChecked(false);
    // Nine characters on purpose: the name comes back as "AO-91 FO", cut to eight.
    c.Edit6->setText("AO-91 FOX");
    c.Button4->click();
    EXPECT_FALSE(w.bench.main().state.CaptureActive);
    w.wait(100);
    // Starts the transcript afresh, so the comparison below sees the two reads without the writes
    // before them.
    w.start();
    c.Button3->click();
    w.wait(200);
    EXPECT_EQ(w.bench.sent(), (Transcript{"SA;", "SA;"}));
    EXPECT_EQ(w.bench.clock.pauses().front(), 20);
    // "SA;" names no channel, so the radio answers for the one it stands on, here 7 from the last
    // write. Reading channel 3 again needs the radio itself moved there first.
    EXPECT_EQ(w.status(), (QStringList{"Satellite Mode OFF", "Channel 7", "Uplink is Main", "CTRL is Sub", "Trace ON",
                                       "Trace R OFF", "Memory Channel mode", "AO-91 FO"}));
    w.bench.radio.state().satChannel = 3;   // the operator turns MULTI/CH back to channel 3
    c.Button3->click();
    w.wait(200);
    EXPECT_EQ(w.satRow(3)[1], "ISS     ");
    // This column follows the control band, not the uplink: the set was written as SA1301000, with
    // uplink 0 and control 1.
    EXPECT_EQ(w.satRow(3)[2], "Sub");
    // Reading channel 3 must leave the row filled earlier for channel 7 in place.
    EXPECT_EQ(w.satRow(7)[1], "AO-91 FO");
    EXPECT_EQ(w.satRow(7)[5], "On");
    EXPECT_EQ(w.satRow(7)[7], "M.Ch.");
}

TEST(SatelliteMemories, TheWindowReadsTheRadiosSatelliteMemoryAsItIsCreated) {
    Bench b(zent::sim::Model::TS2000, Link::Radio);
    b.setRadioType(0);
    // The channel has to be set before create(), since the read under test happens while the
    // windows come up. That is why this test builds its own Bench.
    b.radio.state().satChannel = 4;
    b.create();
    for (int i = 0; i < 6; ++i) b.settle(50);
    // A copy, so that the iterators taken below belong to one container.
    const Transcript sent = b.sent();
    const auto first = std::find(sent.begin(), sent.end(), "SA;");
    ASSERT_NE(first, sent.end());
    ASSERT_NE(first + 1, sent.end());
    EXPECT_EQ(*(first + 1), "SA;");
    EXPECT_EQ(b.windows->Capture->Status[1]->caption(), "Channel 4");
}

TEST(SatelliteMemories, ANameTheRadioCannotTakeSendsNothing) {
    CaptureWindow w;
    // The semicolon would end the name command and turn SR2 into one of its own. The name must be
    // checked before the settings go out, or half a set would be stored.
    w.c().Edit6->setText("ISS;SR2");
    w.c().Button4->click();
    EXPECT_TRUE(w.bench.sent().empty());
    EXPECT_TRUE(w.c().Label22->caption().startsWith("Nothing sent")) << w.c().Label22->caption().toStdString();
}

TEST(SatelliteVfos, FrequenciesGoExactOrNotAtAll) {
    struct Case { const char* text; bool vfoB; int radioType; const char* sent; };
    // A null `sent` means that the entry is refused and a message is shown. 1300.1 lies just past
    // the upper limit; radio type 4 refuses 145.9 but takes 50.1.
    const Case cases[] = {
        {"435.900", false, 0, "FA00435900000;"}, {"1296.2", false, 0, "FA01296200000;"},
        {" 145.9 ", true, 0, "FB00145900000;"},  {"7,05", true, 0, "FB00007050000;"},
        {"abc", false, 0, nullptr},              {"1300.1", false, 0, nullptr},
        {"145.9", true, 4, nullptr},             {"50.1", true, 4, "FB00050100000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new window for each case keeps one case's commands out of the next transcript.
        CaptureWindow w(c.radioType);
        zent::Edit* e = c.vfoB ? w.c().Edit5 : w.c().Edit4;
        e->setText(c.text);
        (c.vfoB ? w.c().Button6 : w.c().Button5)->click();
        if (c.sent) EXPECT_EQ(w.bench.sent(), Transcript{c.sent});
        else {
            EXPECT_TRUE(w.bench.sent().empty());
            EXPECT_TRUE(w.c().Label22->caption().startsWith("Nothing sent"));
        }
    }
    CaptureWindow w;
    w.c().Button7->click();
    EXPECT_EQ(w.bench.sent(), Transcript{"TS1;"});
}

TEST(SettingsCapture, TheExternalMemoryRowGetsTheRadiosSettings) {
    CaptureWindow w;
    TPktForm1& m = w.bench.main();
    // The mode comes from the simulated radio and must be set before start(); the other values are
    // placed directly in the main window below.
    w.bench.radio.state().mode = 3;
    w.start();
    m.Label11->setCaption("14.19500");
    m.state.VoxText = "ON";
    m.state.PowerText = "100";
    m.RadioGroup2->setItemIndex(2);
    w.bench.mark();
    TCapture& c = w.c();
    c.SpinEdit1->setValue(7);
    c.Edit1->setText("Contest");
    // Button1 gathers the current settings and Button2 stores them, so the order of the two clicks
    // matters.
    c.Button1->click();
    EXPECT_EQ(m.state.CurrentModeText, "CW");
    EXPECT_EQ(c.GroupBox1->title(), "External Memory");
    c.Button2->click();
    QStringList row;
    for (int col = 0; col < 8; ++col) row << m.StringGrid2->cells(col, 7);
    // The memory number is also the grid row, written with two digits. The two empty cells belong
    // to settings this test leaves unset.
    EXPECT_EQ(row, (QStringList{"07", "Contest", "14.19500", "CW", "", "ON", "", "100"}));
    // Memory 0 would be the grid's header.
    const QString header = m.StringGrid2->cells(0, 0);
    c.SpinEdit1->setValue(0);
    c.Button1->click();
    c.Button2->click();
    EXPECT_EQ(m.StringGrid2->cells(0, 0), header);
    EXPECT_FALSE(c.Label22->caption().isEmpty());
    // View shows the row and stores nothing.
    c.RadioGroup1->setItemIndex(0);
    c.SpinEdit1->setValue(9);
    c.Button1->click();
    c.Button2->click();
    EXPECT_EQ(c.GroupBox1->title(), "View");
    EXPECT_EQ(m.StringGrid2->cells(0, 9), "");
    EXPECT_TRUE(w.bench.sent().empty());
}

TEST(SettingsCapture, AnInternalBankIsConfirmedButNeverWritten) {
    for (zent::DialogButton answer : {zent::DialogButton::Yes, zent::DialogButton::No}) {
        CaptureWindow w;
        TCapture& c = w.c();
        c.RadioGroup1->setItemIndex(3);
        ASSERT_TRUE(w.bench.dialogs.last());
        EXPECT_EQ(w.bench.dialogs.last()->text, "Not possible to write to internal memories with this version of ZENT.");
        EXPECT_EQ(c.SpinEdit1->maxValue(), 99);
        c.SpinEdit1->setValue(5);
        c.Button1->click();
        EXPECT_EQ(c.GroupBox1->title(), "Internal Memory Bank 1");
        // Comes after the choice of bank, whose own message would otherwise count among the
        // dialogs below. What remains is the question and its outcome.
        w.start();
        // The reply is queued before the click because the question comes up while the click and
        // the wait are running.
        w.bench.dialogs.answerNext(answer);
        c.Button2->click();
        w.wait(300);
        // Whatever the reply, the one command sent is the read of bank 1, channel 05. A write
        // would show up here.
        EXPECT_EQ(w.bench.sent(), Transcript{"MR0105;"});
        const auto& records = w.bench.dialogs.records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_TRUE(records[0].text.startsWith("Current contents:  Mem.Bank: 1  Ch.No.: 05"));
        EXPECT_EQ(records[1].text, answer == zent::DialogButton::Yes
                                       ? "Not possible to write to internal memories with this version of ZENT."
                                       : "Aborting memory save.");
    }
}

TEST(SettingsCapture, ClosingEndsTheCapture) {
    CaptureWindow w;
    // Set by hand, so the test needs no capture run. It is set again below because the first close
    // has cleared it and the menu handler has to do the same by itself.
    w.bench.main().state.CaptureActive = true;
    w.c().show();
    w.c().close();
    EXPECT_FALSE(w.bench.main().state.CaptureActive);
    w.bench.main().state.CaptureActive = true;
    w.c().Close1Click();
    EXPECT_FALSE(w.bench.main().state.CaptureActive);
    EXPECT_FALSE(w.c().isVisible());
}
