// The Utilities window on the ZENT2 bench: what each control writes on each
// radio type, the refreshes from the menu grid, the Auto Mode table against
// the simulated radio, the TNC bursts, the quick-entry lists and the hint
// windows' start.
#include "Bench.h"

#include "QORpktMenu.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace radio;
using namespace radio::test;
using zent::DialogButton;
using zent::sim::Model;

namespace {

// Test fixture around one Bench. A case builds a Util, calls create() to bring up the windows,
// drives controls through u() and m(), then compares bench.sent() and the recorded pauses with
// what it expects.
class Util {
public:
    // Type 4 gets a simulated TS-480 and any other number a TS-2000. The radio type is set here,
    // before create(), so the windows already start up for the right radio.
    explicit Util(int type = 0, Link link = Link::Radio) : bench(type == 4 ? Model::TS480 : Model::TS2000, link) {
        bench.setRadioType(type);
    }
    void create() {
        bench.create();
        start();
    }
    // From here on only what the window writes counts.
    void start() {
        // The order matters: settling first lets start-up traffic finish, and only then are the
        // transcript mark set and the pauses cleared. With the mark first, late start-up commands
        // would count as the control's own.
        bench.settle(300);
        bench.mark();
        bench.clock.clearPauses();
    }
    // Dereferences the window pointer without a check, so call it after create().
    TzentControl2& u() { return *bench.windows->zentControl2; }
    TPktForm1& m() { return bench.main(); }

    // The main window's menu grid as a read-out leaves it: the radio's answer
    // in column 3 and its value in column 2, for the item of `control`.
    void menuAnswer(const char* control, const std::string& value, const std::string& answerTail = {}) {
        // Finds the menu key for this control on the current radio type, then looks for the grid
        // row with the same key. Column 2 gets the bare value and column 3 the key followed by
        // answerTail, or by the value when no tail is given. The ASSERT and FAIL leave only this
        // helper; the calling test runs on, with the failure recorded.
        const int type = m().state.RadioType;
        const std::string key = MenuSettingKey(type, control);
        ASSERT_FALSE(key.empty()) << control;
        // The same setting can sit in another row on another radio, so the row is searched by key
        // instead of being fixed in the tests.
        for (int r = 0; r < m().StringGrid3->rowCount(); ++r)
            if (MenuRowKey(type, r) == key) {
                m().StringGrid3->setCells(2, r, QString::fromStdString(value));
                m().StringGrid3->setCells(3, r, QString::fromStdString(key + (answerTail.empty() ? value : answerTail)));
                return;
            }
        // Reached only when no row matched, because a match returns from inside the loop.
        FAIL() << "no row for " << control;
    }

    Bench bench;
};

// One operator action with the exact commands and pauses it must cause. Both lists are compared
// whole, so an extra, missing or reordered command fails. A case that gives no pauses expects none
// at all.
struct ControlCase {
    const char* what;
    std::function<void(TzentControl2&)> act;
    Transcript sent;
    std::vector<int> pauses = {};
};

// Each case gets a fresh bench and window, so a position set by one case cannot hide or cause a
// write in the next, and cases can be added or reordered freely.
void runCases(int type, const std::vector<ControlCase>& cases) {
    for (const ControlCase& c : cases) {
        Util t(type);
        t.create();
        c.act(t.u());
        EXPECT_EQ(t.bench.sent(), c.sent) << "type " << type << ": " << c.what;
        EXPECT_EQ(t.bench.clock.pauses(), c.pauses) << "type " << type << ": " << c.what;
    }
}

} // namespace

// Pins the literal commands for type 0. Doubled entries such as GT005; and EX06105001; are
// expected twice, so dropping the repeat fails the case. The two callsign fields differ in
// outcome: a lower-case call goes out in capitals, while one holding a semicolon sends nothing,
// since the semicolon ends a command.
TEST(UtilitiesControls, Ts2000Transcripts) {
    // In EX02801002; the menu item is 028, the sub-item 01 and the value 2. The value is not
    // always the control's position: noise blanker 0 still sends 001, noise reduction 10 sends RL;
    // without a number, sub gain 5 sends 000 but 6 sends 006, and checking FSK normal sends 0.
    runCases(0, {
        {"DRU-3A", [](TzentControl2& u) { u.TrackBar12->setPosition(7); }, {"EX01400007;"}},
        {"VS-3", [](TzentControl2& u) { u.TrackBar13->setPosition(3); }, {"EX01500003;"}},
        {"playback channel", [](TzentControl2& u) { u.TrackBar1->setPosition(2); }, {"PB2;"}},
        {"HF delay", [](TzentControl2& u) { u.RadioGroup10->setItemIndex(2); }, {"EX02801002;"}},
        {"1.2 GHz delay", [](TzentControl2& u) { u.RadioGroup15->setItemIndex(1); }, {"EX02805001;"}},
        {"transverter", [](TzentControl2& u) { u.CheckBox10->setChecked(true); }, {"EX02500001;"}},
        {"fine power", [](TzentControl2& u) { u.CheckBox8->setChecked(true); }, {"EX02300001;"}},
        {"main squelch", [](TzentControl2& u) { u.TrackBar4->setPosition(7); }, {"SQ0007;"}},
        {"sub squelch", [](TzentControl2& u) { u.TrackBar5->setPosition(255); }, {"SQ1255;"}},
        {"beat canceller", [](TzentControl2& u) { u.TrackBar6->setPosition(63); }, {"BP063;"}},
        {"noise blanker 0", [](TzentControl2& u) { u.TrackBar7->setPosition(1); u.TrackBar7->setPosition(0); },
         {"NL001;", "NL001;"}},
        {"noise reduction 10", [](TzentControl2& u) { u.TrackBar8->setPosition(10); }, {"RL;"}},
        {"AGC twice", [](TzentControl2& u) { u.TrackBar9->setPosition(5); }, {"GT005;", "GT005;"}},
        {"auto notch", [](TzentControl2& u) { u.TrackBar10->setPosition(4); }, {"AL004;"}, {15}},
        {"beep", [](TzentControl2& u) { u.TrackBar2->setPosition(9); }, {"EX01200009;"}},
        {"S-meter squelch", [](TzentControl2& u) { u.CheckBox7->setChecked(true); }, {"EX01901001;"}},
        {"hang time", [](TzentControl2& u) { u.RadioGroup12->setItemIndex(3); }, {"EX01902003;"}},
        {"sub gain", [](TzentControl2& u) { u.TrackBar16->setPosition(5); u.TrackBar16->setPosition(6); },
         {"AG1000;", "AG1006;"}, {30, 30}},
        {"sub volume", [](TzentControl2& u) { u.RadioGroup19->setItemIndex(4); }, {"AG1045;"}},
        {"FINE", [](TzentControl2& u) { u.CheckBox14->setChecked(true); u.CheckBox14->setChecked(false); },
         {"FS1;", "FS0;"}},
        {"antenna", [](TzentControl2& u) { u.RadioGroup9->setItemIndex(1); }, {"AN2;"}},
        {"external RX antenna", [](TzentControl2& u) { u.CheckBox9->setChecked(true); }, {"EX01800001;"}},
        {"inline AT", [](TzentControl2& u) { u.CheckBox11->setChecked(true); }, {"EX02700001;"}},
        {"TX hold", [](TzentControl2& u) { u.CheckBox12->setChecked(true); }, {"EX02600001;"}},
        {"speakers", [](TzentControl2& u) { u.CheckBox3->setChecked(true); }, {"EX01700001;"}},
        {"SP2", [](TzentControl2& u) { u.RadioGroup16->setItemIndex(2); }, {"EX01600002;"}},
        {"FSK shift", [](TzentControl2& u) { u.TrackBar14->setPosition(3); }, {"EX03800003;"}},
        {"FSK normal", [](TzentControl2& u) { u.CheckBox13->setChecked(true); u.CheckBox13->setChecked(false); },
         {"EX03900000;", "EX03900001;"}},
        {"FSK tone", [](TzentControl2& u) { u.RadioGroup17->setItemIndex(1); }, {"EX04000001;"}},
        {"FM mike", [](TzentControl2& u) { u.TrackBar15->setPosition(2); }, {"EX04100002;"}},
        {"sub-tone", [](TzentControl2& u) { u.RadioGroup18->setItemIndex(1); }, {"EX04200001;"}},
        {"repeater offset", [](TzentControl2& u) { u.CheckBox6->setChecked(true); }, {"EX04300001;"}},
        {"brightness", [](TzentControl2& u) { u.RadioGroup22->setItemIndex(4); }, {"EX00000004;"}},
        {"key light, MENU B", [](TzentControl2& u) { u.RadioGroup1->setItemIndex(1); u.RadioGroup25->setItemIndex(1); },
         {"EX10100001;"}},
        {"tuning change", [](TzentControl2& u) { u.RadioGroup24->setItemIndex(1); }, {"EX00200001;"}},
        {"slowdown range", [](TzentControl2& u) { u.RadioGroup33->setItemIndex(4); }, {"EX00800004;"}},
        {"scan resume", [](TzentControl2& u) { u.RadioGroup29->setItemIndex(1); }, {"EX01000001;"}},
        {"visual scan", [](TzentControl2& u) { u.RadioGroup30->setItemIndex(3); }, {"EX01100003;"}},
        {"tone 94.8", [](TzentControl2& u) { u.ComboBox3->setItemIndex(9); u.ComboBox3->OnClick(); },
         {"EX062030010;", "EX062030010;"}},
        {"tone 67.0, MENU to Set B", [](TzentControl2& u) {
             // Choosing Set B first moves the tone to the other menu: the digit after EX becomes
             // 1, giving EX162030001; where the case above gives EX062030010;. The choice itself
             // writes nothing.
             u.RadioGroup21->setItemIndex(1);
             // The command carries the list index plus one: item 0 goes out as 01 here, and item 9
             // in the case above as 10.
             u.ComboBox3->setItemIndex(0);
             u.ComboBox3->OnClick();
         }, {"EX162030001;", "EX162030001;"}},
        {"ID code", [](TzentControl2& u) {
             // The three digits are joined into one value, 1, 2 and 3 giving 123 at the end of the
             // command. Setting the boxes must not send a partly entered code; the button sends
             // the finished one, twice.
             u.SpinEdit1->setValue(1); u.SpinEdit2->setValue(2); u.SpinEdit3->setValue(3); u.Button11->click();
         }, {"EX0610300123;", "EX0610300123;"}},
        {"remote control", [](TzentControl2& u) { u.RadioGroup6->setItemIndex(1); }, {"EX06105001;", "EX06105001;"}},
        {"commander call", [](TzentControl2& u) { u.Edit3->setText("qq1abc"); u.Button12->click(); },
         {"EX0620100QQ1ABC;", "EX0620100QQ1ABC;"}, {20}},
        {"callsign with a command in it", [](TzentControl2& u) { u.Edit4->setText("QQ1;SR2"); u.Button13->click(); }, {}},
        {"AM on and off", [](TzentControl2& u) { u.Button28->click(); u.Button29->click(); }, {"AM1;", "AM0;"}},
        {"tune", [](TzentControl2& u) { u.Button10->click(); }, {"AC000;", "AC011;", "IF;"}},
        {"stop tuning", [](TzentControl2& u) { u.Button3->click(); }, {"AC000;"}},
    });
}

// The same controls use other menu numbers on this radio, and the numbers overlap. EX02300001;
// switches the transverter here but fine power on the TS-2000, so using the wrong table would
// change a different setting instead of failing visibly.
TEST(UtilitiesControls, Ts480UsesItsOwnMenuNumbers) {
    // Besides the numbers, the form differs: the HF delay has sub-item 00 here and 01 on the
    // TS-2000, and AGC is sent once instead of twice.
    runCases(4, {
        {"HF delay", [](TzentControl2& u) { u.RadioGroup10->setItemIndex(1); }, {"EX02800001;"}},
        {"transverter", [](TzentControl2& u) { u.CheckBox10->setChecked(true); }, {"EX02300001;"}},
        {"fine power", [](TzentControl2& u) { u.CheckBox8->setChecked(true); }, {"EX02100001;"}},
        {"AGC once", [](TzentControl2& u) { u.TrackBar9->setPosition(2); }, {"GT002;"}},
        {"inline AT", [](TzentControl2& u) { u.CheckBox11->setChecked(true); }, {"EX02600001;"}},
        {"TX hold", [](TzentControl2& u) { u.CheckBox12->setChecked(true); }, {"EX02500001;"}},
        {"FSK shift", [](TzentControl2& u) { u.TrackBar14->setPosition(1); }, {"EX04100001;"}},
        {"FSK normal", [](TzentControl2& u) { u.CheckBox13->setChecked(true); }, {"EX04200000;"}},
        {"FSK tone", [](TzentControl2& u) { u.RadioGroup17->setItemIndex(1); }, {"EX04300001;"}},
        {"FM mike", [](TzentControl2& u) { u.TrackBar15->setPosition(1); }, {"EX04400001;"}},
        {"tuning rate 1000", [](TzentControl2& u) { u.RadioGroup24->setItemIndex(2); }, {"EX00300002;"}},
        {"round off", [](TzentControl2& u) { u.RadioGroup31->setItemIndex(1); }, {"EX00500001;"}},
        {"scan resume", [](TzentControl2& u) { u.RadioGroup29->setItemIndex(1); }, {"EX01100001;"}},
        // Items the TS-480 does not have write nothing.
        {"144 MHz delay", [](TzentControl2& u) { u.RadioGroup13->setItemIndex(1); }, {}},
        {"external RX antenna", [](TzentControl2& u) { u.CheckBox9->setChecked(true); }, {}},
    });
}

// The window must fit itself to the TS-480 even when there is no saved list to load, so hiding and
// disabling controls may not depend on a successful file read.
TEST(UtilitiesWindow, Ts480AdaptationAlsoWithoutListFiles) {
    Util t(4);
    t.create();
    // Checks the precondition: if the station folder held this file, the rest would no longer show
    // the start without lists.
    ASSERT_FALSE(t.bench.fileExists("ZENTvfo.cfg"));
    EXPECT_EQ(t.u().ListBox1->count(), 0);
    EXPECT_FALSE(t.u().TabSheet2->isEnabled());
    EXPECT_TRUE(t.u().ListBox2->isHidden());
    EXPECT_TRUE(t.u().GroupBox2->isHidden());
    // The limits match the values the TS-480 cases write: AGC position 2 as GT002; and the third
    // tuning rate, index 2, as EX00300002;.
    EXPECT_EQ(t.u().TrackBar9->maximum(), 2);
    EXPECT_EQ(t.u().RadioGroup24->count(), 3);
    // A list file that does not exist yet is normal at a first start, so no dialog may mention
    // one.
    for (const auto& r : t.bench.dialogs.records()) EXPECT_FALSE(r.text.contains("ZENT")) << r.text.toStdString();
}

// The refresh copies values from the main window's grid into the controls. Changing a control
// normally writes to the radio, so the refresh has to hold those writes back while it sets them
// and allow them again afterwards.
TEST(UtilitiesRefresh, ReceiveSettingsFromTheMenuGridWriteNothing) {
    for (int type : {0, 4}) {
        Util t(type);
        t.create();
        const bool ts480 = type == 4;
        t.menuAnswer("TrackBar2", "7");
        t.menuAnswer("RadioGroup10", "2");
        t.menuAnswer("CheckBox8", "2");  // any value but 0 checks
        t.menuAnswer("CheckBox13", "0");  // "Normal" is value 0
        t.menuAnswer("TrackBar14", "3");
        t.menuAnswer("TrackBar15", "1");
        // These four rows are filled for the TS-2000 run only, and the matching expectations below
        // are skipped for the TS-480 in the same way.
        if (!ts480) {
            t.menuAnswer("CheckBox7", "1");
            t.menuAnswer("RadioGroup12", "2");
            t.menuAnswer("CheckBox6", "1");
            t.menuAnswer("RadioGroup16", "1");
        }
        t.u().Button23->click();
        // Without the hold, moving TrackBar2 to 7 would send EX01200007; and the radio would be
        // told what it had just reported.
        EXPECT_TRUE(t.bench.sent().empty()) << type;
        EXPECT_EQ(t.u().TrackBar2->position(), 7) << type;
        EXPECT_EQ(t.u().Label2->caption(), "7") << type;
        EXPECT_EQ(t.u().RadioGroup10->itemIndex(), 2) << type;
        EXPECT_TRUE(t.u().CheckBox8->checked()) << type;
        EXPECT_TRUE(t.u().CheckBox13->checked()) << type;
        EXPECT_EQ(t.u().TrackBar14->position(), 3) << type;
        EXPECT_EQ(t.u().TrackBar15->position(), 1) << type;
        if (!ts480) {
            EXPECT_TRUE(t.u().CheckBox7->checked());
            EXPECT_EQ(t.u().RadioGroup12->itemIndex(), 2);
            EXPECT_TRUE(t.u().CheckBox6->checked());
            EXPECT_EQ(t.u().RadioGroup16->itemIndex(), 1);
        }
        // Controls without an answer keep their value; the operator's next
        // change is written as ever.
        EXPECT_FALSE(t.u().CheckBox12->checked()) << type;
        // This shows the hold is lifted after the refresh: an ordinary move to 3 must send exactly
        // one command again.
        t.u().TrackBar2->setPosition(3);
        EXPECT_EQ(t.bench.sent(), Transcript{"EX01200003;"}) << type;
    }
}

// The refresh works through the controls in its own order and stops at the first value that is no
// number. Controls before that point keep their new values, those after it stay as they were, and
// a message tells the operator.
TEST(UtilitiesRefresh, ABadMenuValueStopsThereAndIsSaid) {
    Util t;
    t.create();
    t.menuAnswer("CheckBox7", "1");
    // This row is the bad one. CheckBox7 is handled before it and TrackBar2 after it, which is why
    // one changes and the other stays at 0.
    t.menuAnswer("RadioGroup12", "x");
    t.menuAnswer("TrackBar2", "7");
    t.u().Button23->click();
    EXPECT_TRUE(t.u().CheckBox7->checked());
    EXPECT_EQ(t.u().TrackBar2->position(), 0) << "the refresh stopped at the bad row";
    ASSERT_FALSE(t.bench.dialogs.records().empty());
    EXPECT_TRUE(t.bench.dialogs.records().back().text.contains("no number"));
    EXPECT_TRUE(t.bench.sent().empty());
}

TEST(UtilitiesRefresh, EnvironmentAndSkyCommandFollowTheGrid) {
    Util t;
    t.create();
    // The refresh takes its menu choice from this selector in the main window: index 1 here must
    // show up as index 1 in RadioGroup1 below. start() follows so that anything this change writes
    // is not counted.
    t.m().RadioGroup14->setItemIndex(1);
    t.start();
    t.menuAnswer("RadioGroup22", "3");
    t.menuAnswer("RadioGroup24", "1");
    t.menuAnswer("RadioGroup33", "4");
    t.u().Button16->click();
    EXPECT_EQ(t.u().RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(t.u().RadioGroup22->itemIndex(), 3);
    EXPECT_EQ(t.u().RadioGroup24->itemIndex(), 1);
    EXPECT_EQ(t.u().RadioGroup33->itemIndex(), 4);
    EXPECT_TRUE(t.bench.sent().empty());

    t.menuAnswer("RadioGroup2", "1");
    t.menuAnswer("RadioGroup20", "2");
    // One row holds the whole ID code, and the refresh splits it over the three spin boxes, so
    // SpinEdit2 must show the middle digit, 2.
    t.menuAnswer("IdCode", "123");
    // The radio's tone number counts from 1, so 10 selects list index 9, which is 94.8, the
    // reverse of what the tone control writes.
    t.menuAnswer("ComboBox3", "10");
    // The call is in the answer column and padded with blanks, while the value column holds just
    // 0. The expected text without blanks shows that the call is read from column 3 and trimmed.
    t.menuAnswer("Edit4", "0", "QQ2XYZ   ");
    // "MENU to Set" on B: the SKY COMMAND refresh does nothing.
    t.u().Button15->click();
    // Index -1 means no button is chosen: the group is still as it was at start.
    EXPECT_EQ(t.u().RadioGroup2->itemIndex(), -1);
    t.u().RadioGroup21->setItemIndex(0);
    t.u().Button15->click();
    EXPECT_EQ(t.u().RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(t.u().RadioGroup20->itemIndex(), 2);
    EXPECT_EQ(t.u().SpinEdit2->value(), 2);
    EXPECT_EQ(t.u().ComboBox3->text(), "94.8");
    EXPECT_EQ(t.u().Edit4->text(), "QQ2XYZ");
    EXPECT_TRUE(t.bench.sent().empty());
    // RadioGroup2 asks a question when the operator changes it, so the refresh must hold back the
    // dialogs as well as the writes.
    EXPECT_TRUE(t.bench.dialogs.records().empty()) << "no question for values the radio reported";
}

// These settings ask before they write. The answer has to be queued before the control is touched,
// because the dialog is answered while the setter or click is still running.
TEST(UtilitiesSkyCommand, QuestionsComeFirst) {
    Util t;
    t.create();
    t.bench.dialogs.answerNext(DialogButton::Yes);
    // Even a Yes sends nothing for index 2, unlike index 0 further down, where a Yes sends the
    // command.
    t.u().RadioGroup2->setItemIndex(2);  // CROSS: asked, nothing sent
    EXPECT_TRUE(t.bench.sent().empty());
    ASSERT_EQ(t.bench.dialogs.records().size(), 1u);
    EXPECT_TRUE(t.bench.dialogs.records()[0].text.contains("Reeater Mode Select"));
    t.bench.dialogs.answerNext(DialogButton::No);
    t.u().RadioGroup2->setItemIndex(1);
    EXPECT_TRUE(t.bench.sent().empty());
    t.bench.dialogs.answerNext(DialogButton::Yes);
    t.u().RadioGroup2->setItemIndex(0);
    EXPECT_EQ(t.bench.sent(), Transcript{"EX06101000;"});
    t.bench.dialogs.answerNext(DialogButton::Yes);
    t.u().RadioGroup20->setItemIndex(3);
    // No mark was set in between, so the first command is still in the transcript. RadioGroup20
    // adds its own command twice, while RadioGroup2 sent its command once.
    EXPECT_EQ(t.bench.sent(), (Transcript{"EX06101000;", "EX06205003;", "EX06205003;"}));

    t.bench.mark();
    // The first button is refused and leaves no trace; the second is confirmed and sends SR1;. The
    // simulated radio's own counter then shows that one reset of that kind arrived.
    t.bench.dialogs.answerNext(DialogButton::No);
    t.u().Button22->click();
    t.bench.dialogs.answerNext(DialogButton::Yes);
    t.u().Button19->click();
    EXPECT_EQ(t.bench.sent(), Transcript{"SR1;"});
    EXPECT_EQ(t.bench.radio.state().resets[1], 1);
}

// A burst silences the radio's automatic reports with AI0;, hands the serial port to the TNC with
// TC 0;, sends each TNC line twice, and takes the port back with TC 1;. The way the program was
// following the radio before must then be in force again.
TEST(UtilitiesTnc, BurstsHandThePortBackAndRestorePolling) {
    struct Case {
        bool autoInfo;
        bool reset;
        Transcript sent;
        std::vector<int> pauses;
    };
        // The first two cases differ only at the end: AI2; is sent only if automatic information
        // was on before. AI0; goes out in both. The pauses are compared in order too, and the
        // reset burst has its own series.
        const Case cases[] = {
        {true, false,
         {"AI0;", "TC 0;", "TC 0;", "MYCALL QQ1ABC\n\r", "MYCALL QQ1ABC\n\r", "MONITOR ON\n\r", "MONITOR ON\n\r",
          "UNPROTO SC2\n\r", "UNPROTO SC2\n\r", "TC 1;", "TC 1;", "AI2;"},
         {1000, 100, 100, 100, 30, 30, 30}},
        {false, false,
         {"AI0;", "TC 0;", "TC 0;", "MYCALL QQ1ABC\n\r", "MYCALL QQ1ABC\n\r", "MONITOR ON\n\r", "MONITOR ON\n\r",
          "UNPROTO SC2\n\r", "UNPROTO SC2\n\r", "TC 1;", "TC 1;"},
         {1000, 100, 100, 100, 30, 30, 30}},
        {true, true, {"AI0;", "TC 0;", "TC 0;", "RESET\n\r", "RESET\n\r", "TC 1;", "TC 1;", "AI2;"},
         {20, 1000, 100, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        Util t;
        t.create();
        // The program follows the radio either by automatic information or by the polling timer,
        // so the two are set as opposites here.
        t.m().state.AutoInfoOn = c.autoInfo;
        t.m().Timer1->setEnabled(!c.autoInfo);
        t.u().Edit4->setText("qq1abc");
        t.start();
        t.bench.dialogs.answerNext(DialogButton::Yes);
        (c.reset ? t.u().Button17 : t.u().Button18)->click();
        EXPECT_EQ(t.bench.sent(), c.sent) << c.autoInfo << c.reset;
        EXPECT_EQ(t.bench.clock.pauses(), c.pauses) << c.autoInfo << c.reset;
        // The timer must return to its earlier state, not simply be switched on: with automatic
        // information on it was off and has to stay off.
        EXPECT_EQ(t.m().Timer1->enabled(), !c.autoInfo);
        EXPECT_FALSE(t.bench.radio.state().tnc) << "the radio has its port back";
        // The second "TC 0;" already reaches the TNC.
        EXPECT_EQ(t.bench.radio.tncReceived(), c.reset ? std::string("TC 0;RESET\n\rRESET\n\r")
                                                       : std::string("TC 0;MYCALL QQ1ABC\n\rMYCALL QQ1ABC\n\r"
                                                                     "MONITOR ON\n\rMONITOR ON\n\r"
                                                                     "UNPROTO SC2\n\rUNPROTO SC2\n\r"));
    }
}

TEST(UtilitiesTnc, CutShortOrRefusedBurstsLeavePollingAsBefore) {
    // The cable goes in the middle of the burst: the rest is abandoned, the
    // polling timer comes back.
    Util t;
    t.create();
    t.m().state.AutoInfoOn = false;
    t.m().Timer1->setEnabled(true);
    t.u().Edit4->setText("QQ1ABC");
    t.start();
    // The handler already installed is kept and called first, so whatever it does with written
    // bytes goes on while this test adds its own reaction.
    auto before = t.m().ComPort1->onWritten;
    t.m().ComPort1->onWritten = [&](const QByteArray& bytes) {
        if (before) before(bytes);
        // The device goes at the first MYCALL line. The repeat, the other TNC lines and TC 1; are
        // therefore missing from the expected transcript, yet the polling timer must still be
        // running afterwards.
        if (bytes.startsWith("MYCALL")) t.bench.cat->loseDevice("unplugged");
    };
    t.bench.dialogs.answerNext(DialogButton::Yes);
    t.u().Button18->click();
    EXPECT_EQ(t.bench.sent(), (Transcript{"AI0;", "TC 0;", "TC 0;", "MYCALL QQ1ABC\n\r"}));
    EXPECT_TRUE(t.m().Timer1->enabled());

    // A bad callsign or No: nothing leaves, polling untouched.
    for (const char* call : {"QQ1ABC", "QQ1;SR2"}) {
        Util n;
        n.create();
        n.m().state.AutoInfoOn = false;
        n.m().Timer1->setEnabled(true);
        n.u().Edit4->setText(call);
        n.start();
        n.bench.dialogs.answerNext(DialogButton::No);
        n.u().Button18->click();
        EXPECT_TRUE(n.bench.sent().empty()) << call;
        EXPECT_TRUE(n.m().Timer1->enabled()) << call;
    }
}

// The table is filled from the answers as they arrive. Each answer must land in the row of the
// channel it names, not in the row of the channel last asked for.
TEST(UtilitiesAutoMode, ReadOutFillsRowsByBandAndChannelAlsoWhenLate) {
    // Each timer tick is followed by 20 ms, so at 70 ms latency several more channels have been
    // requested before the first answer is back. At 0 the answers keep step with the requests.
    for (int latency : {0, 70}) {
        Util t;
        t.create();
        t.bench.radio.state().autoMode[5] = {14'200'000, 2};
        t.bench.radio.state().autoMode[28] = {7'040'000, 6};
        t.bench.radio.faults().latencyMs = latency;
        t.u().RadioGroup34->setItemIndex(0);
        EXPECT_EQ(t.u().GroupBox8->title(), "HF Auto Mode Parameters");
        ASSERT_TRUE(t.u().Timer1->enabled());
        // Ticks are given by hand. Each one requests one channel, and the timer switches itself
        // off after the last, which ends this loop.
        while (t.u().Timer1->enabled()) {
            t.u().Timer1->trigger();
            t.bench.settle(20);
        }
        // The last requests are still unanswered at 70 ms latency when the timer stops, so the
        // rows are checked only after a further wait.
        t.bench.settle(200);
        const Transcript sent = t.bench.sent();
        ASSERT_EQ(sent.size(), 29u) << latency;
        EXPECT_EQ(sent.front(), "AS000;");
        EXPECT_EQ(sent.back(), "AS028;");
        zent::StringGrid* g = t.u().StringGrid1;
        // One heading row plus 29 channels, 00 to 28, makes 30. Channel n is therefore in row n +
        // 1: channel 5, set above to 14.2 MHz and mode 2, appears in row 6 as USB.
        EXPECT_EQ(g->rowCount(), 30);
        EXPECT_EQ(g->rowTexts(1), (QStringList{"0", "00", "9.5", "LSB"})) << latency;
        EXPECT_EQ(g->rowTexts(6), (QStringList{"0", "05", "14.2", "USB"})) << latency;
        EXPECT_EQ(g->rowTexts(29), (QStringList{"0", "28", "7.04", "FSK"})) << latency;
    }

    // The other band choice puts 1 in the first digit and has nine channels, 00 to 08, so the grid
    // shrinks to 10 rows with the heading.
    Util v;
    v.create();
    v.u().RadioGroup34->setItemIndex(1);
    while (v.u().Timer1->enabled()) v.u().Timer1->trigger();
    EXPECT_EQ(v.bench.sent().front(), "AS100;");
    EXPECT_EQ(v.bench.sent().back(), "AS108;");
    EXPECT_EQ(v.u().StringGrid1->rowCount(), 10);
}

// Writes two rows to the simulated radio, then reads the table back, so the command built from a
// row and the row built from an answer must agree.
TEST(UtilitiesAutoMode, WrittenRowReadsBackTheSame) {
    Util t;
    t.create();
    zent::StringGrid* g = t.u().StringGrid1;
    // The grid needs its rows before any read-out has filled it, and CheckBox5 must be checked, or
    // a double-click is refused.
    g->setRowCount(30);
    t.u().CheckBox5->setChecked(true);
    g->setRowTexts(6, {"0", "05", "14.2", "USB"});
    g->setRowTexts(7, {"0", "06", "21.1", "FSK"});
    for (int row : {6, 7}) {
        g->moveTo(1, row);
        t.u().StringGrid1DblClick();
    }
    // The command is AS, the band digit, two channel digits, the frequency in hertz with 11 digits
    // and the mode digit. Row 6 gives 0, 05, 00014200000 and 2 for USB; FSK in row 7 gives 6.
    EXPECT_EQ(t.bench.sent(), (Transcript{"AS005000142000002;", "AS006000211000006;"}));
    EXPECT_EQ(t.u().Label16->caption(), "AS006000211000006;");
    EXPECT_EQ(t.u().Label15->caption(), "Channel 06 changed");

    // A mode the answers never show, or a frequency that is no number: nothing sent.
    g->setRowTexts(8, {"0", "07", "7.0", "FSL-R"});
    g->setRowTexts(9, {"0", "08", "seven", "LSB"});
    t.bench.mark();
    for (int row : {8, 9}) {
        g->moveTo(1, row);
        t.u().StringGrid1DblClick();
    }
    EXPECT_TRUE(t.bench.sent().empty());

    // The read-out overwrites the grid with the radio's answers, so the rows compared below come
    // from what the radio stored and not from the text typed in above.
    t.u().RadioGroup34->setItemIndex(0);
    while (t.u().Timer1->enabled()) {
        t.u().Timer1->trigger();
        t.bench.settle(20);
    }
    t.bench.settle(100);
    EXPECT_EQ(g->rowTexts(6), (QStringList{"0", "05", "14.2", "USB"}));
    EXPECT_EQ(g->rowTexts(7), (QStringList{"0", "06", "21.1", "FSK"}));
}

TEST(UtilitiesAutoMode, FactoryDefaultAndAllowModify) {
    Util t;
    t.create();
    // Starts from a short grid and a running read-out, so the button has to resize the table and
    // also stop the timer, whose answers would otherwise overwrite the defaults.
    t.u().StringGrid1->setRowCount(10);
    t.u().Timer1->setEnabled(true);
    // While CheckBox5 is unchecked the button fills the table on screen but sends nothing to the
    // radio.
    t.u().Button32->click();
    EXPECT_TRUE(t.bench.sent().empty());
    EXPECT_EQ(t.u().StringGrid1->rowCount(), 30);
    EXPECT_FALSE(t.u().Timer1->enabled());

    t.u().CheckBox5->setChecked(true);
    t.u().Button32->click();
    const Transcript sent = t.bench.sent();
    // With CheckBox5 checked the same button also writes one command for each of the 29 channels.
    // The first reads as band 0, channel 00, 00009500000 Hz and mode 1, which is 9.5 MHz LSB.
    ASSERT_EQ(sent.size(), 29u);
    EXPECT_EQ(sent.front(), "AS000000095000001;");
    EXPECT_EQ(sent.back(), "AS028000095000001;");

    t.bench.mark();
    t.u().CheckBox5->setChecked(false);
    t.u().StringGrid1->moveTo(1, 3);
    t.u().StringGrid1DblClick();
    EXPECT_TRUE(t.bench.sent().empty());
    EXPECT_TRUE(t.bench.dialogs.records().back().text.startsWith("Allow Modify must be checked"));
}

TEST(UtilitiesQuickEntry, WriteButtonsAndLists) {
    Util t;
    t.create();
    TzentControl2& u = t.u();
    u.Edit1->setText("14.195");
    u.Button6->click();
    // Index 1 here sends the frequency with FB; index 0, used in the list tests below, sends it
    // with FA. start() drops what the click before it wrote.
    t.m().RadioGroup8->setItemIndex(1);
    t.start();
    // A value in MHz without a leading zero is accepted: .475 becomes 475000 Hz, padded to 11
    // digits.
    u.Edit1->setText(".475");
    u.Button6->click();
    // The comma and the added command make this no frequency. It is refused with a message and
    // adds nothing between the two commands expected below.
    u.Edit1->setText("14,195;SR2");
    u.Button6->click();
    u.Edit2->setText("144.093");
    u.Button7->click();
    EXPECT_EQ(t.bench.sent(), (Transcript{"FB00000475000;", "FC00144093000;"}));
    EXPECT_TRUE(t.bench.dialogs.records().back().text.contains("not a frequency"));

    // With the packet-cluster tuning on, the sub receiver is left alone.
    t.bench.mark();
    // The button's caption is what the window goes by to tell whether PCT is on, so setting the
    // text is enough to switch the state here.
    t.m().Button36->setCaption("PCT ON");
    u.Button7->click();
    EXPECT_TRUE(t.bench.sent().empty());
    EXPECT_EQ(t.bench.dialogs.records().back().text, "Turn off PCT first please.");
    t.m().Button36->setCaption("PCT OFF");

    // Adding checks the range; save and load keep the entries and the file.
    u.Edit2->setText("28.450");
    u.Button9->click();
    u.Edit2->setText("145.500");
    u.Button9->click();
    EXPECT_EQ(u.ListBox2->items(), QStringList{"145.500"});
    u.Button2->click();
    QFile f(t.bench.station.file("ZENTsub.cfg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    f.close();
    // The saved file ends with an empty line. Loading must leave that line out of the list,
    // otherwise each round of load and save would make the file longer; the second save is
    // compared with the first for this reason.
    EXPECT_EQ(saved, QByteArray("145.500\r\n\r\n"));
    u.Button5->click();
    EXPECT_EQ(u.ListBox2->items(), QStringList{"145.500"});
    u.Button2->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
    f.close();

    t.bench.mark();
    u.ListBox2->setItemIndex(0);
    u.ListBox2DblClick();
    EXPECT_EQ(t.bench.sent(), Transcript{"FC00145500000;"});
}

// A list file can be edited by hand, so each line is checked at loading. Bad lines are left out
// and reported by number, and the good ones around them stay usable.
TEST(UtilitiesQuickEntry, BadListLinesAreNamedAndNeverSent) {
    Util t;
    t.bench.writeFile("ZENTvfo.cfg", {"14.195", "FA;SR2", "", "7.050", QString(40, '1'), "3.5"});
    t.create();
    t.m().RadioGroup8->setItemIndex(0);
    t.start();
    TzentControl2& u = t.u();
    EXPECT_EQ(u.ListBox1->items(), (QStringList{"14.195", "7.050", "3.5"}));
    bool named = false;
    for (const auto& r : t.bench.dialogs.records())
        if (r.text.startsWith("ZENTvfo.cfg") && r.text.contains("line 2") && r.text.contains("line 3") &&
            r.text.contains("line 5"))
            named = true;
    EXPECT_TRUE(named);
    // Sends every entry that was kept. Three commands in file order show that nothing from the
    // dropped lines is left behind an entry.
    for (int i = 0; i < u.ListBox1->count(); ++i) {
        u.ListBox1->setItemIndex(i);
        u.ListBox1DblClick();
    }
    EXPECT_EQ(t.bench.sent(), (Transcript{"FA00014195000;", "FA00007050000;", "FA00003500000;"}));
}

TEST(UtilitiesQuickEntry, LoadingCopiesTheLoadedLinesIntoTheMainWindowsScratchList) {
    Util t;
    t.bench.writeFile("ZENTvfo.cfg", {"14.195", "7.050", ""});
    t.create();
    t.start();
    TzentControl2& u = t.u();
    EXPECT_TRUE(t.m().ListBox7->isHidden());
    // Each load clears the scratch list first: it holds the last list loaded,
    // at start the sub-receiver list, which has no file yet.
    EXPECT_EQ(u.ListBox1->items(), (QStringList{"14.195", "7.050"}));
    EXPECT_TRUE(t.m().ListBox7->items().isEmpty());
    // The empty lines at the end must not reach the scratch list, which gets the loaded entries
    // and not the raw file text.
    t.bench.writeFile("ZENTsub.cfg", {"145.500", "", ""});
    u.Button5->click();
    EXPECT_EQ(t.m().ListBox7->items(), QStringList{"145.500"});
    u.Button4->click();
    EXPECT_EQ(t.m().ListBox7->items(), (QStringList{"14.195", "7.050"}));
    // With the file gone the load finds nothing, but the scratch list must still be cleared, or it
    // would go on showing the list loaded before.
    QFile::remove(t.bench.station.file("ZENTsub.cfg"));
    u.Button5->click();
    EXPECT_TRUE(t.m().ListBox7->items().isEmpty());
}

TEST(UtilitiesMainWindow, TuneMenuItemsAndSubRadioGoThroughTheWindow) {
    Util t;
    t.create();
    // findChild looks for the exact object name and returns null when there is none, so the
    // spelling has to match the window's and is checked before use.
    auto* tune = t.m().findChild<QAction*>("uneAntenna1");
    auto* stop = t.m().findChild<QAction*>("StopTune1");
    ASSERT_TRUE(tune && stop);
    tune->trigger();
    EXPECT_EQ(t.bench.sent(), (Transcript{"AC000;", "AC011;", "IF;"}));
    // The selector in the utilities window follows the menu action, 1 for tuning and 0 for
    // stopped, without adding a command of its own to the transcript.
    EXPECT_EQ(t.u().RadioGroup8->itemIndex(), 1);
    t.bench.mark();
    stop->trigger();
    EXPECT_EQ(t.bench.sent(), Transcript{"AC000;"});
    EXPECT_EQ(t.u().RadioGroup8->itemIndex(), 0);

    // The main window's selector and CheckBox4 mirror each other in both directions. Going back to
    // 0 first makes the later check a real change, and that change sends SB1; twice without the
    // two controls setting each other off endlessly.
    t.m().RadioGroup10->setItemIndex(1);
    EXPECT_TRUE(t.u().CheckBox4->checked());
    t.m().RadioGroup10->setItemIndex(0);
    EXPECT_FALSE(t.u().CheckBox4->checked());
    t.bench.mark();
    t.u().CheckBox4->setChecked(true);
    EXPECT_EQ(t.m().RadioGroup10->itemIndex(), 1);
    EXPECT_EQ(t.bench.sent(), (Transcript{"SB1;", "SB1;"}));
}

TEST(UtilitiesMainWindow, AntennaAnswerIsNotEchoedTwice) {
    Util t;
    t.create();
    // The answer is fed in as if the radio had sent it, and the scheduled work is then run so that
    // it is handled before the checks.
    t.m().ComPort1->packets().feed("AN2;");
    t.bench.clock.runScheduled();
    EXPECT_EQ(t.u().RadioGroup9->itemIndex(), 1);
    // Setting RadioGroup9 to 1 by hand also writes AN2;, so a second copy here would mean the
    // selector had written while following the answer.
    EXPECT_EQ(t.bench.sent(), Transcript{"AN2;"}) << "the answer's own single echo, none from the selector";
}

TEST(UtilitiesSetUp, TwoMetreAndSeventyCentimetre) {
    Util t;
    t.create();
    TzentControl2& u = t.u();
    t.u().MainPage->setActivePage(u.TabSheet2);
    // The page's change handler is called directly so that the page is prepared before use; the
    // power box then shows 010, the value that later ends both transcripts as PC010;.
    u.MainPage->OnChange();
    EXPECT_EQ(u.ComboBox5->text(), "010");
    u.ComboBox2->setItemIndex(8);  // "146.52 "
    t.m().RadioGroup8->setItemIndex(0);
    // Set to 1 beforehand so that the expected 0 after the click shows the button changed it.
    t.m().RadioGroup9->setItemIndex(1);
    t.start();
    u.Button25->click();
    const Transcript two = t.bench.sent();
    std::string all;
    for (const std::string& s : two) all += s;
    EXPECT_EQ(t.m().RadioGroup9->itemIndex(), 0) << all;
    ASSERT_GE(two.size(), 2u) << all;
    // Only the ends are fixed: the frequency, 146.52 MHz as 00146520000 Hz, goes first and the
    // power last. On failure the joined text prints the whole exchange.
    EXPECT_EQ(two.front(), "FA00146520000;") << all;
    EXPECT_EQ(two.back(), "PC010;") << all;
    EXPECT_EQ(t.m().RadioGroup2->itemIndex(), 3);

    t.m().RadioGroup10->setItemIndex(1);
    t.start();
    u.ComboBox4->setItemIndex(21);
    u.Button26->click();
    const Transcript seventy = t.bench.sent();
    // For the sub receiver the frequency goes out with FC and may stand anywhere in the sequence,
    // but the power command must still be last.
    EXPECT_NE(std::find(seventy.begin(), seventy.end(), "FC00446175000;"), seventy.end());
    EXPECT_EQ(seventy.back(), "PC010;");
}

TEST(HintWindows, MissingInstructionsAreSaidOnceAndStartGoesOn) {
    Util t;
    // The file has to go before create(), since the hint window reads it while starting.
    QFile::remove(t.bench.station.file("Instructions.txt"));
    t.create();
    int said = 0;
    // Counts exact matches over the whole start, so a second identical message fails as surely as
    // none.
    for (const auto& r : t.bench.dialogs.records()) said += r.text == "Instructions file is missing." ? 1 : 0;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(t.bench.windows->OperatingHintBox->Memo1->text().isEmpty());
    EXPECT_TRUE(t.bench.windows->OperatingHintBox->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(t.bench.windows->HintBox->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(t.bench.windows->HintBox->Label1->font().pixelSize(), 64);
    // The utilities window must exist as well: the missing text may empty the hint window but not
    // stop the start.
    ASSERT_NE(t.bench.windows->zentControl2, nullptr);
}
