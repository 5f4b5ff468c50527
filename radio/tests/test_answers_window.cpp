// The main window's answer handlers: what each answer shows, which shared
// state it sets, which controls it moves (their own handlers run) and which
// commands it sends. Answers are fed through the port's splitters.
#include "AnswersBench.h"

#include <QAccessible>
#include <QGroupBox>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

// ---- IF ------------------------------------------------------------------------

TEST(IfAnswer, MalformedLengthsOnlyRefreshItem1AndAskForPower) {
    // The first string has one character cut before the terminator and the second has one added.
    // The last two keep their length but carry a non-digit in the frequency ("0001419500X") and in
    // the offset ("+0015?").
    for (const std::string& bad : {IfTs2000().substr(0, 36) + ";", IfTs2000().substr(0, 37) + "0;",
                                   IfTs2000("0001419500X"), IfTs2000("00014195000", "+0015?")}) {
        SCOPED_TRACE(bad);
        AnswersBench b;
        // A caption different from the answer's 14.195 MHz shows which source item 1 uses. A
        // rejected answer republishes the 7.07400 already displayed and takes nothing from its own
        // text.
        b.m.Label11->setCaption("7.07400");
        const QString panel6 = b.m.StatusBar1->panelText(6);
        // mark() starts the transcript afresh, so sent() lists only the commands caused by what
        // follows. Set up controls before it, because their handlers may send commands too.
        b.mark();
        b.feed(bad);
        // The power request does not depend on the answer being valid, so even a rejected IF is
        // followed by "PC;".
        EXPECT_EQ(b.sent(), Transcript{"PC;"});
        EXPECT_EQ(b.item1, QStringList{"7.07400"});
        EXPECT_EQ(b.m.answerControl<zent::Edit>("Edit13")->text(), "7.07400");
        EXPECT_EQ(b.m.Label11->caption(), "7.07400");
        EXPECT_EQ(b.m.StatusBar1->panelText(6), panel6);
        // Index -1 means that no mode has been selected yet. The rejected answer must not move the
        // selector, because moving it would run its handler and send an "MD" command to the radio.
        EXPECT_EQ(b.m.RadioGroup2->itemIndex(), -1);
        EXPECT_EQ(b.modeClicks, 0);
        EXPECT_TRUE(b.m.sButton1->isEnabled());
    }
}

// With RIT on, the display is the IF frequency plus the offset: 14195000 + 150 = 14195150 Hz,
// shown as 14.19515. The VFO is first set to 14.20000 so that the two possible sources cannot be
// confused.
TEST(IfAnswer, RitOnShowsFrequencyPlusOffset) {
    AnswersBench b;
    b.feed("FA00014200000;");
    b.mark();
    // After the frequency and offset, the arguments are RIT, XIT, transmit flag, mode digit and
    // function digit. Here that means RIT on, XIT off, receiving, mode 2 (USB) and function 0 (VFO
    // A).
    b.feed(IfTs2000("00014195000", "+00150", '1', '0', '0', '2', '0'));
    EXPECT_EQ(b.m.Label11->caption(), "14.19515");
    // A screen reader reads the display as the frequency it shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(b.m.Label11)->text(QAccessible::Name), "14.19515");
    EXPECT_EQ(b.m.Label59->caption(), "14.19515");
    // The offset is shown in kHz with two leading digits, so +00150 Hz becomes "00.150".
    EXPECT_EQ(b.m.Label44->caption(), "00.150");
    EXPECT_EQ(b.m.answerControl<zent::Button>("Button107")->caption(), "RIT On");
    EXPECT_EQ(b.m.answerControl<zent::Button>("Button108")->caption(), "XIT Off");
    EXPECT_EQ(b.m.StatusBar1->panelText(3), "RX");
    EXPECT_EQ(b.m.RadioGroup8->itemIndex(), 0);
    EXPECT_EQ(b.m.RadioGroup2->itemIndex(), 0);
    EXPECT_EQ(b.m.state.CurrentModeText, "USB");
    EXPECT_EQ(b.m.IfModeDigit, "2");
    // The status panel shows the plain IF frequency, without the RIT offset that Label11 includes.
    // The 2200 Hz is the pass band between the starting cuts, 2600 - 400.
    EXPECT_EQ(b.m.StatusBar1->panelText(6), "RX   USB        MENU A    VFO A   14.19500 MHz   2200 Hz");
    // The MODE selector's own handler sends the mode; the answer asks for power.
    EXPECT_EQ(b.sent(), (Transcript{"MD2;", "PC;"}));
    // Each selector starts without this selection, so one answer moves it once and its handler
    // runs once. A second click would mean that the answer set the control twice.
    EXPECT_EQ(b.receiverClicks, 1);
    EXPECT_EQ(b.modeClicks, 1);
}

TEST(IfAnswer, RitOffShowsTheVfoDisplayNotTheIfFrequency) {
    AnswersBench b;
    b.feed("FA00014200000;");
    // XIT is on but RIT is off, so the +150 offset is not added. Function 0 selects VFO A, and the
    // display returns to the 14.20000 from the FA answer even though this answer carries 14.19500.
    b.feed(IfTs2000("00014195000", "+00150", '0', '1', '0', '2', '0'));
    EXPECT_EQ(b.m.Label11->caption(), "14.20000");
    EXPECT_EQ(b.m.answerControl<zent::Button>("Button107")->caption(), "RIT Off");
    EXPECT_EQ(b.m.answerControl<zent::Button>("Button108")->caption(), "XIT On");
}

TEST(IfAnswer, EveryModeDigitOnTheWindow) {
    struct Case { char digit; int item; const char* text; const char* word; };
    // Digits 7, 8 and 0 have no mode. They leave the selector and CurrentModeText at the earlier
    // FM, while the status panel shows a blank word. Digit 9 changes the text to FSK but does not
    // move the selector from item 3.
    const Case cases[] = {{'1', 1, "LSB", "LSB"}, {'2', 0, "USB", "USB"}, {'3', 2, "CW", "CW"},
                          {'4', 3, "FM", "FM"},   {'5', 4, "AM", "AM"},   {'6', 5, "FSK", "FSK"},
                          {'9', 3, "FSK", "FSK"}, {'7', 3, "FM", ""},     {'8', 3, "FM", ""},
                          {'0', 3, "FM", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        AnswersBench b;
        // Starting from FM gives the selector a known position, which tells a digit that leaves it
        // alone from one that moves it.
        b.feed(IfTs2000("00014195000", "+00000", '0', '0', '0', '4'));  // FM first
        b.feed(IfTs2000("00014195000", "+00000", '0', '0', '0', c.digit));
        EXPECT_EQ(b.m.RadioGroup2->itemIndex(), c.item);
        EXPECT_EQ(b.m.state.CurrentModeText, c.text);
        // The raw digit is stored even when it names no mode, so IfModeDigit can disagree with the
        // selector and with CurrentModeText.
        EXPECT_EQ(b.m.IfModeDigit, QString(QChar(c.digit)));
        EXPECT_TRUE(b.m.StatusBar1->panelText(6).startsWith(QString("RX   ") + c.word + "    "))
            << b.m.StatusBar1->panelText(6).toStdString();
    }
}

TEST(IfAnswer, FunctionWithControlRadioAndSubRadio) {
    struct Case {
        char fn; int control; int sub; bool capture; bool ts480;
        int receiver; const char* word; const char* label11; const char* callCaption;
    };
    // Receiver -1 means the selector stays unset, and 1.00000 or "-" means that caption was not
    // written. "VFO C" needs both the control and the sub selector at 1: control 1 with sub 0
    // still gives "VFO A", and control 0 with sub 1 gives "VFO B".
    const Case cases[] = {
        {'0', 0, 0, false, false, 0, "VFO A", "14.20000", "CALL"},
        {'1', 0, 0, false, false, 1, "VFO B", "7.07400", "CALL"},
        {'2', 0, 0, false, false, 2, "Int. Memory", "14.19500", "CALL"},
        {'2', 0, 0, true, false, -1, "", "14.19500", "-"},
        {'3', 0, 0, false, false, -1, "", "1.00000", "call"},
        {'0', 1, 1, false, false, 0, "VFO C", "1.00000", "CALL"},
        {'0', 1, 0, false, false, 0, "VFO A", "1.00000", "CALL"},
        {'3', 1, 1, false, false, -1, "VFO C", "14.19515", "call"},
        {'3', 1, 1, false, true, -1, "VFO C", "1.00000", "call"},
        {'1', 0, 1, false, true, 1, "VFO B", "7.07400", "CALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fn << " control " << c.control << " sub " << c.sub << " capture "
                                          << c.capture << " ts480 " << c.ts480);
        AnswersBench b(c.ts480 ? Model::TS480 : Model::TS2000);
        b.feed("FA00014200000;");
        b.feed("FB00007074000;");
        // The selectors are set after the FA and FB answers, so those two always arrive under the
        // same conditions and each row's settings affect only the IF answer.
        b.m.RadioGroup9->setItemIndex(c.control);
        b.m.RadioGroup10->setItemIndex(c.sub);
        b.m.state.CaptureActive = c.capture;
        // This placeholder is written after the frequency answers, which could otherwise overwrite
        // it. It then survives only if the IF handler leaves the display alone.
        b.m.Label11->setCaption("1.00000");
        b.m.Button144->setCaption("-");
        // The TS-480 form has a four-digit offset and the TS-2000 form a five-digit one, both
        // meaning +150 Hz. RIT is off in each row, yet function 3 with control and sub at 1 on the
        // TS-2000 still shows the sum, 14.19515.
        b.feed(c.ts480 ? IfTs480("00014195000", "+0150", '0', '0', '0', '2', c.fn)
                       : IfTs2000("00014195000", "+00150", '0', '0', '0', '2', c.fn));
        EXPECT_EQ(b.m.RadioGroup8->itemIndex(), c.receiver);
        EXPECT_EQ(b.m.Label11->caption(), c.label11);
        EXPECT_EQ(b.m.Button144->caption(), c.callCaption);
        EXPECT_TRUE(b.m.StatusBar1->panelText(6).contains(QString("MENU A    ") + c.word + "   14.19500"))
            << b.m.StatusBar1->panelText(6).toStdString();
    }
}

// The sign of the offset is carried through: 7074000 - 150 = 7073850 Hz, shown as 7.07385, and
// Label44 keeps the minus as "-00.150". The second answer clears the transmit flag to check that
// the meters switch back.
TEST(IfAnswer, Ts480OffsetAndTransmitIndication) {
    AnswersBench b(Model::TS480);
    b.feed(IfTs480("00007074000", "-0150", '1', '0', '1', '3', '0'));
    EXPECT_EQ(b.m.Label44->caption(), "-00.150");
    EXPECT_EQ(b.m.Label11->caption(), "7.07385");
    EXPECT_EQ(b.m.StatusBar1->panelText(3), "TX");
    // isVisibleTo() asks whether the control would show if the window did, so these checks do not
    // need the window on the screen. While transmitting, the S-meter text gives way to the
    // transmit meter and its caption.
    EXPECT_FALSE(b.m.Label62->isVisibleTo(&b.m));
    EXPECT_TRUE(b.m.ProgressBar3->isVisibleTo(&b.m));
    EXPECT_TRUE(b.m.Label79->isVisibleTo(&b.m));
    EXPECT_TRUE(b.m.StatusBar1->panelText(6).startsWith("TX   CW"));
    b.feed(IfTs480("00007074000", "+1500", '1', '0', '0', '3', '0'));
    EXPECT_EQ(b.m.Label44->caption(), "01.500");
    EXPECT_EQ(b.m.StatusBar1->panelText(3), "RX");
    EXPECT_TRUE(b.m.Label62->isVisibleTo(&b.m));
    EXPECT_FALSE(b.m.ProgressBar3->isVisibleTo(&b.m));
}

// The antenna text is kept between answers. A 144 MHz frequency sets it, a later 14 MHz frequency
// does not clear it, and only an AN answer or the external antenna box replaces it here.
TEST(IfAnswer, VhfAntennaStaysUntilAnAntennaAnswer) {
    AnswersBench b;
    b.feed(IfTs2000("00144390000", "+00000", '0', '0', '0', '4', '2'));
    EXPECT_EQ(b.m.AntennaText, "VHF/UHF Antenna");
    b.feed(IfTs2000("00014195000", "+00000", '0', '0', '0', '2', '2'));
    EXPECT_EQ(b.m.AntennaText, "VHF/UHF Antenna");
    EXPECT_TRUE(b.m.StatusBar1->panelText(6).contains("VHF/UHF Antenna    MENU A"));
    b.feed("AN2;");
    EXPECT_EQ(b.m.AntennaText, "Antenna 2");
    // This box lives in another window and is read while an IF answer is handled, so the text
    // changes at the next IF and not at the click. RadioGroup14 below likewise supplies the menu
    // letter.
    b.windows().zentControl2->CheckBox9->setChecked(true);
    b.feed(IfTs2000("00014195000", "+00000", '0', '0', '0', '2', '2'));
    EXPECT_EQ(b.m.AntennaText, " External RX Ant in use");
    b.m.RadioGroup14->setItemIndex(1);
    b.feed(IfTs2000("00014195000", "+00000", '0', '0', '0', '2', '2'));
    EXPECT_TRUE(b.m.StatusBar1->panelText(6).contains("MENU B"));
}

// Item 1 must be published after the display is updated. If the order were reversed, the list
// would lag by one answer and begin with the old 14.19500 in place of 7.07400.
TEST(IfAnswer, Item1CarriesTheFrequencyTheAnswerBrought) {
    AnswersBench b;
    b.m.Label11->setCaption("14.19500");
    b.feed(IfTs2000("00007074000", "+00000", '0', '0', '0', '2', '2'));
    b.feed(IfTs2000("00003573000", "+00000", '0', '0', '0', '2', '2'));
    EXPECT_EQ(b.item1, (QStringList{"7.07400", "3.57300"}));
    EXPECT_EQ(b.m.Item1Text, "3.57300");
    EXPECT_EQ(b.m.Label11->caption(), "3.57300");
}

// ---- FA, FB, FC, MD, MC, OF ------------------------------------------------------

TEST(FrequencyAnswers, EachVfoKeepsItsOwnDigits) {
    AnswersBench b;
    // RadioGroup8 chooses which VFO feeds the main display and the frequency box. At 0, an FA
    // answer reaches them and an FB answer updates only VFO B's own fields.
    b.m.RadioGroup8->setItemIndex(0);
    b.feed("FA00014250000;");
    EXPECT_EQ(b.m.answerControl<zent::Label>("Label1")->caption(), "14.25000");
    EXPECT_EQ(b.m.Label11->caption(), "14.25000");
    EXPECT_EQ(b.m.Label55->caption(), "00014250000");
    EXPECT_EQ(b.freqSpin->text(), "00014250000");
    b.feed("FB00007074000;");
    EXPECT_EQ(b.m.Label13->caption(), "7.07400");
    EXPECT_EQ(b.m.Label56->caption(), "00007074000");
    EXPECT_EQ(b.m.Label11->caption(), "14.25000") << "VFO A receives";
    EXPECT_EQ(b.freqSpin->text(), "00014250000");
    // FC and MC follow directly after valid FA and FB answers, so digits filed in the wrong place
    // would show up as a changed Label55, Label56, VfoADigits or VfoBDigits.
    b.feed("FC00144390000;");
    b.feed("MC005;");
    // Neither the sub receiver nor the memory channel lands in a VFO field.
    EXPECT_EQ(b.m.Label55->caption(), "00014250000");
    EXPECT_EQ(b.m.Label56->caption(), "00007074000");
    EXPECT_EQ(b.m.VfoADigits, "00014250000");
    EXPECT_EQ(b.m.VfoBDigits, "00007074000");
    EXPECT_EQ(b.m.VfoCDigits, "00144390000");
    EXPECT_EQ(b.m.LastMcText, "005");
    EXPECT_EQ(b.m.Label36->caption(), "144.39000");
    EXPECT_EQ(b.m.state.SubRadioFreqText, "144.39000");
    EXPECT_EQ(b.m.Label11->caption(), "14.25000") << "the control radio is Main";
    // The FB answer is sent again after the selector moves, because the check is about how an
    // answer is routed and not about what the selector's own handler displays.
    b.m.RadioGroup8->setItemIndex(1);
    b.feed("FB00007074000;");
    EXPECT_EQ(b.m.Label11->caption(), "7.07400");
    EXPECT_EQ(b.freqSpin->text(), "00007074000");
}

// The same kind of answer is fed twice with only RadioGroup9 changed in between. The second uses
// another frequency, so a display of 432.10000 can only come from the second FC.
TEST(FrequencyAnswers, SubReceiverShowsOnlyWhileItIsTheControlRadio) {
    AnswersBench b;
    b.m.Label11->setCaption("14.19500");
    b.feed("FC00144390000;");
    EXPECT_EQ(b.m.Label11->caption(), "14.19500");
    b.m.RadioGroup9->setItemIndex(1);
    b.feed("FC00432100000;");
    EXPECT_EQ(b.m.Label11->caption(), "432.10000");
    EXPECT_EQ(b.m.Label59->caption(), "432.10000");
}

TEST(FrequencyAnswers, MalformedFrequencyAnswersChangeNothing) {
    AnswersBench b;
    b.m.RadioGroup8->setItemIndex(0);
    b.feed("FA00014250000;");
    // A frequency needs exactly eleven digits. The list has ten, twelve and none, and the right
    // length with a letter at the end, so both the length and the characters have to be checked.
    for (const char* bad : {"FA0001425000;", "FA000142500001;", "FA0001425000X;", "FB0000707400;", "FC;", "FA;",
                            "FB0000707400A;"})
        b.feed(bad);
    EXPECT_EQ(b.m.answerControl<zent::Label>("Label1")->caption(), "14.25000");
    EXPECT_EQ(b.m.Label11->caption(), "14.25000");
    EXPECT_EQ(b.m.Label55->caption(), "00014250000");
    // VFO B and VFO C never received a valid answer, so their fields must still be empty. A
    // handler that stored the digits before checking them would leave text here.
    EXPECT_EQ(b.m.Label56->caption(), "");
    EXPECT_EQ(b.m.Label13->caption(), "");
    EXPECT_EQ(b.m.VfoBDigits, "");
    EXPECT_EQ(b.m.VfoCDigits, "");
}

TEST(FrequencyAnswers, SlideRuleFollowsTheBandOrHides) {
    struct Case { const char* fa; int band; bool shown; };
    // The edges are not treated alike: 1.800 MHz itself is outside the lowest band and 1.801 is
    // inside, while 14.350 is still inside and 14.351 is out. Band -1 only marks the hidden rows
    // and is not compared.
    const Case cases[] = {{"FA00014250000;", 4, true},  {"FA00001800000;", -1, false}, {"FA00001801000;", 0, true},
                          {"FA00014350000;", 4, true},  {"FA00014351000;", -1, false}, {"FA00050100000;", 9, true}};
    AnswersBench b;
    b.m.RadioGroup8->setItemIndex(0);
    auto* rule = b.windows().SlideRuleFm;
    int bandClicks = 0;
    rule->RadioGroup1->OnClick = [&] { ++bandClicks; };
    b.feed("FA00014250000;");
    EXPECT_FALSE(rule->isVisible()) << "the Slide Rule box is unchecked";
    b.m.answerControl<zent::CheckBox>("SCheckbox8")->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fa);
        // Clearing the selection makes each shown row a real change, without which the band
        // handler would not run. The counter is zeroed afterwards in case the clearing itself
        // counts as a click.
        rule->RadioGroup1->setItemIndex(-1);
        bandClicks = 0;
        b.feed(c.fa);
        EXPECT_EQ(rule->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(rule->RadioGroup1->itemIndex(), c.band);
            EXPECT_EQ(bandClicks, 1) << "the dial's own band change runs";
        }
    }
    rule->hide();
}

// Item 2 is built as mode, low cut, high cut and power. MD9 publishes FSK-R and stores its digit
// but has no position on the selector. Unknown digits and wrong lengths leave item 2 empty and
// ModeDigit at its starting "2".
TEST(FrequencyAnswers, ModeAnswerPublishesThenMovesTheSelector) {
    struct Case { const char* md; const char* item2; int item; const char* modeDigit; };
    const Case cases[] = {{"MD1;", "LSB , 400 , 2600 , 100", 1, "1"}, {"MD2;", "USB , 400 , 2600 , 100", 0, "2"},
                          {"MD3;", "CW , 400 , 2600 , 100", 2, "3"},  {"MD4;", "FM , 400 , 2600 , 100", 3, "4"},
                          {"MD5;", "AM , 400 , 2600 , 100", 4, "5"},  {"MD6;", "FSK , 400 , 2600 , 100", 5, "6"},
                          {"MD9;", "FSK-R , 400 , 2600 , 100", -1, "9"}, {"MD7;", "", -1, "2"},
                          {"MD8;", "", -1, "2"},  {"MD;", "", -1, "2"}, {"MD22;", "", -1, "2"}, {"MDx;", "", -1, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.md);
        AnswersBench b;
        // The power part of item 2 is read from this label, so it has to be filled before the
        // answer arrives.
        b.m.Label50->setCaption("100");
        QString item2AtClick;
        // The replacement handler copies item 2 at the moment of the click. This checks the order
        // of the two steps, which the final values alone could not show.
        b.m.RadioGroup2->OnClick = [&] { item2AtClick = b.m.item2(); };
        b.feed(c.md);
        EXPECT_EQ(b.m.item2(), c.item2);
        EXPECT_EQ(b.m.RadioGroup2->itemIndex(), c.item);
        EXPECT_EQ(b.m.state.ModeDigit, c.modeDigit);
        if (c.item >= 0) {
            EXPECT_EQ(item2AtClick, c.item2) << "item 2 is published before the selector moves";
        }
    }
}

// One answer is kept in three forms: "005" as received, 5 in the channel box and "05" as the
// two-digit text. It is followed by "IF;", since the channel number alone says nothing about
// frequency or mode.
TEST(FrequencyAnswers, MemoryChannelMovesTheChannelBoxAndAsksForTheState) {
    AnswersBench b;
    int channelChanges = 0;
    b.m.SpinEdit8->OnChange = [&] { ++channelChanges; };
    b.mark();
    b.feed("MC005;");
    EXPECT_EQ(b.m.SpinEdit8->value(), 5);
    EXPECT_EQ(channelChanges, 1);
    EXPECT_EQ(b.m.MemoryChannelText, "05");
    EXPECT_EQ(b.m.LastMcText, "005");
    EXPECT_EQ(b.sent(), Transcript{"IF;"});
    // With RadioGroup4 disabled the channel box stays at 5, but the received "012" is still
    // recorded. LastMcText and the box may therefore differ.
    b.m.RadioGroup4->setEnabled(false);
    b.feed("MC012;");
    EXPECT_EQ(b.m.SpinEdit8->value(), 5) << "the TNC selector is disabled";
    EXPECT_EQ(b.m.LastMcText, "012");
    b.mark();
    for (const char* bad : {"MC05;", "MC0055;", "MCab5;"}) b.feed(bad);
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(b.m.LastMcText, "012");
}

TEST(FrequencyAnswers, RepeaterOffset) {
    AnswersBench b;
    // The nine digits are in Hz. The title drops the first two, giving "0600000", while the box
    // holds kHz: 600000 / 1000 = 600.
    b.feed("OF000600000;");
    EXPECT_EQ(b.m.answerControl<QGroupBox>("GroupBox19")->title(), "0600000");
    EXPECT_EQ(b.m.answerControl<zent::SpinEdit>("SpinEdit9")->value(), 600);
    // One answer is a digit short and the other has the right length with a letter at the end. The
    // value of 600 must survive both.
    b.feed("OF00060000;");
    b.feed("OF00060000x;");
    EXPECT_EQ(b.m.answerControl<zent::SpinEdit>("SpinEdit9")->value(), 600);
}

// ---- meters and power ---------------------------------------------------------------

TEST(MeterAnswers, SMeterOnBothRadioTypes) {
    struct Case { Model model; const char* sm; int bar; const char* text; int value; };
    // The full bar is 30 steps on the TS-2000 and 20 on the TS-480, so 15 gives 50 percent on one
    // and 75 on the other. Results are rounded (5 of 30 is 16.7, shown as 17) and held at 100
    // above full scale.
    const Case cases[] = {{Model::TS2000, "SM00015;", 50, "S - 9", 15},   {Model::TS480, "SM00015;", 75, "S - 6", 15},
                          {Model::TS2000, "SM00000;", 0, "S - 0", 0},     {Model::TS2000, "SM00031;", 100, "S -  over 9", 31},
                          {Model::TS2000, "SM00030;", 100, "S - 60 dB", 30},
                          // The bar reads in percent of its 0-100 range: S-3 a sixth, S-9 half.
                          {Model::TS2000, "SM00005;", 17, "S - 3", 5},    {Model::TS2000, "SM00010;", 33, "S - 6", 10},
                          {Model::TS2000, "SM00020;", 67, "S - 20 dB", 20}, {Model::TS480, "SM00000;", 0, "S - 0", 0},
                          {Model::TS480, "SM00005;", 25, "S - 1", 5},     {Model::TS480, "SM00010;", 50, "S - 4", 10},
                          {Model::TS480, "SM00020;", 100, "S - 8", 20},   {Model::TS480, "SM00030;", 100, "S - 20 dB", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sm);
        AnswersBench b(c.model);
        b.feed(c.sm);
        EXPECT_EQ(b.m.ProgressBar1->minimum(), 0);
        EXPECT_EQ(b.m.ProgressBar1->maximum(), 100);
        EXPECT_EQ(b.m.ProgressBar1->value(), c.bar);
        EXPECT_EQ(b.m.Label62->caption(), c.text);
        // The shared value stays raw: 31 is stored as 31 although the bar stops at 100.
        EXPECT_EQ(b.m.state.SMeterValue, c.value);
        EXPECT_EQ(b.m.answerControl<zent::Label>("SmtrLabel")->caption(), QString::number(c.value));
    }
}

TEST(MeterAnswers, SMeterAsksForTheMeterBelow54MHzAndSoundsTheSwrAlarm) {
    AnswersBench b;
    b.m.Label11->setCaption("14.19500");
    b.m.RadioGroup6->setItemIndex(1);
    b.mark();
    // This first S-meter answer only requests the meter. No SWR has been read yet, so there is
    // nothing to sound an alarm about.
    b.feed("SM00005;");
    EXPECT_EQ(b.sent(), Transcript{"RM;"});
    EXPECT_TRUE(b.sounds.isEmpty());
    EXPECT_FALSE(b.m.Label76->isVisibleTo(&b.m));
    // The SWR reading of 12 is only stored here. The alarm is raised by the next S-meter answer,
    // so it takes the sequence SM, RM, SM before the sound plays.
    b.feed("RM10012;");
    b.feed("SM00005;");
    ASSERT_EQ(b.sounds.size(), 1);
    EXPECT_TRUE(b.sounds[0].endsWith("ding.wav"));
    EXPECT_TRUE(b.m.Label76->isVisibleTo(&b.m));
    // The alarm switched off: no "RM;" and the warning stays as it was.
    b.m.CheckBox42->setChecked(true);
    b.mark();
    b.feed("SM00005;");
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(b.sounds.size(), 1);
    EXPECT_TRUE(b.m.Label76->isVisibleTo(&b.m));
    // VHF and the TS-480 never ask.
    b.m.CheckBox42->setChecked(false);
    // The transcript has been running since the last mark, so the empty check below also covers
    // the earlier answer that came with the alarm switched off.
    b.m.Label11->setCaption("144.39000");
    b.feed("SM00005;");
    EXPECT_TRUE(b.sent().empty());
    AnswersBench ts480(Model::TS480);
    ts480.m.Label11->setCaption("14.19500");
    ts480.mark();
    ts480.feed("SM00005;");
    EXPECT_TRUE(ts480.sent().empty());
}

TEST(MeterAnswers, SwitchedOffSMeterSplitterChangesNothing) {
    AnswersBench b;
    // The splitter recognises an answer by its start string. With one that no answer begins with,
    // "SM0" text never reaches the handler, and restoring the string is enough to switch the meter
    // on again.
    b.m.CSm0Packet.setStartString("xxx");
    b.feed("SM00015;");
    EXPECT_EQ(b.m.state.SMeterValue, 0);
    b.m.CSm0Packet.setStartString("SM0");
    b.feed("SM00015;");
    EXPECT_EQ(b.m.state.SMeterValue, 15);
}

TEST(MeterAnswers, SubSMeter) {
    AnswersBench b;
    // The sub meter's splitter is given its start string first, so that "SM1" answers are picked
    // up.
    b.m.CSm1Packet.setStartString("SM1");
    b.feed("SM10012;");
    EXPECT_EQ(b.m.ProgressBar4->value(), 12);
    // The sub meter writes to the same SMeterValue as the main meter, so the shared value belongs
    // to whichever answered last. It keeps the full 25 even when the bar is at its end.
    EXPECT_EQ(b.m.state.SMeterValue, 12);
    b.feed("SM10025;");
    EXPECT_EQ(b.m.ProgressBar4->value(), b.m.ProgressBar4->maximum());
    b.feed("SM1001;");
    EXPECT_EQ(b.m.state.SMeterValue, 25);
}

TEST(MeterAnswers, MeterCaptionFollowsTheKind) {
    struct Case { const char* label11; const char* rm; const char* caption; int bars; int swr; };
    // The first digit selects the meter and the other four are the reading. Only kind 1 below VHF
    // fills SwrReading. On 144 MHz the bars stay at 0, and a three-digit reading or kind 4 changes
    // nothing.
    const Case cases[] = {
        {"14.19500", "RM10004;", "SWR     1...1.5...2.....3           ", 4, 4},
        {"14.19500", "RM20012;", "COMP    .........10.........20dB   ", 12, 0},
        {"14.19500", "RM30007;", "ALC       -------- -------- --------        ", 7, 0},
        {"144.39000", "RM10004;", "SWR not active in VHF          ", 0, 0},
        {"144.39000", "RM20012;", "", 0, 0},
        {"14.19500", "RM1004;", "", 0, 0},
        {"14.19500", "RM40004;", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rm);
        AnswersBench b;
        // Captions and bars are blanked first, so an empty string or a 0 in the table means that
        // the answer wrote nothing there.
        b.m.Label31->setCaption("");
        b.m.Label79->setCaption("");
        b.m.ProgressBar2->setValue(0);
        b.m.ProgressBar3->setValue(0);
        b.m.Label11->setCaption(c.label11);
        b.feed(c.rm);
        EXPECT_EQ(b.m.Label31->caption(), c.caption);
        EXPECT_EQ(b.m.Label79->caption(), c.caption);
        EXPECT_EQ(b.m.ProgressBar2->value(), c.bars);
        EXPECT_EQ(b.m.ProgressBar3->value(), c.bars);
        EXPECT_EQ(b.m.state.SwrReading, c.swr);
    }
}

TEST(PowerAnswer, MovesTheSliderWhoseHandlerRuns) {
    AnswersBench b;
    // The slider starts away from 100 so that the answer is a real change. The mark that follows
    // drops whatever this move itself sent.
    b.m.TrackBar4->setPosition(50);
    b.mark();
    b.feed("PC100;");
    EXPECT_EQ(b.m.TrackBar4->position(), 100);
    EXPECT_EQ(b.sent(), Transcript{"PC100;"}) << "the slider's own handler";
    EXPECT_EQ(b.m.Label50->caption(), "100");
    EXPECT_EQ(b.m.StatusBar1->panelText(7), " 100 watt");
    EXPECT_EQ(b.m.state.PowerText, "100");
    EXPECT_EQ(b.m.item2(), "USB , 400 , 2600 , 100");
    b.mark();
    b.feed("PC100;");
    EXPECT_TRUE(b.sent().empty()) << "the same position runs nothing";
}

// The slider cannot show 3 W, so it stops at its minimum, and its handler must not run. The
// handler sends the slider's position, which would raise the radio's power to that minimum. The
// labels and item 2 keep the reported figure.
TEST(PowerAnswer, ClampingToTheSliderNeverWritesPower) {
    AnswersBench b;
    b.m.TrackBar4->setPosition(50);
    b.mark();
    b.feed("PC003;");
    EXPECT_EQ(b.m.TrackBar4->position(), b.m.TrackBar4->minimum());
    EXPECT_TRUE(b.sent().empty()) << "the radio keeps 3 W";
    EXPECT_EQ(b.m.Label50->caption(), "003");
    EXPECT_EQ(b.m.item2(), "USB , 400 , 2600 , 003");
    b.feed("PC150;");
    EXPECT_EQ(b.m.TrackBar4->position(), 100);
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(b.m.state.PowerText, "150");
}

// Item 2 is rebuilt even when the answer is rejected, using the power already in Label50. The
// status panel, which only a valid answer updates, keeps its text.
TEST(PowerAnswer, MalformedAnswerOnlyRepublishesItem2) {
    AnswersBench b;
    b.m.Label50->setCaption("050");
    b.m.StatusBar1->setPanelText(7, "  Watt");
    b.mark();
    b.feed("PC10;");
    EXPECT_EQ(b.m.item2(), "USB , 400 , 2600 , 050");
    EXPECT_EQ(b.m.StatusBar1->panelText(7), "  Watt");
    EXPECT_TRUE(b.sent().empty());
    // Mode digit 7 has no word to put in item 2, so republishing is skipped and the earlier text
    // stays.
    b.m.state.ModeDigit = "7";
    b.m.setItem2("kept");
    b.feed("PC1000;");
    EXPECT_EQ(b.m.item2(), "kept");
}

// ---- pass band -------------------------------------------------------------------------

TEST(PassbandAnswers, CutCodesInSsbAndAm) {
    struct Case { int modeItem; bool filtersOn; const char* answer; const char* low; const char* high; };
    // The same code means different things by mode and by CheckBox30: SL00 in USB gives 10, SL01
    // in AM gives 100, and SH02 in USB with the box checked gives 1800. Cuts start at 400 and
    // 2600, and codes such as SH12 leave them there.
    const Case cases[] = {
        {0, false, "SH06;", "400", "2600"}, {0, false, "SL00;", "10", "2600"},   {0, true, "SH00;", "400", "2600"},
        {0, true, "SL01;", "400", "2600"},  {0, true, "SH02;", "400", "1800"},   {4, false, "SL01;", "100", "2600"},
        {4, false, "SH03;", "400", "5000"}, {4, false, "SH06;", "400", "2600"},  {0, false, "SH12;", "400", "2600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answer << " mode " << c.modeItem << " filters " << c.filtersOn);
        AnswersBench b;
        b.m.Label50->setCaption("100");
        b.m.RadioGroup2->setItemIndex(c.modeItem);
        b.m.answerControl<zent::CheckBox>("CheckBox30")->setChecked(c.filtersOn);
        // Moving the selector or the box may already have published item 2. Emptying it shows that
        // the cut answer publishes it again, even when neither cut changed.
        b.m.setItem2("");
        b.feed(c.answer);
        EXPECT_EQ(b.m.state.FilterLowText, c.low);
        EXPECT_EQ(b.m.state.FilterHighText, c.high);
        if (c.answer[1] == 'L') EXPECT_EQ(b.m.Label88->caption(), c.low);
        else EXPECT_EQ(b.m.Label89->caption(), c.high);
        EXPECT_EQ(b.m.answerControl<zent::Label>("Label43")->caption(), "2200");
        // The mode word comes from state.ModeDigit and not from the selector, so it reads USB even
        // in the rows where the selector is at AM.
        EXPECT_EQ(b.m.item2(), QString("USB , ") + c.low + " , " + c.high + " , 100") << "republished";
    }
}

// The width is centred on the IF shift: 800 - 250 = 550 and 800 + 250 = 1050. The shift answer
// therefore has to come first.
TEST(PassbandAnswers, WidthAroundTheIfShiftIsSentBackOnce) {
    AnswersBench b;
    b.m.RadioGroup2->setItemIndex(2);
    // Item 2 takes its mode word from this digit, while the cuts depend on the selector. Both are
    // set so that the two agree on CW.
    b.m.state.ModeDigit = "3";
    b.m.Label50->setCaption("100");
    b.feed("IS 0800;");
    EXPECT_EQ(b.m.IfShiftHz, 800);
    b.mark();
    b.feed("FW0500;");
    EXPECT_EQ(b.sent(), Transcript{"FW0500;"});
    EXPECT_EQ(b.m.state.FilterLowText, "550");
    EXPECT_EQ(b.m.state.FilterHighText, "1050");
    EXPECT_EQ(b.m.state.FilterWidthText, "500");
    EXPECT_EQ(b.m.Label88->caption(), "550");
    EXPECT_EQ(b.m.Label89->caption(), "1050");
    EXPECT_EQ(b.m.item2(), "CW , 550 , 1050 , 100");
    // The radio repeating the width just sent is not answered again; the
    // next report is.
    b.feed("FW0500;");
    EXPECT_EQ(b.sent(), Transcript{"FW0500;"});
    // The skipped repeat uses up the guard, so this third identical report counts as new and is
    // sent back. Without the guard, the window and the radio would keep answering each other.
    b.feed("FW0500;");
    EXPECT_EQ(b.sent(), (Transcript{"FW0500;", "FW0500;"}));
    b.mark();
    // The width is four digits: three, five, or a letter among them is rejected before anything is
    // sent or stored.
    for (const char* bad : {"FW500;", "FW05000;", "FW05x0;"}) b.feed(bad);
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(b.m.state.FilterWidthText, "500");
}

TEST(PassbandAnswers, WidthSetsTheCutsOnlyInCwAndFsk) {
    struct Case { int modeItem; const char* low; const char* high; };
    // Items 2 and 5 are CW and FSK, where a width of 500 around a shift of zero gives -250 and
    // 250. The other modes keep the cuts that SH and SL answers set.
    const Case cases[] = {{2, "-250", "250"}, {5, "-250", "250"}, {0, "400", "2600"}, {1, "400", "2600"},
                          {3, "400", "2600"}, {4, "400", "2600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeItem);
        AnswersBench b;
        b.m.RadioGroup2->setItemIndex(c.modeItem);
        b.mark();
        b.feed("FW0500;");  // before any IF shift: centred on zero
        // The width is sent back in every mode, including those where the cuts are left alone.
        EXPECT_EQ(b.sent(), Transcript{"FW0500;"});
        EXPECT_EQ(b.m.state.FilterLowText, c.low);
        EXPECT_EQ(b.m.state.FilterHighText, c.high);
    }
}

TEST(PassbandAnswers, IfShiftReachesBothHandlers) {
    AnswersBench b;
    auto* slider = b.m.answerControl<zent::TrackBar>("TrackBar6");
    slider->setPosition(400); // the panel's design puts it at the radio default, 800
    int changes = 0;
    // This replaces the window's own handler, so the test counts the slider's changes without any
    // command being sent by it.
    slider->OnChange = [&] { ++changes; };
    b.feed("IS 0800;");
    EXPECT_EQ(slider->position(), 800);
    EXPECT_EQ(b.m.IfShiftHz, 800);
    EXPECT_EQ(changes, 1);
    b.feed("IS+0650;");
    EXPECT_EQ(slider->position(), 650);
    EXPECT_EQ(b.m.IfShiftHz, 650);
    // Outside the slider's range: shown at the end, its handler (which sends
    // "IS") does not run.
    b.feed("IS 0100;");
    // The slider did move, from 650 to 400, yet the count stays at 2. The true shift of 100 is
    // kept in IfShiftHz, which the width calculation uses, so the slider and the stored value
    // differ on purpose.
    EXPECT_EQ(slider->position(), 400);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(b.m.IfShiftHz, 100);
    // The position after "IS" holds a space or a sign and must be present. Without it the answer
    // is one character short and is dropped.
    b.feed("IS0800;");
    b.feed("IS 08x0;");
    EXPECT_EQ(b.m.IfShiftHz, 100);

    AnswersBench ts480(Model::TS480);
    ts480.feed("IS 0800;");
    // On the TS-480 the answer is ignored. The slider proves little by itself because it starts at
    // 800, so the untouched shift of 0 is the telling check.
    EXPECT_EQ(ts480.m.IfShiftHz, 0);
    EXPECT_EQ(ts480.m.answerControl<zent::TrackBar>("TrackBar6")->position(), 800);
}

// ---- switches and the rest ---------------------------------------------------------------

TEST(SwitchAnswers, EachMovesItsControlOnlyOnAChange) {
    struct Case { const char* box; const char* on; const char* off; const char* junk; };
    // PA answers have two digits and only the first drives the box: PA10 and PA11 switch it on,
    // PA00 and PA01 switch it off. Junk is an undefined digit or a missing one, and it leaves the
    // box as it was.
    const Case cases[] = {{"SCheckBox2", "NB1;", "NB0;", "NB2;"},
                          {"CheckBox10", "PR1;", "PR0;", "PR;"},
                          {"SCheckBox5", "PA10;", "PA00;", "PA20;"},
                          {"SCheckBox5", "PA11;", "PA01;", "PA1;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        AnswersBench b;
        auto* box = b.m.answerControl<zent::CheckBox>(c.box);
        int clicks = 0;
        box->OnClick = [&] { ++clicks; };
        b.feed(c.on);
        EXPECT_TRUE(box->checked());
        EXPECT_EQ(clicks, 1);
        // Repeating the same state must not click the box again, since a handler that sends a
        // command would otherwise answer every report from the radio.
        b.feed(c.on);
        EXPECT_EQ(clicks, 1);
        b.feed(c.junk);
        EXPECT_TRUE(box->checked());
        b.feed(c.off);
        EXPECT_FALSE(box->checked());
        EXPECT_EQ(clicks, 2);
    }
}

// An empty VoxText means that the start sequence has not set it, and VX answers are then ignored
// entirely. Once it holds "OFF" or "ON", the box and the text move together.
TEST(SwitchAnswers, VoxFollowsOnlyOnceStartHasSetIt) {
    AnswersBench b;
    auto* box = b.m.answerControl<zent::CheckBox>("SCheckBox3");
    b.feed("VX1;");
    EXPECT_FALSE(box->checked());
    EXPECT_EQ(b.m.state.VoxText, "");
    b.m.state.VoxText = "OFF";
    b.feed("VX1;");
    EXPECT_TRUE(box->checked());
    EXPECT_EQ(b.m.state.VoxText, "ON");
    b.feed("VX0;");
    EXPECT_FALSE(box->checked());
    EXPECT_EQ(b.m.state.VoxText, "OFF");
}

TEST(SwitchAnswers, ControlAndSubRadioSelectors) {
    AnswersBench b;
    int control = 0, sub = 0;
    b.m.RadioGroup9->OnClick = [&] { ++control; };
    b.m.RadioGroup10->OnClick = [&] { ++sub; };
    // The second digit of DC picks the control radio, so DC01 selects 1 and DC10 selects 0. The
    // valid answers alternate, which makes each one a change. DC02 and the short DC1 leave the
    // last item in place.
    const std::pair<const char*, int> dc[] = {{"DC11;", 1}, {"DC00;", 0}, {"DC01;", 1}, {"DC10;", 0}, {"DC02;", 0},
                                              {"DC1;", 0}};
    for (const auto& [answer, item] : dc) {
        b.feed(answer);
        EXPECT_EQ(b.m.RadioGroup9->itemIndex(), item) << answer;
    }
    // Four valid answers made four changes, and the two rejected ones added no click.
    EXPECT_EQ(control, 4);
    b.feed("SB1;");
    EXPECT_EQ(b.m.RadioGroup10->itemIndex(), 1);
    b.feed("SB2;");
    EXPECT_EQ(b.m.RadioGroup10->itemIndex(), 1);
    b.feed("SB0;");
    EXPECT_EQ(b.m.RadioGroup10->itemIndex(), 0);
    EXPECT_EQ(sub, 2);
}

// PS0 sets PortForced along with the caption, and PS1 clears it again. A character other than 0 or
// 1 changes neither, and on the TS-480 the answer has no effect on the caption.
TEST(SwitchAnswers, PowerStateOnTs2000Types) {
    AnswersBench b;
    b.feed("PS0;");
    EXPECT_TRUE(b.m.state.PortForced);
    EXPECT_EQ(b.m.Label86->caption(), "no data");
    b.feed("PS1;");
    EXPECT_FALSE(b.m.state.PortForced);
    EXPECT_EQ(b.m.Label86->caption(), "starting");
    b.feed("PSK;");
    EXPECT_EQ(b.m.Label86->caption(), "starting");
    AnswersBench ts480(Model::TS480);
    const QString before = ts480.m.Label86->caption();
    ts480.feed("PS0;");
    EXPECT_EQ(ts480.m.Label86->caption(), before);
}

TEST(SwitchAnswers, AntennaIsSentBackAndSetsTheUtilitiesSelector) {
    AnswersBench b;
    auto* selector = b.windows().zentControl2->RadioGroup9;
    int selections = 0;
    // With the selector's own handler replaced, any "AN" command in the transcript comes from the
    // answer handler itself.
    selector->OnClick = [&] { ++selections; };
    selector->setItemIndex(0);
    b.mark();
    b.feed("AN1;");
    EXPECT_EQ(b.sent(), Transcript{"AN1;"}) << "also when the selector already shows it";
    EXPECT_EQ(b.m.AntennaText, "Antenna 1");
    b.feed("AN2;");
    EXPECT_EQ(selector->itemIndex(), 1);
    // One of the two clicks comes from the setItemIndex(0) above. AN1 found the selector already
    // there and added none, and AN2 added the second.
    EXPECT_EQ(selections, 2) << "the selector's own handler ran for the change";
    EXPECT_EQ(b.m.AntennaText, "Antenna 2");
    EXPECT_EQ(b.sent(), (Transcript{"AN1;", "AN2;"}));
    b.feed("AN3;");
    EXPECT_EQ(b.m.AntennaText, "Antenna 2");
    EXPECT_EQ(b.sent().size(), 2u);
}

TEST(SwitchAnswers, KeyerSpeed) {
    AnswersBench b;
    auto* speed = b.m.answerControl<zent::SpinEdit>("SpinEdit1");
    int changes = 0;
    speed->OnChange = [&] { ++changes; };
    b.feed("KS025;");
    EXPECT_EQ(speed->value(), 25);
    EXPECT_EQ(changes, 1);
    // Speed 5 is below the range, so the box shows 10 without running its handler, which keeps a
    // speed the radio did not report from being sent to it.
    b.feed("KS005;");
    EXPECT_EQ(speed->value(), 10) << "shown at the end of the range";
    EXPECT_EQ(changes, 1) << "without sending the clamped speed";
    b.feed("KS25;");
    // The two-digit answer is dropped. The box was left at 10, so accepting it would have shown
    // 25.
    EXPECT_EQ(speed->value(), 10);
}

TEST(SwitchAnswers, SatelliteStateGoesToTheCaptureWindow) {
    AnswersBench b;
    auto* capture = b.windows().Capture;
    QString decoded;
    // Setting Edit3 is what starts the decoding in the capture window. Its text is read inside the
    // change handler to show that the whole answer, with its padding and terminator, is in place
    // by then.
    capture->Edit3->OnChange = [&] { decoded = capture->Edit3->text(); };
    // Pauses recorded while the bench was being built are dropped, so only the one made by this
    // answer is counted.
    b.clock().clearPauses();
    b.feed("SA0010000ISS     ;");
    EXPECT_EQ(capture->Label1->caption(), "SA0010000ISS     ;");
    EXPECT_EQ(decoded, "SA0010000ISS     ;");
    EXPECT_EQ(capture->Label2->caption(), "data Xferd");
    EXPECT_EQ(b.clock().pauses(), std::vector<int>{20});
}

TEST(SwitchAnswers, AutoModeRowsFillTheUtilitiesGrid) {
    AnswersBench b;
    auto* u = b.windows().zentControl2;
    // The Utilities window's auto-mode grid, on the 144 MHz band.
    auto* grid = u->StringGrid1;
    u->RadioGroup34->setItemIndex(1);
    u->Timer1->setEnabled(false);
    // The channel box is set to 7 while the answer carries channel 01. A row found at 2 therefore
    // comes from the answer and not from this box.
    u->SpinEdit4->setValue(7);
    // The digits split into band 1, channel 01, frequency 00014195000 and mode 9. Channel 01 goes
    // to row 2, the frequency is shown as 14.195 and mode 9 as FSK-R.
    b.feed("AS101000141950009;");
    EXPECT_EQ(grid->cells(0, 2), "1") << "filed by the channel it carries";
    EXPECT_EQ(grid->cells(1, 2), "01");
    EXPECT_EQ(grid->cells(2, 2), "14.195");
    EXPECT_EQ(grid->cells(3, 2), "FSK-R");
    EXPECT_EQ(b.m.answerControl<QGroupBox>("GroupBox1")->title(), "9");
    // Band 0 does not match RadioGroup34, which is at 1. Channel 02 would have gone to row 3, so
    // that is the row checked.
    b.feed("AS002000070000003;");
    EXPECT_TRUE(grid->cells(0, 3).isEmpty()) << "another band's answer is not filed";
    u->CheckBox5->setChecked(true);
    // This answer would change row 2 from FSK-R to mode 3, so the kept text shows that the box
    // blocks the write.
    b.feed("AS101000070000003;");
    EXPECT_EQ(grid->cells(3, 2), "FSK-R") << "\"Allow Modify\" keeps the grid";
    u->CheckBox5->setChecked(false);
    b.feed("AS199000070000003;");  // beyond the grid: nothing written, nothing broken
    b.feed("AS10200007000003;");
    // The title follows the mode digit separately from the grid: it went from 9 to 3 although the
    // cells checked above took nothing from the later answers.
    EXPECT_EQ(b.m.answerControl<QGroupBox>("GroupBox1")->title(), "3");
}

TEST(MeterAnswers, HighSwrSoundComesFromTheStationFolder) {
    AnswersBench b;
    // The program's own player: a missing sound file is no error.
    TPktForm1 probe(b.bench.station, *b.bench.windows);
    // PlaySound is a replaceable callback and must be set before it is called. This form is built
    // directly, so it carries the default player and not one that records sounds for the test.
    ASSERT_TRUE(probe.PlaySound);
    probe.PlaySound(b.bench.station.file("ding.wav"));
    // With no file at that path, the player must return before it creates its sound object.
    EXPECT_EQ(probe.findChild<QObject*>("HighSwrSound"), nullptr);
    // The suite ships the sound with the default station files.
    const QString shipped = qEnvironmentVariable("ZENT_SOURCE_DIR") + "/data/ding.wav";
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << shipped.toStdString();
    // Twelve bytes cover the start of a WAV file: "RIFF", a four-byte size that is skipped, and
    // "WAVE" at offset 8.
    const QByteArray head = f.read(12);
    EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
}

// The RIT and XIT toggles read RitState/XitState; they follow what the radio
// reports, so a toggle after a change at the front panel goes the right way.
TEST(IfAnswer, RitAndXitStatesFollowTheRadio) {
    struct Case { char rit, xit; const char* ritState; const char* xitState; };
    for (const Case c : {Case{'1', '0', "1", "0"}, Case{'0', '1', "0", "1"}, Case{'1', '1', "1", "1"},
                         Case{'0', '0', "0", "0"}}) {
        AnswersBench b;
        // Both states start with a value the handler never writes, so an expected "0" proves that
        // it was stored and not just left over.
        b.m.state.RitState = QStringLiteral("x");
        b.m.state.XitState = QStringLiteral("x");
        b.feed(IfTs2000("00014195000", "+00000", c.rit, c.xit));
        EXPECT_EQ(b.m.state.RitState, c.ritState) << c.rit << c.xit;
        EXPECT_EQ(b.m.state.XitState, c.xitState) << c.rit << c.xit;
    }
}
