// START: the alive test, its three answers and the full burst; remote start and resets.
#include "Bench.h"
#include "PortSetupDialog.h"

#include "QORpktMenu.h"

#include <QAction>
#include <QHash>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::DialogButton;
using zent::sim::Model;

namespace {

// The full burst for a TS-2000 type, auto-information on (handlers of the
// front-panel controls not bound; the answers' follow-ups left out, see
// withoutAnswerHandlers).
Transcript fullBurst(bool ts480) {
    // The test compares this list as a whole with ==, so one missing, extra or swapped command
    // fails it. Doubled entries stand for two separate sends and have to stay doubled.
    Transcript t = {"AI2;", "PS1;", "PS1;", "TC 1;", "CM0;", "FC;", "FC;", "FB;", "FB;", "FA;", "FA;", "MC;", "VX0;",
                    "KS;", "KS;"};
    if (!ts480) t.insert(t.end(), {"EX04600001;", "EX04600001;"});
    t.insert(t.end(), {"AI2;", "FA;", "FB;"});
    if (ts480) t.push_back("FC;");
    t.insert(t.end(), {"IF;", "PC;", "PC;", "NB;", "NB;"});
    // The two branches keep the same order and endings and differ just in the three digits after
    // EX: 042, 043, 041 for the TS-480 against 039, 040, 038.
    if (ts480)
        t.insert(t.end(), {"EX04200000;", "EX04200000;", "EX04300001;", "EX04300001;", "EX04100000;", "EX04100000;"});
    else
        t.insert(t.end(), {"EX03900000;", "EX03900000;", "EX04000001;", "EX04000001;", "EX03800000;", "EX03800000;"});
    t.insert(t.end(), {"SH;", "SH;", "SL;", "SL;", "FW;", "MD;", "MD;", "NT0;", "BC0;", "RA00;", "RA00;"});
    if (!ts480) t.push_back("EX01800000;");
    t.insert(t.end(), {"AN;", "AN;"});
    // 4 and 0 are the same type numbers the tests give to setRadioType. The queries come from the
    // shared list instead of being copied here, so this checks where the read-out sits in the
    // burst, not which items it asks for.
    for (const std::string& q : MenuQueries(ts480 ? 4 : 0)) t.push_back(q);  // the menu read-out
    t.insert(t.end(), {"PC;", "PC;", "NR0;", "NR0;", "NB;", "NB;", "DC;", "DC;", "PA;", "PA;", "VX;",
                       "VX;", "SB;", "SB;", "PR;", "PR;", "RM1;", "RM1;"});
    // The hidden "RS".
    t.insert(t.end(), {"TC 1;", "AI2;", "CM0;", "FB;", "FA;", "FC;", "IF;"});
    // Two more passes of the block above, now without the closing "RM1;" pair: 16 commands a pass,
    // 32 in all.
    for (int i = 0; i < 2; ++i)
        t.insert(t.end(), {"PC;", "PC;", "NR0;", "NR0;", "NB;", "NB;", "DC;", "DC;", "PA;", "PA;", "VX;", "VX;", "SB;",
                           "SB;", "PR;", "PR;"});
    // START asks for all three filter values, whatever the mode. The display reset test further
    // down expects a choice by mode instead.
    t.insert(t.end(), {"SH;", "SL;", "FW;"});
    // The second menu item is asked for once more after "MC;", so its third appearance is
    // intended. These entries have seven digits after EX, one fewer than the EX entries above.
    if (ts480)
        t.insert(t.end(), {"EX0180000;", "EX0180000;", "EX0190000;", "EX0190000;", "MC;", "EX0190000;"});
    else
        t.insert(t.end(), {"EX0200000;", "EX0200000;", "EX0210000;", "EX0210000;", "MC;", "EX0210000;"});
    return t;
}

// The burst's own writes and pauses: the commands the answers send back
// (an IF answer's "PC;", an MC answer's "IF;") are the answers' tests.
void withoutAnswerHandlers(TPktForm1& m) {
    // An empty function replaces the handler of every packet registered at this moment, so the
    // call belongs after create() and before the click whose commands are compared.
    for (zent::DataPacket* p : m.ComPort1->packets().packets()) p->setOnPacket({});
}

} // namespace

TEST(Start, TheAnsweringRadioGetsTheFullBurst) {
    for (bool ts480 : {false, true}) {
        SCOPED_TRACE(ts480 ? "TS-480" : "TS-2000");
        // The simulated model and the program's radio type are set separately and must agree, or
        // the expected list would not fit the radio that answers. The type is set before create().
        Bench bench(ts480 ? Model::TS480 : Model::TS2000);
        bench.setRadioType(ts480 ? 4 : 0);
        bench.create();
        withoutAnswerHandlers(bench.main());
        // This snapshot has to be taken before the click, because the checks below compare the
        // menu items' state before and after START.
        QHash<QAction*, bool> enabledBefore;
        for (QAction* a : {bench.main().MoreFeatures1, bench.main().CustomDSP1, bench.main().Packet1,
                           bench.main().CSVfiles1, bench.main().Accessories1})
            enabledBefore[a] = a->isEnabled();
        // sent() returns what went out since the last mark, so whatever create() sent stays out of
        // the comparison.
        bench.mark();
        bench.main().sButton1->click();
        EXPECT_EQ(bench.sent(), fullBurst(ts480));
        TPktForm1& m = bench.main();
        // An empty record list shows that the radio answered the alive test and no question came
        // up. On failure the texts of the boxes are printed.
        EXPECT_TRUE(bench.dialogs.records().empty()) << bench.dialogs.texts().join('|').toStdString();
        EXPECT_FALSE(m.Panel1->isVisibleTo(&m));
        EXPECT_TRUE(m.isEnabled());
        EXPECT_EQ(m.CSm0Packet.startString(), "SM0");
        EXPECT_EQ(m.state.VoxText, "OFF");
        // The operating menus open with START; an item keeps the state its
        // own code gave it.
        for (QAction* a : {m.MoreFeatures1, m.CustomDSP1, m.Accessories1}) {
            // Without this check, an item that was enabled all along would pass the next line even
            // if START did nothing to it.
            EXPECT_FALSE(enabledBefore.value(a)) << a->objectName().toStdString();
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
        for (QAction* a : {m.Packet1, m.CSVfiles1})
            EXPECT_EQ(a->isEnabled(), enabledBefore.value(a)) << a->objectName().toStdString();
        EXPECT_TRUE(m.Packet1->isEnabled());
        EXPECT_TRUE(m.CSVfiles1->isEnabled());
        EXPECT_EQ(m.PageControl1->activePage(), m.tabSheet(10));
        EXPECT_TRUE(m.Timer9->enabled());
        // The grid must hold the menu of the chosen model. Row 7 serves as the sample because its
        // label and its number differ between the two; "6b" is why the number is compared as text.
        EXPECT_EQ(m.StringGrid3->rowCount(), ts480 ? 61 : 92);
        EXPECT_EQ(m.StringGrid3->cells(0, 7), ts480 ? "Tune or fixed mem channel" : "Tune or Fixed");
        EXPECT_EQ(m.StringGrid3->cells(1, 7), ts480 ? "7" : "6b");
        // The menu read-out adds its own ".." four times.
        EXPECT_EQ(m.Label82->caption(), QString("Loading.") + QString(18, QLatin1Char('.')));
        EXPECT_FALSE(bench.radio.state().tnc);
    }
}

// Checks the waiting times between the commands, in order. The bench clock records them, and
// clearing it after create() drops those of the start-up.
TEST(Start, BurstPausesBelongToTheSequence) {
    Bench bench;
    bench.create();
    withoutAnswerHandlers(bench.main());
    bench.clock.clearPauses();
    bench.main().sButton1->click();
    std::vector<int> want{170, 20, 20, 120, 20, 10, 10, 100, 10, 10, 10, 10, 10};
    // The length follows the menu list: with n queries, 13 pauses come before the read-out, n
    // belong to it and 2 come after, so n + 15 in all.
    want.insert(want.end(), MenuQueries(0).size(), 10);  // one after each menu query
    want.insert(want.end(), {1000, 20});
    EXPECT_EQ(bench.clock.pauses(), want);
}

TEST(Start, IgnoreSendsTheShortSequence) {
    Bench bench(Model::TS2000, Link::Silent);
    bench.create();
    EXPECT_FALSE(bench.main().state.RadioAnswered);
    // The answer is queued before the click because the question is asked and answered while
    // click() runs.
    bench.dialogs.answerNext(DialogButton::Ignore);
    bench.mark();
    bench.main().sButton1->click();
    // The auto-information step comes first, then the Ignore sequence.
    EXPECT_EQ(bench.sent(), (Transcript{"AI2;", "TC 1;", "AI2;", "CM0;", "FA;", "FB;", "FC;", "IF;"}));
    TPktForm1& m = bench.main();
    // ASSERT rather than EXPECT, since the lines below index records 0 and 1 and must not run on a
    // shorter list.
    ASSERT_GE(bench.dialogs.records().size(), 2u);
    const auto& box = bench.dialogs.records()[0];
    EXPECT_EQ(box.text, TPktForm1::kAliveText);
    // Comparing vectors also fixes the order of the buttons, not just which ones are offered.
    EXPECT_EQ(box.buttons, (std::vector<DialogButton>{DialogButton::Ok, DialogButton::Cancel, DialogButton::Ignore,
                                                      DialogButton::Help}));
    EXPECT_TRUE(bench.dialogs.records()[1].text.startsWith("You may not have the TS-2000 connected"));
    EXPECT_TRUE(m.state.StartIgnored);
    EXPECT_FALSE(m.Panel1->isVisibleTo(&m));
    EXPECT_TRUE(m.Packet1->isEnabled());
    EXPECT_EQ(bench.terminated, 0);
}

TEST(Start, HelpShowsTheOperatingHintsAndAsksAgain) {
    Bench bench(Model::TS2000, Link::Silent);
    bench.create();
    // Answers are used in the order they are queued: Help for the first question, Ignore for the
    // repeated one. With Help alone, the second question would have no prepared answer.
    bench.dialogs.answerNext(DialogButton::Help);
    bench.dialogs.answerNext(DialogButton::Ignore);
    bench.main().sButton1->click();
    EXPECT_TRUE(bench.windows->OperatingHintBox->isVisible());
    // Equal texts show that the same question came back after the hints, and not some other box.
    EXPECT_EQ(bench.dialogs.records()[0].text, bench.dialogs.records()[1].text);
    EXPECT_TRUE(bench.main().state.StartIgnored);
}

TEST(Start, CancelClosesTheProgramAndStoresTheSettings) {
    Bench bench(Model::TS2000, Link::Silent);
    bench.create();
    bench.dialogs.answerNext(DialogButton::Cancel);
    bench.mark();
    bench.main().sButton1->click();
    // The first "AI2;" is the step that goes out before the question, as in the Ignore test. The
    // other three belong to closing down.
    EXPECT_EQ(bench.sent(), (Transcript{"AI2;", "TC 1;", "TC 1;", "AI2;"}));
    EXPECT_TRUE(bench.dialogs.texts().contains(
        "The software will now turn off--correct the problem and please restart ZENT and try again."));
    EXPECT_EQ(bench.main().Panel27Text->caption(), "Please wait while software saves settings and turns off");
    EXPECT_TRUE(bench.fileExists("ZENT.cfg"));
    EXPECT_TRUE(bench.fileExists("zent2.ini"));
    EXPECT_FALSE(bench.main().ComPort1->connected());
}

TEST(Start, OkAsksForThePortAndStoresIt) {
    Bench bench(Model::TS2000, Link::Silent);
    bench.create();
    // The window is shown first because the test later checks that accepting the port hides it; a
    // window that was hidden all along would pass that check for the wrong reason.
    bench.main().show();
    bench.dialogs.answerNext(DialogButton::Ok);
    bench.main().sButton1->click();
    // The port setup dialog; the window waits for it without blocking.
    auto* setup = bench.main().findChild<zent::PortSetupDialog*>();
    // click() has returned while the dialog is still open, so the test finds it as a child of the
    // main window. The pointer is used right below, hence ASSERT.
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(bench.main().isVisible());
    // The port is chosen before accept(), which finishes the dialog and sets off the storing and
    // closing checked below.
    setup->setChosenPort(QStringLiteral("/dev/ttyUSB0"));
    setup->accept();
    EXPECT_FALSE(bench.main().isVisible());
    // The port must come from the setup dialog, so no text input box may appear on the way.
    for (const auto& r : bench.dialogs.records()) EXPECT_NE(r.kind, zent::DialogKind::Input);
    EXPECT_EQ(bench.main().StatusBar1->panelText(4), " /dev/ttyUSB0 57600 ");
    EXPECT_TRUE(bench.dialogs.texts().contains(
        "The software will now turn off--if you made the correct port change, all will be fine the next time you "
        "open ZENT II."));
    const auto ini = bench.readFile("zent2.ini");
    ASSERT_TRUE(ini);
    EXPECT_TRUE(ini->contains("Port=/dev/ttyUSB0")) << ini->join('|').toStdString();
}

TEST(Start, WithAutoInformationOffPollingTakesTheStepsPlace) {
    Bench bench(Model::TS2000, Link::Silent);
    bench.create();
    bench.main().CheckBox13->setChecked(true);
    // Ticking CheckBox13 starts Timer1 by itself, as the LinkControls test shows. Stopping it here
    // makes the last check prove that START switches it on again.
    bench.main().Timer1->setEnabled(false);
    bench.dialogs.answerNext(DialogButton::Ignore);
    bench.mark();
    bench.main().sButton1->click();
    // Both "AI2;" commands of the Ignore test are gone: the one before the question and the one
    // inside the sequence.
    EXPECT_EQ(bench.sent(), (Transcript{"TC 1;", "CM0;", "FA;", "FB;", "FC;", "IF;"}));
    EXPECT_TRUE(bench.main().Timer1->enabled());
}

TEST(Start, RemoteStartReopensWakesAndStarts) {
    Bench bench;
    bench.create();
    bench.mark();
    bench.main().START1->trigger();
    const Transcript sent = bench.sent();
    // Just the first three commands are fixed: the wake-up string, then the opening of the normal
    // START. The answer handlers stay bound here, so the rest is not compared with fullBurst.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], ";;;;PS1;");
    EXPECT_EQ(sent[1], "AI2;");
    EXPECT_EQ(sent[2], "PS1;");
    EXPECT_FALSE(bench.main().Panel1->isVisibleTo(&bench.main()));
}

TEST(Resets, DisplayResetFollowsTheMode) {
    struct Case { int mode; Transcript filter; };
    // Modes 0 and 3 ask for the two cut-offs, 2 and 5 for the filter width, and 4 for neither.
    const Case cases[] = {{0, {"SH;", "SL;"}}, {3, {"SH;", "SL;"}}, {2, {"FW;"}}, {5, {"FW;"}}, {4, {}}};
    for (const Case& c : cases) {
        Bench bench;
        bench.create();
        TPktForm1& m = bench.main();
        m.RadioGroup2->setItemIndex(c.mode);
        // The frequency text and the start string get values that the reset has to act on;
        // otherwise the two checks at the end could pass without it doing anything.
        m.state.CapturedFreqText = "14.19500";
        m.CSm0Packet.setStartString(TPktForm1::kSm0Off);
        bench.mark();
        m.Button146->click();
        Transcript want = {"TC 1;", "AI2;", "CM0;", "FB;", "FA;", "FC;"};
        want.insert(want.end(), c.filter.begin(), c.filter.end());
        want.push_back("IF;");
        const Transcript sent = bench.sent();
        // Mode 0, for example, expects 9 listed commands and 41 in total. Just the number of the
        // last 32 is checked, not their text. ASSERT also keeps the range in the next line inside
        // the transcript.
        ASSERT_EQ(sent.size(), want.size() + 32) << c.mode;
        EXPECT_EQ(Transcript(sent.begin(), sent.begin() + long(want.size())), want) << c.mode;
        EXPECT_EQ(m.Label11->caption(), "14.19500");
        EXPECT_EQ(m.CSm0Packet.startString(), "SM0");
    }
}

TEST(Resets, ShortReset) {
    Bench bench;
    bench.create();
    bench.mark();
    bench.main().ResetPCFreqReadout1->trigger();
    // This is the sequence the Ignore answer sends after its first "AI2;". It asks for FA before
    // FB, while the display reset above asks for FB first.
    EXPECT_EQ(bench.sent(), (Transcript{"TC 1;", "AI2;", "CM0;", "FA;", "FB;", "FC;", "IF;"}));
}

TEST(LinkControls, PowerAutoInformationAndTncShutDown) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    bench.mark();
    m.Button134->click();
    EXPECT_EQ(bench.sent(), Transcript{";;;;;;PS0;"});
    EXPECT_TRUE(m.Button136->isEnabled());
    EXPECT_FALSE(m.Button134->isEnabled());

    bench.mark();
    // Ticking the box turns auto-information off and polling by Timer1 on; clearing it reverses
    // both. A new mark before each step keeps their commands apart.
    m.CheckBox13->setChecked(true);
    EXPECT_EQ(bench.sent(), Transcript{"AI0;"});
    EXPECT_TRUE(m.Timer1->enabled());
    EXPECT_EQ(m.StatusBar1->panelText(8), "AI off");
    bench.mark();
    m.CheckBox13->setChecked(false);
    EXPECT_EQ(bench.sent(), Transcript{"AI2;"});
    EXPECT_FALSE(m.Timer1->enabled());
    EXPECT_EQ(bench.cat->flow(), zent::FlowControl::Hardware);

    // The menu item works through CheckBox13: the first trigger ticks it and the second clears it,
    // each with its own message.
    m.ToggleRTSUse1->trigger();
    EXPECT_TRUE(m.CheckBox13->checked());
    EXPECT_TRUE(m.ToggleRTSUse1->isChecked());
    EXPECT_TRUE(bench.dialogs.last()->text.startsWith("ZENT Auto Information is disabled."));
    m.ToggleRTSUse1->trigger();
    EXPECT_FALSE(m.CheckBox13->checked());
    EXPECT_TRUE(bench.dialogs.last()->text.startsWith("ZENT is now using the TS-2000s RTS hardware pin"));

    bench.mark();
    m.Button224->click();
    // The literal is split after \x03 because C is a hex digit: written together, "\x03C" would be
    // read as one character.
    EXPECT_EQ(bench.sent(), (Transcript{"TC 1;", "TC 1;", "AI2;", std::string("\x03" "C\n\r")}));
    EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.tabSheet(1))));
    EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.tabSheet(2))));
}

TEST(KeyerLoad, ReadsTheMessagesAndNamesTheButtons) {
    Bench bench;
    bench.writeFile("ZENTcw.cfg", {"CQ CQ DE W1AW", "TU 73", "EMPTY", "EMPTY", "EMPTY", "EMPTY", "Call CQ", "Thanks",
                                   "Third one long", "", "", ""});
    bench.create();
    bench.windows->zentControl->Button6->click();
    EXPECT_EQ(bench.windows->zentControl->edit(1)->text(), "CQ CQ DE W1AW");
    EXPECT_EQ(bench.main().keyerButton(0)->caption(), "Call CQ");
    // Captions are cut to eight characters, here from "Third one long".
    EXPECT_EQ(bench.main().keyerButton(2)->caption(), "Third on");
    EXPECT_EQ(bench.main().keyerButton(0)->toolTip(), "CQ CQ DE W1AW");
    bench.windows->zentControl->edit(2)->setText("THIS MESSAGE IS FAR TOO LONG FOR THE KEYER");
    // The field itself limits the text to 24 characters, the length of one keyer piece.
    EXPECT_EQ(bench.windows->zentControl->edit(2)->text().size(), 24);
}

TEST(KeyerLoad, MissingFileEmptiesTheFields) {
    Bench bench;
    bench.create();
    // Old values are planted in a field and on a button, so the empty results prove that loading
    // clears them when there is no file.
    bench.windows->zentControl->edit(1)->setText("OLD");
    bench.main().keyerButton(0)->setCaption("OLD");
    bench.windows->zentControl->Button6->click();
    EXPECT_EQ(bench.windows->zentControl->edit(1)->text(), "");
    EXPECT_EQ(bench.main().keyerButton(0)->caption(), "");
    EXPECT_TRUE(bench.dialogs.records().empty());
}

TEST(Start, CallsOutToTheMenuTheKeyerAndTheExternalMemories) {
    for (int type : {0, 1}) {
        Bench bench;
        bench.setRadioType(type);
        bench.writeFile("ZENTcw.cfg", {"CQ", "", "", "", "", "", "CQ call"});
        bench.create();
        TPktForm1& m = bench.main();
        int menu = 0, memories = 0;
        // Counters replace the two buttons' own handlers, so the test sees that START presses them
        // without running what they do.
        m.Button121->OnClick = [&] { ++menu; };
        m.Button2->OnClick = [&] { ++memories; };
        m.sButton1->click();
        EXPECT_EQ(menu, type == 1 ? 0 : 1) << "radio type 1 does not refresh the menu";
        EXPECT_EQ(memories, 1);
        EXPECT_EQ(m.keyerButton(0)->caption(), "CQ call");
    }
}

TEST(Start, ItemTwoCarriesModeCutsAndPower) {
    struct Case { int mode; QString item; };
    // -1 means that no mode is selected, and then the whole item stays empty instead of showing
    // cuts and power without a mode.
    const Case cases[] = {{5, "FSK , 400 , 2600 , 100"}, {0, "USB , 400 , 2600 , 100"}, {-1, ""}};
    for (const Case& c : cases) {
        Bench bench;
        bench.create();
        // With the handlers removed, answers to the burst cannot change the mode and power that
        // are set below before the click.
        withoutAnswerHandlers(bench.main());
        bench.main().RadioGroup2->setItemIndex(c.mode);
        bench.main().Label50->setCaption("100");
        bench.main().sButton1->click();
        EXPECT_EQ(bench.main().item2(), c.item) << c.mode;
    }
}
