// The keyer and internal memory window on the ZENT2 bench: what each CW
// setting sends per radio type, the keyer file, and the single memory write
// against the simulated radio.
#include "ToolBench.h"

#include "KeyerSettings.h"
#include "MemoryChannel.h"

#include <QAction>
#include <QRadioButton>
#include <map>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

// The bench with a short way to the keyer form. The inherited constructors let a test choose the
// radio type and the link.
struct KeyerWindow : ToolBench {
    using ToolBench::ToolBench;
    TzentControl& k() { return *windows().zentControl; }
};

// Picks the commands that begin with the prefix and keeps their order. Searching backwards from
// position 0 can match only at the start, so a prefix found later in a command does not count.
std::vector<std::string> only(const Transcript& t, const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& c : t)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

} // namespace

TEST(KeyerSettings, EachControlSendsItsItemForTheRadioType) {
    // One operator action, the single command it must send on each radio type, and the pauses the
    // clock must record for it; an empty list means that no pause is allowed.
    struct Case {
        const char* what;
        void (*act)(TzentControl&);
        const char* ts2000;
        const char* ts480;
        std::vector<int> pauses;
    };
    // The same setting has different menu numbers on the two radios, and the numbers overlap: 037
    // is SSB to CW on the TS-2000 but the bug key on the TS-480. The pitch and ratio values are
    // list rows written with two digits: pitch steps by 50 Hz, so 600 Hz is row 4 and is sent as
    // "04". The on/off settings and the sidetone take one digit.
    const Case cases[] = {
        {"bug key on", [](TzentControl& k) { k.RadioGroup4->setItemIndex(1); }, "EX03500001;", "EX03700001;", {}},
        {"auto CW TX on", [](TzentControl& k) { k.RadioGroup5->setItemIndex(1); }, "EX03600001;", "EX03900001;", {}},
        {"SSB to CW on", [](TzentControl& k) { k.RadioGroup6->setItemIndex(1); }, "EX03700001;", "EX04000001;", {16}},
        {"pitch 600", [](TzentControl& k) { k.ListBox8->setCurrentRow(4); }, "EX031000004;", "EX034000004;", {}},
        {"pitch 1000", [](TzentControl& k) { k.ListBox8->setCurrentRow(12); }, "EX031000012;", "EX034000012;", {}},
        {"ratio 2.9", [](TzentControl& k) { k.ListBox9->setCurrentRow(5); }, "EX033000005;", "EX035000005;", {}},
        {"sidetone 9", [](TzentControl& k) { k.TrackBar1->setPosition(9); }, "EX01300009;", "EX01300009;", {16}},
        {"break-in 50", [](TzentControl& k) { k.TrackBar3->setPosition(50); }, "SD0050;", "SD0050;", {15}},
        {"record MEM 2", [](TzentControl& k) { k.RadioGroup3->setItemIndex(1); k.Button1->click(); }, "LM2;", "LM2;", {}},
        {"stop", [](TzentControl& k) { k.Button2->click(); }, "LM0;", "LM0;", {}},
    };
    // Type 0 is checked against the TS-2000 column and type 4 against the TS-480 one. One window
    // serves all cases of a type, so a control still holds what an earlier case gave it.
    for (int type : {0, 4}) {
        KeyerWindow w(type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on type " + std::to_string(type));
            w.start();
            c.act(w.k());
            // The whole transcript is compared, so an extra command fails as well: choosing MEM 2
            // in the record case must send nothing until the button is clicked.
            EXPECT_EQ(w.bench.sent(), Transcript{type == 4 ? c.ts480 : c.ts2000});
            EXPECT_EQ(w.bench.clock.pauses(), c.pauses);
        }
    }
}

TEST(KeyerSettings, TheMenuTranslationSetsTheControlsAndTheRadioKeepsWhatTheyWrite) {
    KeyerWindow w;
    // A reference into the simulated radio's live menu, keyed by the seven digits that follow EX
    // in a command. It is read after the bench has settled, once the commands have arrived.
    auto& ex = w.bench.radio.state().ex[0];
    w.k().TrackBar3->setPosition(650);
    w.k().RadioGroup6->setItemIndex(1);
    w.k().ListBox9->setCurrentRow(16);
    w.bench.settle();
    EXPECT_EQ(w.bench.radio.state().breakInMs, 650);
    EXPECT_EQ(ex["0370000"], "1");
    EXPECT_EQ(ex["0330000"], "16");
    // A Kenwood radio answers "?;" to a command it does not accept, so none in the log means these
    // writes were well formed.
    EXPECT_TRUE(only(w.bench.radio.log(), "?").empty());
}

TEST(KeyerFile, SaveAndLoadRoundTripWithTheCaptions) {
    KeyerWindow w;
    // The first six entries are messages and the last six the captions of their buttons. The form
    // numbers its edits from 1, while this array, the file's lines and the main window's buttons
    // count from 0.
    const char* texts[12] = {"CQ CQ DE W1AW", "TU 73", "QRZ?", "5NN TU", "AGN?", "SK", "CQ CALL NOW", "Thanks", "Who",
                             "Report", "Again", "End"};
    for (int i = 0; i < 12; ++i) w.k().edit(i + 1)->setText(texts[i]);
    w.k().Button7->click();
    const auto file = w.bench.readFile("ZENTcw.cfg");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 12);
    EXPECT_EQ((*file)[0], "CQ CQ DE W1AW");
    EXPECT_EQ((*file)[11], "End");
    // Every field is overwritten first, so the texts found after loading can only have come from
    // the file.
    for (int i = 0; i < 12; ++i) w.k().edit(i + 1)->setText("x");
    w.k().Button6->click();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(w.k().edit(i + 1)->text(), texts[i]);
    // A caption is cut to eight characters, and the blank at the cut stays: "CQ CALL NOW" becomes
    // "CQ CALL ". The tooltip holds the message itself, not the caption.
    EXPECT_EQ(w.bench.main().keyerButton(0)->caption(), "CQ CALL ");
    EXPECT_EQ(w.bench.main().keyerButton(5)->caption(), "End");
    EXPECT_EQ(w.bench.main().keyerButton(3)->toolTip(), "5NN TU");
    EXPECT_TRUE(w.bench.sent().empty()) << "loading and saving send nothing";
}

TEST(KeyerFile, OtherLineCountsAndLongMessages) {
    struct Case {
        QStringList lines;
        const char* message1;
        const char* message6;
        const char* name1;
    };
    // A short file leaves the remaining fields empty, and lines after the twelfth are ignored. A
    // message is cut to 24 characters, the text length of a KY command: "THIS MESSAGE IS MUCH TOO"
    // is exactly 24. An empty file clears the fields.
    const Case cases[] = {
        {{"ONLY ONE"}, "ONLY ONE", "", ""},
        {{"A", "B", "C", "D", "E", "F", "n1", "n2", "n3", "n4", "n5", "n6", "extra", "more"}, "A", "F", "n1"},
        {{"THIS MESSAGE IS MUCH TOO LONG FOR KY"}, "THIS MESSAGE IS MUCH TOO", "", ""},
        {{}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        KeyerWindow w;
        w.bench.writeFile("ZENTcw.cfg", c.lines);
        w.k().Button6->click();
        EXPECT_EQ(w.k().edit(1)->text(), c.message1);
        EXPECT_EQ(w.k().edit(6)->text(), c.message6);
        EXPECT_EQ(w.k().edit(7)->text(), c.name1);
        // None of these files counts as damaged, so the operator gets no dialog.
        EXPECT_TRUE(w.bench.dialogs.records().empty());
    }
}

TEST(KeyerFile, ADamagedFileLoadsNothingAndSaysWhy) {
    KeyerWindow w;
    w.k().edit(1)->setText("CQ TEST");
    w.k().edit(7)->setText("Contest");
    // The second line holds semicolons, which end a command: sent inside KY, it would let SR2
    // reach the radio as a command of its own.
    w.bench.writeFile("ZENTcw.cfg", {"CQ", "QRZ;SR2;", "", "", "", "", "a", "b"});
    w.k().Button6->click();
    ASSERT_TRUE(w.bench.dialogs.last());
    EXPECT_TRUE(w.bench.dialogs.last()->text.contains("line 2")) << w.bench.dialogs.last()->text.toStdString();
    // Loading is all or nothing: the good first line "CQ" must not replace the text in the window
    // either.
    EXPECT_EQ(w.k().edit(1)->text(), "CQ TEST");
    EXPECT_EQ(w.k().edit(7)->text(), "Contest");

    QFile binary(QDir(w.bench.dir.path()).filePath("ZENTcw.cfg"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, which would otherwise make it
    // an empty string.
    binary.write(QByteArray("\x00\x01\x02\xff\r\n\x00", 7));
    binary.close();
    // The dialog of the first load is removed, so the one found below belongs to the binary file.
    w.bench.dialogs.clear();
    w.k().Button6->click();
    EXPECT_TRUE(w.bench.dialogs.last());
    EXPECT_EQ(w.k().edit(1)->text(), "CQ TEST");
    // The message button keys what the window holds.
    w.start();
    w.bench.main().keyerButton(0)->click();
    // KY carries a fixed 24 characters: the 7 of "CQ TEST" and 17 blanks.
    EXPECT_EQ(w.bench.sent(), Transcript{"KY CQ TEST" + std::string(17, ' ') + ";"});
}

namespace {

// The repeater of the memory form's example, on channel 12 of bank 1.
void fillRepeater(TzentControl& k) {
    // The bank is set before the channel, because changing the channel is what reads the memory,
    // and it uses the bank chosen by then. Bank 1 and channel 12 make memory 112.
    k.SpinEdit2->setValue(1);
    k.SpinEdit3->setValue(12);
    // Entering the frequency also fills in the repeater offset, 600 kHz here, which is why the
    // offset is not set by this function.
    k.Edit13->setText("146.52");
    k.ListBox4->setCurrentRow(3);          // FM
    k.RadioGroup1->setItemIndex(1);         // Tone
    k.ListBox1->setCurrentRow(11);          // 100.0
    k.RadioGroup2->setItemIndex(2);         // Plus +
    k.Edit18->setText("REPEATER");
}

} // namespace

TEST(KeyerMemoryWrite, ConfirmsWithTheChannelsContentsAndWritesItOnce) {
    KeyerWindow w;
    zent::sim::Memory old;
    old.freq = 147000000;
    old.mode = 4;
    old.name = "OLDRPT";
    // The old contents must be in the radio before the form is filled, since choosing the channel
    // there already reads them.
    w.bench.radio.state().memories[112] = old;
    fillRepeater(w.k());
    EXPECT_EQ(w.k().Label20->caption(), "Only first 7 characters will be saved.");
    EXPECT_EQ(w.k().Edit15->text(), "600");
    w.start();
    // The answer is queued ahead of the click, so the confirmation finds it when it opens during
    // the wait.
    w.bench.dialogs.answerNext(zent::DialogButton::Yes);
    w.k().Button3->click();
    w.wait(300);
    const std::string mw = "MW011200146520000401120100001000600000000REPEATE;";
    // Both reads of the channel come before the write, and the write goes out once. The
    // confirmation is therefore built from what the radio holds now, the old repeater on 147 MHz.
    EXPECT_EQ(w.bench.sent(), (Transcript{"MR0112;", "MR0112;", mw}));
    ASSERT_TRUE(w.bench.dialogs.last());
    EXPECT_EQ(w.bench.dialogs.last()->text,
              "Current contents:  Mem.Bank: 1  Ch.No.: 12  Freq.: 147 Mhz  Mode: FM  LockOut: 0  Tone: OFF  Mem. "
              "Name: OLDRPT  .  Change contents?");
    const zent::sim::Memory& m = w.bench.radio.state().memories[112];
    EXPECT_EQ(m.freq, 146520000);
    EXPECT_EQ(m.mode, 4);
    EXPECT_EQ(m.toneType, 1);
    // Tone numbers count from 1 and list rows from 0, so row 11 is stored as 12. The offset field
    // is in kHz and the memory in Hz: 600 becomes 600000.
    EXPECT_EQ(m.toneNr, 12);
    EXPECT_EQ(m.shift, 1);
    EXPECT_EQ(m.offset, 600000);
    EXPECT_EQ(m.name.substr(0, 7), "REPEATE");
    // The form also shows the command exactly as it was sent.
    EXPECT_EQ(w.k().Edit17->text().toStdString(), mw);
}

// "Set Internal Memory" opens the form on the frequency the radio is on
// now, not on whatever the form held before (its first text is 14.195).
TEST(KeyerMemoryForm, SetInternalMemoryStartsFromTheFrequencyTheRadioIsOn) {
    KeyerWindow w;
    w.bench.radio.state().vfo[0] = 146940000;
    w.bench.main().sButton1->click();
    w.wait(300);
    // The main window must already show the new frequency before the menu item is used, because
    // the form takes its value from there. A failure here points to the reading, not to the form.
    ASSERT_EQ(w.bench.main().Label11->caption().toDouble(), 146.94);
    QAction* item = w.bench.main().findChild<QAction*>("IntMemory1");
    ASSERT_TRUE(item);
    item->trigger();
    TzentControl& k = w.k();
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(k.MainPage->activePageIndex(), 1);
    EXPECT_EQ(k.Edit13->text().toDouble(), 146.94);
    EXPECT_EQ(k.Edit15->text(), "600") << "the offset follows the frequency, as when it is typed";

    // Tuned elsewhere since: the next opening follows the radio again.
    w.bench.radio.state().vfo[0] = 7074000;
    w.bench.main().sButton1->click();
    w.wait(300);
    item->trigger();
    // The form was left open since the first time, so this also covers choosing the menu item
    // again while it is visible.
    EXPECT_EQ(k.Edit13->text().toDouble(), 7.074);
    k.hide();
}

TEST(KeyerMemoryWrite, NoWithoutAnAnswerOrWithABadFormWritesNothing) {
    // The spoil function damages one field of a good form; null leaves the form as it is. The last
    // field is a part of the dialog text that must explain why nothing was written.
    struct Case {
        const char* what;
        Link link;
        zent::DialogButton answer;
        void (*spoil)(TzentControl&);
        const char* says;
    };
    // The offset case moves to 70.2 MHz, where the typed offset is used; on 146.52 MHz the band's
    // default would take its place. In the name case the semicolon would end the memory write and
    // send TX1, which puts the radio on transmit.
    const Case cases[] = {
        {"operator says No", Link::Radio, zent::DialogButton::No, nullptr, "Aborting memory save."},
        {"the radio does not answer", Link::Silent, zent::DialogButton::Yes, nullptr, "did not report memory 12 of bank 1"},
        {"offset too long", Link::Radio, zent::DialogButton::Yes,
         [](TzentControl& k) { k.Edit13->setText("70.2"); k.Edit15->setText("1234567890"); }, "offset error"},
        {"frequency not a number", Link::Radio, zent::DialogButton::Yes,
         [](TzentControl& k) { k.Edit13->setText("14.1x"); }, "RX Freq."},
        {"name with a command in it", Link::Radio, zent::DialogButton::Yes,
         [](TzentControl& k) { k.Edit18->setText("AB;TX1"); }, "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyerWindow w(0, c.link);
        fillRepeater(w.k());
        if (c.spoil) c.spoil(w.k());
        w.start();
        w.bench.dialogs.answerNext(c.answer);
        w.k().Button3->click();
        // A longer wait than in the successful write, so that the silent radio has time to be
        // given up on.
        w.wait(1500);
        // The form is refused after the channel has been read, so every case sends the same two
        // reads and no MW.
        EXPECT_EQ(w.bench.sent(), (Transcript{"MR0112;", "MR0112;"}));
        ASSERT_TRUE(w.bench.dialogs.last());
        EXPECT_TRUE(w.bench.dialogs.last()->text.contains(c.says)) << w.bench.dialogs.last()->text.toStdString();
        // Counting instead of indexing matters here: looking the entry up with brackets would
        // create it.
        EXPECT_EQ(w.bench.radio.state().memories.count(112), 0u);
    }
}

TEST(KeyerMemoryForm, ChoicesShowTheirListsAndFollowTheReceiveSide) {
    KeyerWindow w;
    TzentControl& k = w.k();
    // Qt reports a child as visible only when its window is shown and its page is the current one,
    // so both are set before the lists are checked.
    k.show();
    k.MainPage->setActivePageIndex(1);
    k.RadioGroup1->setItemIndex(3);
    EXPECT_TRUE(k.ListBox3->isVisible());
    EXPECT_FALSE(k.ListBox1->isVisible());
    EXPECT_FALSE(k.ListBox2->isVisible());
    k.RadioGroup1->setItemIndex(0);
    EXPECT_FALSE(k.ListBox3->isVisible());
    // FM goes first because the mode decides which shifts can be chosen; USB disables Plus further
    // down.
    k.ListBox4->setCurrentRow(3);
    k.RadioGroup2->setItemIndex(1);
    EXPECT_TRUE(k.GroupBox3->isVisible());
    EXPECT_FALSE(k.CheckBox2->isVisible());
    k.RadioGroup2->setItemIndex(3);
    EXPECT_FALSE(k.GroupBox3->isVisible());
    EXPECT_TRUE(k.CheckBox2->isVisible());
    k.ListBox4->setCurrentRow(0);   // USB: no repeater shift
    EXPECT_FALSE(k.RadioGroup2->button(2)->isEnabled());
    // The second mode list follows the first, as the second step list and the second frequency
    // follow theirs below.
    EXPECT_EQ(k.ListBox5->itemIndex(), 0);
    k.ListBox6->setCurrentRow(2);
    EXPECT_EQ(k.ListBox7->itemIndex(), 2);
    k.Edit13->setText("438.5");
    EXPECT_EQ(k.Edit16->text(), "438.5");
    // The offset is set anew with each frequency: 5000 kHz at 438.5 MHz, then 0 at 14.2 MHz.
    EXPECT_EQ(k.Edit15->text(), "5000");
    k.Edit13->setText("14.2");
    EXPECT_EQ(k.Edit15->text(), "0");
    // Choosing a channel asks the radio for it.
    w.start();
    k.SpinEdit2->setValue(2);
    k.SpinEdit3->setValue(7);
    // A single read shows that the bank change sent nothing and that the channel change used the
    // new bank: bank 2, channel 7 is memory 207.
    EXPECT_EQ(w.bench.sent(), Transcript{"MR0207;"});
    k.hide();
}

TEST(KeyerMemoryWrite, TheConfirmationWaitsForTheChannelBeingWritten) {
    KeyerWindow w;
    zent::sim::Memory other;
    other.freq = 7074000;
    other.mode = 2;
    other.name = "FT8";
    w.bench.radio.state().memories[12] = other;
    fillRepeater(w.k());            // reads channel 112: the main window holds its answer
    w.k().SpinEdit2->setValue(0);   // a bank change reads nothing
    // The delay starts only after the form is filled. The answer for channel 112 has then long
    // arrived, while the one for channel 12 is still on its way when the button is clicked.
    w.bench.radio.faults().latencyMs = 120;
    w.start();
    w.bench.dialogs.answerNext(zent::DialogButton::Yes);
    w.k().Button3->click();
    EXPECT_TRUE(w.bench.dialogs.records().empty()) << "no confirmation from another channel's answer";
    w.wait(400);
    const auto& records = w.bench.dialogs.records();
    // One confirmation, and its text is that of bank 0: the late answer must not open a second
    // one.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].text.startsWith("Current contents:  Mem.Bank: 0  Ch.No.: 12  Freq.: 7.074 Mhz"))
        << records[0].text.toStdString();
    EXPECT_EQ(only(w.bench.sent(), "MW").size(), 1u);
    EXPECT_EQ(w.bench.radio.state().memories[12].freq, 146520000);
}

TEST(KeyerSettings, TheMenuTranslationMovesTheControlsWhichWriteTheirValueBack) {
    struct Case {
        int type;
        std::map<std::string, std::string> menu;
        int bugKey, sidetone, pitch;
        Transcript written;
    };
    // Item 035 is the bug key on the TS-2000 only. The TS-480 menu here has no bug key value, so
    // that group keeps -1, nothing chosen. The pitch list moves to row 4 on both radios without a
    // write, as the expected commands show.
    const Case cases[] = {
        {0, {{"0350000", "1"}, {"0130000", "7"}, {"0310000", "04"}}, 1, 7, 4, {"EX01300007;", "EX03500001;"}},
        {4, {{"0130000", "7"}, {"0340000", "04"}}, -1, 7, 4, {"EX01300007;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bench bench(c.type == 4 ? zent::sim::Model::TS480 : zent::sim::Model::TS2000);
        bench.setRadioType(c.type);
        bench.create();
        for (const auto& [item, value] : c.menu) bench.radio.state().ex[0][item] = value;
        TPktForm1& m = bench.main();
        m.TitleMenuGrid();
        // The transcript starts here, so commands from building the windows and the menu grid are
        // left out.
        bench.mark();
        m.Button128->click();
        bench.settle(300);
        // The translation goes on in two timers. They are fired by hand when they are running, and
        // each step gets time to settle before the next.
        if (m.Timer6->enabled()) m.Timer6->trigger();
        bench.settle(200);
        if (m.Timer7->enabled()) m.Timer7->trigger();
        bench.settle(200);
        TzentControl& k = *bench.windows->zentControl;
        EXPECT_EQ(k.RadioGroup4->itemIndex(), c.bugKey);
        EXPECT_EQ(k.TrackBar1->position(), c.sidetone);
        EXPECT_EQ(k.ListBox8->itemIndex(), c.pitch);
        Transcript written;
        // Commands are gathered item by item in this fixed order, so the comparison does not
        // depend on the order in which they were sent.
        for (const char* head : {"EX0130000", "EX0350000", "EX0370000", "EX0310000", "EX0340000"})
            for (const std::string& s : only(bench.sent(), head))
                if (s.size() > 10) written.push_back(s);
        EXPECT_EQ(written, c.written);
    }
}

TEST(KeyerWindowLayout, VoiceKeyerOpenDoesNothingHereAndTheThirdTabIsHidden) {
    KeyerWindow w;
    TzentControl& k = w.k();
    EXPECT_EQ(k.Button5->text(), "Open");
    k.Button5->click();
    w.bench.settle();
    EXPECT_TRUE(w.bench.sent().empty());
    EXPECT_TRUE(w.bench.dialogs.records().empty());
    // The third page is hidden, not removed, so it still counts and keeps its index.
    ASSERT_EQ(k.MainPage->count(), 3);
    EXPECT_EQ(k.MainPage->widget(2), k.TabSheet3);
    EXPECT_FALSE(k.MainPage->isTabVisible(2));
    EXPECT_FALSE(k.TabSheet3->isEnabled());
}
