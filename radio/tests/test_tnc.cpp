// The internal TNC: the port handed to the TNC and back, the exact bytes of
// every terminal button, the terminal fed by the simulated TNC (whose text
// never reaches an answer handler and is never answered), the command lists
// and the DX spot composer.
#include "Bench.h"

#include "LinkClient.h"
#include "LinkServer.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

// Terminal lines end in LF then CR, while the command lists further down go out with CR then LF.
// The checks compare bytes, so the two endings must stay apart.
const std::string kBeaconLine = "BEACON EVERY 0\n\r";
// Seven bytes: LF, CR, the control byte 0x03, the two printable characters ^ and C, LF, CR. The ^
// also ends the hex escape, which would otherwise take the C as one more hex digit.
const std::string kCommandMode = std::string("\n\r\x03^C\n\r");

struct TncBench {
    TncBench() {
        bench.create();
        m().RadioGroup10->setItemIndex(1);  // the TNC lives on the sub receiver
        start();
    }
    TPktForm1& m() { return bench.main(); }
    // Sets a new zero point for the transcript, the pauses and the dialogs. settle() comes first
    // so that traffic still under way from earlier steps falls before the mark and is not counted
    // against the next action.
    void start() {
        bench.settle();
        bench.mark();
        bench.clock.clearPauses();
        bench.dialogs.clear();
    }
    // Enabled itself (its tab may be disabled around it).
    static bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
    // The tab's position is looked up from its sheet, so n need not equal the index in the tab
    // bar.
    bool tabShown(int n) { return m().PageControl1->isTabVisible(m().PageControl1->indexOf(m().tabSheet(n))); }
    Bench bench;
};

} // namespace

TEST(TncPort, PacketOnHandsThePortToTheTncAndItsTextOnlyToTheTerminal) {
    TncBench t;
    EXPECT_FALSE(t.tabShown(1));
    EXPECT_FALSE(t.tabShown(2));
    t.m().Button5->click();
    // The whole transcript is compared, so this also proves that switching over sends nothing
    // besides the one command.
    EXPECT_EQ(t.bench.sent(), Transcript{"TC 0;"});
    EXPECT_TRUE(t.bench.radio.state().tnc);
    EXPECT_TRUE(t.tabShown(1));
    EXPECT_EQ(t.m().PageControl1->activePage(), t.m().tabSheet(1));
    EXPECT_FALSE(t.ownEnabled(t.m().Button5));
    EXPECT_TRUE(t.ownEnabled(t.m().Button6));
    EXPECT_FALSE(t.m().tabSheet(5)->isEnabled());
    EXPECT_FALSE(t.m().RadioGroup2->isEnabled());
    EXPECT_TRUE(t.m().CheckBox38->checked());
    EXPECT_EQ(t.m().Label9->caption(), "Terminal Active");

    // A TNC line that looks like a CAT answer retunes nothing.
    const QString vfoA = t.m().VfoADigits, shown = t.m().Label11->caption();
    // Well-formed frequency frames for 7 MHz: had they reached the answer handlers, VFO A and the
    // main display would have moved.
    t.bench.radio.tncSend("FA00007000000;IF00007000000     +000000000020000000;\r\ncmd:", t.bench.clock.nowMs());
    t.bench.settle();
    // These two checks give the next two their meaning: the text did arrive and was shown, so the
    // unchanged frequency is not just a sign that nothing was delivered.
    EXPECT_TRUE(t.m().ComTerminal1->screen().text().contains("cmd:"));
    EXPECT_TRUE(t.m().ComTerminal1->screen().text().contains("FA00007000000;"));
    EXPECT_EQ(t.m().VfoADigits, vfoA);
    EXPECT_EQ(t.m().Label11->caption(), shown);
    // Feeds the packet splitter directly instead of going through the port. Even a complete answer
    // must be ignored while the TNC has the port; the Packet off test feeds the same frame and
    // expects it to be taken.
    t.m().ComPort1->packets().feed(QByteArray("FB00007000000;"));
    EXPECT_NE(t.m().VfoBDigits, "00007000000");

    // Terminal queries from the air are never answered.
    t.start();
    // Device attributes, cursor position, ENQ and identify: requests that a VT-style terminal
    // normally answers by itself. A reply would go out through the port into the TNC as if it had
    // been typed.
    t.bench.radio.tncSend("\x1b[c\x1b[6n\x05\x1bZ", t.bench.clock.nowMs());
    t.bench.settle();
    EXPECT_TRUE(t.bench.sent().empty());
}

TEST(TncPort, PacketOffSendsItsStepsInOrderAndTheAnswersComeBack) {
    TncBench t;
    t.m().Button5->click();
    t.start();
    t.m().Button6->click();
    // Order and repeats both count: the beacon line goes out twice as terminal text, then once in
    // the semicolon form, then TC 1; twice. The last literal is split in two because "\x03C" would
    // be read as the single character 0x3C.
    EXPECT_EQ(t.bench.sent(), (Transcript{"TC 0;", kBeaconLine, kBeaconLine, "BEACON EVERY 0;", "TC 1;", "TC 1;",
                                          std::string("\x03" "C\n\r")}));
    EXPECT_EQ(t.bench.clock.pauses(), (std::vector<int>{30, 30}));
    EXPECT_FALSE(t.bench.radio.state().tnc);
    EXPECT_FALSE(t.tabShown(1));
    EXPECT_FALSE(t.tabShown(2));
    EXPECT_TRUE(t.ownEnabled(t.m().Button5));
    EXPECT_FALSE(t.ownEnabled(t.m().Button6));
    EXPECT_TRUE(t.m().tabSheet(5)->isEnabled());
    EXPECT_FALSE(t.m().CheckBox38->checked());
    EXPECT_FALSE(t.m().Timer1->enabled());  // auto-information is on
    // The frame that was ignored while the TNC had the port now sets VFO B, so answers are being
    // handled again.
    t.m().ComPort1->packets().feed(QByteArray("FB00007000000;"));
    EXPECT_EQ(t.m().VfoBDigits, "00007000000");
}

TEST(TncPort, ShutDownSendsTheBeaconLinesAndResumesAutoInformation) {
    TncBench t;
    t.m().Button5->click();
    t.start();
    t.m().Button224->click();
    // Differs from Packet off in one write: AI2; goes out after the second TC 1; and before the
    // closing control line.
    EXPECT_EQ(t.bench.sent(), (Transcript{"TC 0;", kBeaconLine, kBeaconLine, "BEACON EVERY 0;", "TC 1;", "TC 1;", "AI2;",
                                          std::string("\x03" "C\n\r")}));
    EXPECT_FALSE(t.bench.radio.state().tnc);
    t.m().ComPort1->packets().feed(QByteArray("FB00007000000;"));
    EXPECT_EQ(t.m().VfoBDigits, "00007000000");
}

TEST(TncPort, WithoutTheSubReceiverPacketOnSaysWhyAndChangesNothing) {
    TncBench t;
    // Undoes the choice made by the bench's constructor. start() follows the setup, so whatever
    // these two settings send is not taken for output of the button.
    t.m().RadioGroup10->setItemIndex(0);
    t.m().CheckBox13->setChecked(true);  // polling instead of auto-information
    t.start();
    t.m().Button5->click();
    EXPECT_TRUE(t.bench.sent().empty());
    // A refused Packet on must leave polling running; stopping the timer before the check would
    // leave the display without updates.
    EXPECT_TRUE(t.m().Timer1->enabled());
    EXPECT_TRUE(t.ownEnabled(t.m().Button5));
    EXPECT_FALSE(t.tabShown(1));
    EXPECT_EQ(t.bench.dialogs.texts(),
              QStringList{"The SubRadio MUST be ON to turn the packet on from here and the AI function turned ON"});
}

TEST(TncTerminal, EveryButtonSendsItsExactBytes) {
    TncBench t;
    t.m().Button5->click();
    struct Case { zent::Button* button; std::string bytes; };
    const Case cases[] = {
        {t.m().Button13, kCommandMode},
        {t.m().Button14, "CONVERSE\n\r"},
        {t.m().Button15, "DISPLAY\n\r"},
        {t.m().Button16, "RESTART\n\r"},
        {t.m().Button69, "RESET\n\r"},
    };
    for (const Case& c : cases) {
        // A new mark for each button, so every transcript holds the bytes of one click only.
        t.start();
        c.button->click();
        EXPECT_EQ(t.bench.sent(), Transcript{c.bytes}) << c.button->objectName().toStdString();
    }
    t.start();
    // The spaces around the call are deliberate: the expected connect line has none, so the text
    // must be trimmed before it is sent.
    t.m().Edit2->setText("  RS0ISS-4 ");
    t.m().Button17->click();
    // Two separate writes with one pause of 20 between the marks: the TNC is brought to command
    // mode first, since in converse mode the connect line would be taken as text to send.
    EXPECT_EQ(t.bench.sent(), (Transcript{kCommandMode, "C RS0ISS-4\n\r"}));
    EXPECT_EQ(t.bench.clock.pauses(), std::vector<int>{20});

    t.start();
    t.m().Edit1->setText("hello there");
    t.m().Button7->click();
    // The typed text is wrapped in LF CR on both sides and sent in one write. The box is emptied
    // afterwards, so a second click does not repeat the line.
    EXPECT_EQ(t.bench.sent(), Transcript{"\n\rhello there\n\r"});
    EXPECT_TRUE(t.m().Edit1->text().isEmpty());
    // Looks at the far end: the simulated TNC itself got the text. Only the start of the line is
    // matched here; the full bytes are fixed by the transcript check above.
    EXPECT_NE(t.bench.radio.tncReceived().find("\n\rhello th"), std::string::npos);

    // Shut Terminal: the terminal lets go of the port; only DISPLAY still goes out.
    t.m().Button67->click();
    EXPECT_EQ(t.m().Label9->caption(), "Terminal Inactive");
    EXPECT_EQ(t.m().ComTerminal1->comPort(), nullptr);
    t.start();
    t.m().Button14->click();
    t.m().Button15->click();
    EXPECT_EQ(t.bench.sent(), Transcript{"DISPLAY\n\r"});
    // ... and back: connected, packet off.
    t.m().Button67->click();
    EXPECT_EQ(t.m().Label9->caption(), "Terminal Active");
    EXPECT_NE(t.m().ComTerminal1->comPort(), nullptr);
    EXPECT_FALSE(t.bench.radio.state().tnc);
}

TEST(TncSettings, SelectorsWriteTheTncMenuItems) {
    TncBench t;
    EXPECT_EQ(t.m().RadioGroup4->items(), (QStringList{"MAIN", "SUB"}));
    EXPECT_EQ(t.m().RadioGroup4->itemIndex(), 1);
    t.m().RadioGroup4->setItemIndex(0);
    t.m().RadioGroup4->setItemIndex(1);
    t.m().RadioGroup5->setItemIndex(0);
    t.m().RadioGroup5->setItemIndex(1);
    // Four selections give six writes. RadioGroup4 sends its item twice per change, with the index
    // as last digit. RadioGroup5 sends once and is inverted: index 0 writes 1 and index 1 writes
    // 0, so the two groups cannot share one mapping.
    EXPECT_EQ(t.bench.sent(), (Transcript{"EX04600000;", "EX04600000;", "EX04600001;", "EX04600001;", "EX04700001;",
                                          "EX04700000;"}));
}

TEST(TncLists, LoadSaveAndReloadTheOperatorsCommands) {
    TncBench t;
    t.m().Button68->click();
    EXPECT_EQ(t.bench.dialogs.texts(), QStringList{"Your Personal Packet commands list is missing."});
    // With no list loaded and the packet side off, the send button brings up a second dialog and
    // writes nothing. The count is 2 because the dialogs have not been cleared since the first
    // one.
    t.m().Button9->click();
    EXPECT_EQ(t.bench.dialogs.records().size(), 2u);
    EXPECT_TRUE(t.bench.sent().empty());

    t.m().Memo4->setLines({"MYCALL W1AW-1", "BTEXT ZENT"});
    t.m().Button10->click();
    EXPECT_EQ(t.bench.readFile("yourcommands.txt"), (QStringList{"MYCALL W1AW-1", "BTEXT ZENT"}));
    // Emptying the memo before loading proves that the lines come back from the file and are not
    // just left over.
    t.m().Memo4->clear();
    t.m().Button68->click();
    EXPECT_EQ(t.m().Memo4->lines(), (QStringList{"MYCALL W1AW-1", "BTEXT ZENT"}));

    // The list is sent only after Packet on; start() then drops the TC 0; from the transcript.
    t.m().Button5->click();
    t.start();
    t.m().Button9->click();
    // Each memo line is a write of its own, and two lines record two pauses of 20, one per line.
    EXPECT_EQ(t.bench.sent(), (Transcript{"MYCALL W1AW-1\r\n", "BTEXT ZENT\r\n"}));
    EXPECT_EQ(t.bench.clock.pauses(), (std::vector<int>{20, 20}));
}

TEST(TncTerminal, MenuItemsShowTheTabAndChooseTheFont) {
    TncBench t;
    // Triggering a disabled QAction does nothing, so the item is enabled by hand first.
    t.m().Packet1->setEnabled(true);
    t.m().Packet1->trigger();
    EXPECT_TRUE(t.tabShown(2));
    EXPECT_TRUE(t.m().tabSheet(2)->isEnabled());
    // The menu item shows and enables sheet 2, yet the page brought to the front is sheet 10.
    EXPECT_EQ(t.m().PageControl1->activePage(), t.m().tabSheet(10));

    const QFont chosen(QStringLiteral("Monospace"), 17);
    // The queued answer serves one font dialog only. The second trigger finds none and counts as
    // cancelled, but it still opens a dialog, hence two records at the end.
    t.bench.dialogs.answerNextFont(chosen);
    t.m().Fonts1->trigger();
    EXPECT_EQ(t.m().ComTerminal1->font().pointSize(), 17);
    t.m().Fonts1->trigger();  // cancelled: the font stays
    EXPECT_EQ(t.m().ComTerminal1->font().pointSize(), 17);
    EXPECT_EQ(t.bench.dialogs.records().size(), 2u);
}

TEST(TncSpotComposer, CaptureThenAddItWritesTheSpotLineAndPublishesTheFrequency) {
    QTemporaryDir tmp;
    const QByteArray saved = qgetenv("ZENT_RUNTIME_DIR");
    // Set before the server and client exist, so that both meet in the temporary directory and not
    // in that of a program already running on this machine.
    qputenv("ZENT_RUNTIME_DIR", (tmp.path() + QStringLiteral("/run")).toLocal8Bit());
    {
        app();
        zent::LinkServer server(QStringLiteral("ZENT2"));
        ASSERT_EQ(server.listen(), zent::LinkServer::ListenResult::Listening);
        Bench bench;
        // The link is handed over before create(), so the windows have it from the start.
        bench.station.link = &server;
        bench.create();
        TPktForm1& m = bench.main();
        // Declared before the client and therefore destroyed after it: the lambda below writes to
        // this list by reference.
        QStringList item1;
        zent::LinkClient client(QStringLiteral("ZENT2"));
        QObject::connect(&client, &zent::LinkClient::dataReceived,
                         [&](const QString&, const QString& item, const QString& value) {
                             if (item == QLatin1String("zentDDEItem1")) item1 << value;
                         });
        client.advise(QStringLiteral("zentDDESConv1"), QStringLiteral("zentDDEItem1"));
        client.start();
        // Waits with the event loop running, for up to five seconds. An assertion, because without
        // a connection the published value could never arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.isConnected(); }, 5000));

        m.Button28->click();
        EXPECT_FALSE(m.GroupBox1->isHidden());
        EXPECT_EQ(m.GroupBox1->title(), "DX Spot");
        m.Label11->setCaption("14.02500");
        m.Button29->click();
        EXPECT_EQ(m.Label17->caption(), "14.02500");
        EXPECT_TRUE(QTest::qWaitFor([&] { return item1.contains("14.02500"); }, 5000));
        m.Edit6->setText("DL1ABC");
        m.Button27->click();
        // The captured 14.02500 MHz becomes 14025.0 kHz, and the line ends in a space after the
        // call.
        EXPECT_EQ(m.Edit1->text(), "DX 14025.0 DL1ABC ");
        EXPECT_TRUE(m.GroupBox1->isHidden());

        m.Button28->click();
        // A caption that is no number stands for "nothing captured". Add It must then leave the
        // earlier line alone and keep the box open.
        m.Label17->setCaption("Label17");
        m.Button27->click();
        EXPECT_EQ(m.Edit1->text(), "DX 14025.0 DL1ABC ");
        EXPECT_FALSE(m.GroupBox1->isHidden());
        m.Button52->click();
        EXPECT_TRUE(m.Edit1->text().isEmpty());
        EXPECT_TRUE(m.GroupBox1->isHidden());
    }
    // Restored after the inner block has closed, so the server, client and bench are torn down
    // while the variable still names the temporary directory.
    qputenv("ZENT_RUNTIME_DIR", saved);
}
