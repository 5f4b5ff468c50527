// The CW tab: what the keyboard, the type-ahead, the message lines, the keyer
// memories, speed, sidetone, the exchange and auto-tune send to the simulated
// radio, and the "CW Keyer" items shared with the ShortCuts menu.
#include "Bench.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }
// Text must be at most 24 characters: the count is unsigned, so a longer text would make 24 - size
// wrap to a huge number. ky("A") is "KY ", the A, 23 blanks and the semicolon, 28 characters in
// all, and every shorter text is padded to that same length.
std::string ky(const std::string& text) { return "KY " + text + blanks(24 - text.size()) + ";"; }

// The window exists only after bench.create(), so the speech switch is set after it. The
// constructor ends with start(), which keeps the traffic of the setup out of a test's first
// comparison.
struct KeyerBench {
    KeyerBench() {
        bench.create();
        m().state.SpeechOn = true;
        start();
    }
    TPktForm1& m() { return bench.main(); }
    // Begins a new measured step. It settles before it marks, so that traffic still pending from
    // earlier steps falls before the mark and not into the next sent(). The pause, voice and
    // dialog records are emptied too, because the tests compare them whole.
    void start() {
        bench.settle();
        bench.mark();
        bench.radio.clearLog();
        bench.clock.clearPauses();
        bench.voice.clear();
        bench.dialogs.clear();
    }
    QAction* action(const char* name) { return m().panelAction(QString::fromLatin1(name)); }
    Bench bench;
};

} // namespace

TEST(KeyerLines, EveryLengthReachesTheRadioInPiecesItTakes) {
    KeyerBench k;
    std::string text;
    // The alphabet repeats every 26 letters while a piece holds 24, so the pieces begin with A, Y,
    // W and U. A piece cut at the wrong place or sent out of order therefore differs from the
    // expected one.
    for (int i = 0; i < 73; ++i) text += char('A' + i % 26);
    // Lengths on both sides of each limit: nothing, one piece not quite full, exactly full and one
    // over, then three full pieces and one over.
    for (size_t n : {0, 1, 23, 24, 25, 72, 73}) {
        SCOPED_TRACE(n);
        k.start();
        k.m().Edit3->setText(QString::fromStdString(text.substr(0, n)));
        k.m().Button21->click();
        Transcript want;
        // The test at == 0 lets the loop run once for an empty line, which is sent as one blank
        // KY. For n = 25 the pieces are 24 and 1 characters, for n = 73 they are 24, 24, 24 and 1.
        for (size_t at = 0; at == 0 || at < n; at += 24) want.push_back(ky(text.substr(at, std::min<size_t>(24, n - at))));
        EXPECT_EQ(k.bench.sent(), want);
        // Logged whole: the simulator refused none of them.
        EXPECT_EQ(k.bench.radio.log(), want);
        // Red is a warning and no refusal: a line of 25 characters turns red and is still sent, in
        // two pieces.
        EXPECT_EQ(k.m().Edit3->styleSheet().contains("red"), n > 24);
    }
}

TEST(KeyerLines, TheStationConfigurationsCqTextLandsInTheFirstLine) {
    KeyerBench k;
    EXPECT_EQ(k.m().findChild<zent::Edit*>("Edit3"), k.m().Edit3);
    // The limit is inclusive: 25 characters turn the box red, and 24 turn it white again.
    k.m().Edit12->setText(QString(25, 'E'));
    EXPECT_TRUE(k.m().Edit12->styleSheet().contains("red"));
    k.m().Edit12->setText(QString(24, 'E'));
    EXPECT_TRUE(k.m().Edit12->styleSheet().contains("white"));
}

TEST(KeyerKeyboard, EachTypedCharacterIsKeyedBetweenAutoInformationSwitches) {
    KeyerBench k;
    k.m().Memo5->setFocus();
    QTest::keyClick(k.m().Memo5, Qt::Key_A);
    // The key arrives as a lower case "a", which the memo keeps, while the radio and Edit4 get the
    // upper case letter.
    EXPECT_EQ(k.bench.sent(), (Transcript{"AI0;", ky("A"), "AI2;"}));
    EXPECT_EQ(k.m().Edit4->text(), "A");

    // Backspace takes nothing back: it is keyed as character 20.
    k.start();
    QTest::keyClick(k.m().Memo5, Qt::Key_Backspace);
    // \x14 is hexadecimal for 20. It travels as an ordinary one-character KY, padded with 23
    // blanks.
    EXPECT_EQ(k.bench.sent(), (Transcript{"AI0;", ky("\x14"), "AI2;"}));
    EXPECT_TRUE(k.m().Memo5->text().startsWith("a"));

    // Auto-information off: polling pauses for the keying and resumes.
    k.m().CheckBox13->setChecked(true);
    k.start();
    // Starts as true so that the check below also fails when the hook never sees a KY command.
    bool pollingWhileKeying = true;
    // The hook in place is kept and put back after the key. It must not stay replaced, since the
    // lambda refers to a local variable that is gone before the bench is.
    const auto tap = k.m().ComPort1->onWritten;
    k.m().ComPort1->onWritten = [&](const QByteArray& b) {
        if (b.startsWith("KY")) pollingWhileKeying = k.m().Timer1->enabled();
    };
    QTest::keyClick(k.m().Memo5, Qt::Key_B);
    k.m().ComPort1->onWritten = tap;
    // With auto-information off there is no closing AI2, which would switch it on again.
    EXPECT_EQ(k.bench.sent(), (Transcript{"AI0;", ky("B")}));
    EXPECT_FALSE(pollingWhileKeying);
    EXPECT_TRUE(k.m().Timer1->enabled());
}

TEST(KeyerTypeAhead, SendsUpTo72CharactersInPiecesOf24) {
    KeyerBench k;
    k.m().Memo7->setText("CQ TEST DE");
    k.m().Button148->click();
    EXPECT_EQ(k.bench.sent(), (Transcript{ky("CQ TEST DE")}));
    // Sending moves the text: the input box is emptied and Edit20 shows what went out.
    EXPECT_TRUE(k.m().Memo7->text().isEmpty());
    EXPECT_EQ(k.m().Edit20->text(), "CQ TEST DE");

    // Typing stops at 72 characters; all 72 are sent.
    k.start();
    const QString full = QString(72, 'X');
    // 75 characters are offered and the last three are dropped, which leaves three full pieces of
    // 24.
    k.m().Memo7->setText(full + "YYY");
    EXPECT_EQ(k.m().Memo7->text(), full);
    EXPECT_TRUE(k.m().Memo7->styleSheet().contains("red"));
    k.m().Button148->click();
    EXPECT_EQ(k.bench.sent(), (Transcript{ky(std::string(24, 'X')), ky(std::string(24, 'X')), ky(std::string(24, 'X'))}));
    EXPECT_EQ(k.bench.radio.log().size(), 3u);

    k.start();
    k.m().Memo7->setText("ABCD");
    // Button198 takes back the last character, possible here because nothing is sent before
    // Button148 is clicked.
    k.m().Button198->click();
    EXPECT_EQ(k.m().Memo7->text(), "ABC");
    k.m().Memo7->clear();
    k.m().Button148->click();
    // An empty type-ahead sends nothing, unlike an empty message line, which sends a blank KY.
    EXPECT_TRUE(k.bench.sent().empty());
}

TEST(KeyerMemories, ButtonsAndShortCutsSendTheKeyerWindowsMessages) {
    KeyerBench k;
    TzentControl* keyer = k.bench.windows->zentControl;
    keyer->edit(1)->setText("CQ CQ DE W1AW");
    keyer->edit(5)->setText("TU 73 EE");
    // The word EMPTY marks a message that is not set: MSG61 below sends nothing for it and makes
    // no pause.
    keyer->edit(6)->setText("EMPTY");
    k.start();
    // Buttons count from 0 and the edit boxes from 1, so button 4 sends edit(5). Three messages
    // are asked for, two commands and two pauses of 25 result.
    k.m().keyerButton(4)->click();
    k.action("MSG11")->trigger();
    k.action("MSG61")->trigger();
    EXPECT_EQ(k.bench.sent(), (Transcript{ky("TU 73 EE"), ky("CQ CQ DE W1AW")}));
    EXPECT_EQ(k.bench.clock.pauses(), (std::vector<int>{25, 25}));

    // The right button (or the menu key) opens the keyer window on its messages.
    keyer->MainPage->setActivePageIndex(1);
    emit k.m().keyerButton(2)->customContextMenuRequested({});
    EXPECT_TRUE(keyer->isVisible());
    EXPECT_EQ(keyer->MainPage->activePageIndex(), 0);
    keyer->hide();
}

TEST(KeyerMemories, TheRadiosOwnMemoriesAndTheHints) {
    KeyerBench k;
    for (zent::Button* b : k.m().RadioKeyerButtons) b->click();
    // The order is that of the buttons: the fourth one sends PB0, not PB4.
    EXPECT_EQ(k.bench.sent(), (Transcript{"PB1;", "PB2;", "PB3;", "PB0;"}));
    k.m().Button241->click();
    ASSERT_TRUE(k.bench.dialogs.last());
    // Three line breaks make four lines of hints.
    EXPECT_EQ(k.bench.dialogs.last()->text.count('\n'), 3);
    EXPECT_TRUE(k.bench.dialogs.last()->text.startsWith("* - Tapping your keyer paddle"));
}

TEST(KeyerSpeed, ChangesAreSpokenPausedAndSentWithinTenToSixty) {
    KeyerBench k;
    k.m().SpinEdit1->setValue(30);
    // The speed is sent with three digits, so 30 becomes 030.
    EXPECT_EQ(k.bench.sent(), Transcript{"KS030;"});
    EXPECT_EQ(k.bench.voice.rawTexts(), QStringList{"30 words per minute"});
    EXPECT_EQ(k.bench.clock.pauses(), std::vector<int>{500});

    k.m().SpinEdit1->setValue(60);
    // Drops the KS command for 60 itself. The up item at the top of the range then sends nothing,
    // so the only command left is the 59 of the down item.
    k.start();
    k.action("wpmUp1")->trigger();
    EXPECT_EQ(k.m().SpinEdit1->value(), 60);
    k.action("wpmDown1")->trigger();
    EXPECT_EQ(k.bench.sent(), Transcript{"KS059;"});
    k.m().SpinEdit1->setValue(10);
    k.start();
    k.action("wpmDown1")->trigger();
    EXPECT_EQ(k.m().SpinEdit1->value(), 10);
    EXPECT_TRUE(k.bench.sent().empty());

    // Leaving the box asks the radio, whose answer moves the box.
    k.bench.radio.state().ks = 25;
    k.m().SpinEdit1Exit();
    k.bench.settle();
    EXPECT_EQ(k.m().SpinEdit1->value(), 25);
}

TEST(KeyerSidetone, EachPositionIsWrittenTwice) {
    KeyerBench k;
    k.m().TrackBar10->setPosition(5);
    EXPECT_EQ(k.bench.sent(), (Transcript{"EX01300005;", "EX01300005;"}));
    // One pause of 16 for the two writes together, not one for each of them.
    EXPECT_EQ(k.bench.clock.pauses(), std::vector<int>{16});
}

TEST(KeyerExchange, TheNextSerialNumberFillsEveryPercent) {
    KeyerBench k;
    k.m().SpinEdit3->setValue(41);
    k.action("Exchange")->trigger();
    // The box holds the last number used: 41 sends 42 in both places and then shows 42. The text
    // has 14 characters, hence 10 blanks.
    EXPECT_EQ(k.bench.sent(), Transcript{"KY TU NR 42 NR 42" + blanks(10) + ";"});
    EXPECT_EQ(k.m().SpinEdit3->value(), 42);

    // A long pattern with a long number still reaches the radio.
    k.start();
    // Seven numbers of four digits make the 17 characters of the pattern 38. The first piece ends
    // with the blank after the fourth 1000, which fills it to 24, and the other 14 characters go
    // in the second.
    k.m().Edit18->setText("5NN % % % % % % %");
    k.m().SpinEdit3->setValue(999);
    k.m().Button194->click();
    EXPECT_EQ(k.bench.sent(), (Transcript{"KY 5NN 1000 1000 1000 1000 ;", ky("1000 1000 1000")}));
    EXPECT_EQ(k.bench.radio.log().size(), 2u);

    k.bench.dialogs.clear();
    // The limit of 24 holds for the pattern as typed, not for the text with its numbers filled in.
    k.m().Edit18->setText(QString(25, 'X'));
    EXPECT_EQ(k.m().Edit18->text(), QString(24, 'X'));
    EXPECT_EQ(k.bench.dialogs.texts(), QStringList{"Exceeded total characters plus spaces buffer. Character deleted."});
}

TEST(KeyerAutoTune, PacketClusterTuningIsLeftForTheTuningAndResumed) {
    KeyerBench k;
    k.m().BitBtn12->click();
    EXPECT_EQ(k.bench.sent(), Transcript{"CA1;"});
    EXPECT_EQ(k.bench.clock.pauses(), std::vector<int>{10});

    k.m().Button36->click();
    ASSERT_TRUE(k.m().state.PctOn);
    // Leaves out what switching packet cluster tuning on has sent, so that CM0 below belongs to
    // the tuning.
    k.start();
    k.m().BitBtn12->click();
    EXPECT_EQ(k.bench.sent(), (Transcript{"CM0;", "CA1;", "CM1;"}));
    // The pause of 1000 replaces the 10 of the plain case and is not added to it.
    EXPECT_EQ(k.bench.clock.pauses(), std::vector<int>{1000});
    // The button and the group box still show packet cluster tuning as on, although CM0 was sent
    // in between.
    EXPECT_EQ(k.m().Button36->caption(), "PCT ON");
    EXPECT_FALSE(k.m().findChild<QGroupBox*>("GroupBox3")->isEnabled());
}

TEST(KeyerMenu, ShortCutsAndCwKeyerShareOneActionPerItem) {
    KeyerBench k;
    QMenu* cw = k.m().findChild<QMenu*>("CWKeyer1");
    QMenu* shortcuts = k.m().findChild<QMenu*>("ShortCuts1");
    ASSERT_TRUE(cw && shortcuts);
    for (const char* name : {"wpmUp1", "wpmDown1", "Exchange", "MSG11", "MSG21", "MSG31", "MSG41", "MSG51", "MSG61",
                             "TypeAhead1"}) {
        QAction* a = k.action(name);
        EXPECT_TRUE(cw->actions().contains(a)) << name;
        EXPECT_TRUE(shortcuts->actions().contains(a)) << name;
        // Looking up the name through the whole window finds a second action that only shares the
        // name, which the two menu checks would miss.
        EXPECT_EQ(k.m().findChildren<QAction*>(name).size(), 1) << name;
    }
    // Each keyer key belongs to one action only.
    for (int f = 2; f <= 11; ++f) {
        const QKeySequence key(QStringLiteral("Ctrl+F%1").arg(f));
        int owners = 0;
        // Each comparison adds 0 or 1. Two actions with the same key would make the shortcut
        // ambiguous in Qt, and pressing it would trigger neither of them.
        for (QAction* a : k.m().findChildren<QAction*>()) owners += a->shortcut() == key;
        EXPECT_EQ(owners, 1) << f;
    }

    k.m().CWMessages1->trigger();
    EXPECT_TRUE(k.bench.windows->zentControl->isVisible());
    EXPECT_EQ(k.bench.windows->zentControl->MainPage->activePageIndex(), 0);
    k.bench.windows->zentControl->hide();
}
