// Creation of the main window and the windows beside it.
#include "Bench.h"

#include "InstanceEndpoint.h"
#include "qorCallBTelnet.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

// What a TS-2000 type gets on the wire while the windows are created; the
// satellite window reads the satellite memory last, as it is made.
const Transcript kCreationTs2000 = {"PS;", "PS;", ";;;PS1;", "PS;", ";;;;PS1;", "AI2;", "AI2:", "EX01200000;",
                                   "SA;", "SA;"};
// The same as the TS-2000 list without its first four entries, the power-on queries and the first
// wake-up burst; the remaining six match one for one.
const Transcript kCreationTs480 = {";;;;PS1;", "AI2;", "AI2:", "EX01200000;", "SA;", "SA;"};

} // namespace

TEST(Creation, Ts2000WakesTheRadioAndProbesIt) {
    Bench bench;
    bench.setRadioType(0);
    bench.create();
    // The whole list is compared, so an extra, missing or reordered command during creation fails
    // here.
    EXPECT_EQ(bench.sent(), kCreationTs2000);
    TPktForm1& m = bench.main();
    EXPECT_TRUE(m.created());
    EXPECT_EQ(m.sButton1->caption(), "START");
    EXPECT_TRUE(m.sButton1->isEnabled());
    // Creation found no power-on answer yet; the radio's "PS1;", handled once
    // the event loop runs, then clears the flag.
    EXPECT_FALSE(m.state.PortForced);
    EXPECT_EQ(m.Label86->caption(), "starting");
    EXPECT_TRUE(m.state.AutoInfoOn);
    EXPECT_TRUE(m.state.RadioAnswered) << "the radio's \"?;\" to the probe reached the start terminal";
    EXPECT_EQ(m.CSm0Packet.startString(), TPktForm1::kSm0Off);
    EXPECT_EQ(m.StatusBar1->panelText(0), " Version 2.09 ");
    EXPECT_EQ(m.StatusBar1->panelText(3), "RX");
    EXPECT_EQ(m.StatusBar1->panelText(5), " K-Type");
    EXPECT_EQ(m.StatusBar1->panelText(8), "AI on");
    // The panel holds port and baud rate between blanks, as in " COM3 38400 ". No port is set in
    // this test, so only the leading blank is checked.
    EXPECT_EQ(m.StatusBar1->panelText(4).left(1), " ");
    EXPECT_EQ(m.RadioGroup6->itemIndex(), 1);
    EXPECT_EQ(m.Label31->caption(), "SWR     1...1.5...2.....3           ");
    EXPECT_EQ(bench.cat->flow(), zent::FlowControl::Hardware);
}

TEST(Creation, Ts480SkipsThePowerOnBurstAndHidesTheTs2000Tools) {
    // The simulated model and the configured type are set separately and have to agree: type 4 is
    // the TS-480.
    Bench bench(Model::TS480);
    bench.setRadioType(4);
    bench.create();
    EXPECT_EQ(bench.sent(), kCreationTs480);
    TPktForm1& m = bench.main();
    EXPECT_EQ(m.windowTitle(), "ZENT for TS-480 - Experimental for now");
    EXPECT_EQ(m.StatusBar1->panelText(5), " TS-480");
    EXPECT_EQ(m.CSm0Packet.startString(), "SM0");
    // Visibility is asked by position in the page control, so each sheet is fetched by its number
    // and then turned into its current index.
    for (int n : {1, 2, 3, 13}) EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.tabSheet(n)))) << n;
    EXPECT_EQ(m.RadioGroup3->items(), QStringList{"0"});
    EXPECT_EQ(m.RadioGroup7->count(), 2);
    EXPECT_EQ(m.ComboBox3->count(), 8);
    EXPECT_EQ(m.TrackBar4->maximum(), 200);
    EXPECT_FALSE(m.Button144->isEnabled());
    EXPECT_FALSE(m.SUB1->isEnabled());
}

TEST(Creation, ThePortThatWillNotOpenEndsTheCreationWithItsMessages) {
    Bench bench(Model::TS2000, Link::NoPort);
    bench.create();
    TPktForm1& m = bench.main();
    // Creation stops at the port: nothing is sent, the button stays at "Wait" instead of "START",
    // and both messages appear, in this order.
    EXPECT_TRUE(bench.sent().empty());
    EXPECT_EQ(m.sButton1->caption(), "Wait");
    EXPECT_FALSE(m.Panel1->isVisibleTo(&m));
    // Without a port setting the defaults apply, COM1 at 57600.
    EXPECT_EQ(m.ComPort1->port(), "COM1");
    EXPECT_EQ(m.ComPort1->baudRate(), 57600);
    EXPECT_EQ(bench.dialogs.texts(),
              (QStringList{"No TS-2000 to PC connection detected. Exit ZENT. Please connect serial cable and restart.",
                           "No TS-2000 to PC connection detected. Exit ZENT; connect serial cable and restart."}));
}

TEST(Creation, ConfigurationVariants) {
    struct Case {
        const char* what;
        std::optional<QStringList> cfg;
        int type;
        bool speech;
        QString style;
        QString panel5;
    };
    // A bad line is replaced on its own and the others stay valid: type 9 falls back to 0 while
    // "Carbon" and speech are kept. The panel text does not simply follow the type, since type 1
    // shows " K-Type" here but " Old PC" when it is clicked later.
    const Case cases[] = {
        {"missing", std::nullopt, 0, false, "Windows", " K-Type"},
        {"SpeechOff", QStringList{"2", "Carbon", "true", "SpeechOff", "FN42"}, 2, false, "Carbon", " E-TypeI"},
        {"SpeechOn", QStringList{"3", "Auric", "true", "SpeechOn", "FN42"}, 3, true, "Auric", " E-TypeII"},
        {"line 3 false", QStringList{"0", "Windows", "false", "SpeechOff", ""}, 0, false, "Windows", " K-Type"},
        {"unknown style", QStringList{"1", "Neon", "true", "SpeechOff", ""}, 1, false, "Windows", " K-Type"},
        {"bad radio type", QStringList{"9", "Carbon", "true", "SpeechOn", ""}, 0, true, "Carbon", " K-Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench;
        if (c.cfg) bench.writeFile("ZENT.cfg", *c.cfg);
        bench.create();
        TPktForm1& m = bench.main();
        EXPECT_TRUE(m.created()) << "every step of the creation runs";
        EXPECT_EQ(m.state.RadioType, c.type);
        EXPECT_EQ(m.RadioGroup22->itemIndex(), c.type);
        EXPECT_EQ(m.state.SpeechOn, c.speech);
        EXPECT_EQ(m.SCheckbox6->checked(), c.speech);
        EXPECT_EQ(m.state.StyleName, c.style);
        EXPECT_EQ(m.StatusBar1->panelText(5), c.panel5);
        // Expected in each row, also where the third line says "false": creation switches auto
        // information on whatever the file holds.
        EXPECT_EQ(m.StatusBar1->panelText(8), "AI on");
        EXPECT_FALSE(m.CheckBox13->checked());
        EXPECT_EQ(m.state.PctHighMHz, 1300.0);
        EXPECT_EQ(m.StringGrid4->cells(7, 0), "P.Out");
    }
}

TEST(Creation, UnknownStyleChecksTheWindowsItem) {
    Bench bench;
    bench.writeFile("ZENT.cfg", {"0", "Neon", "true", "SpeechOff", ""});
    bench.create();
    // The fallback has to show in the menu as well as in the stored name, so the item for
    // "Windows" is the one checked.
    EXPECT_TRUE(bench.main().oggleWin7AeroGlass1->isChecked());
    EXPECT_FALSE(bench.main().Fancy1->isChecked());
}

TEST(Creation, SnowButtonOnlyInItsSeason) {
    // The year is the same for all rows, so 2 January lies before 22 November here and still
    // counts. The season therefore has to be judged by month and day, not as one span of dates.
    const struct { int month, day; bool shown; } cases[] = {{11, 21, false}, {11, 22, true}, {12, 31, true}, {1, 2, true}, {1, 3, false}};
    for (const auto& c : cases) {
        Bench bench;
        bench.now = QDateTime(QDate(2026, c.month, c.day), QTime(9, 0));
        bench.create();
        // The main window is never shown in this test, so isVisible() would be false for
        // everything; isVisibleTo() tells whether the button would appear along with its window.
        EXPECT_EQ(bench.main().Button250->isVisibleTo(&bench.main()), c.shown) << c.month << "/" << c.day;
        EXPECT_EQ(bench.main().Label102->isVisibleTo(&bench.main()), c.shown);
    }
}

TEST(Creation, ListsPortAndBaudFromTheStationFolder) {
    Bench bench;
    bench.writeFile("TalktoMe.txt", {"Frequency", "Mode"});
    bench.writeFile("k2kcommands.txt", {"MYCALL"});
    // A rate other than 57600 is chosen on purpose: it must be taken over as it stands and also
    // bring up the warning checked at the end.
    bench.writeFile("zent2.ini", {"[ComPort]", "Port=COM3", "BaudRate=38400"});
    bench.create();
    TPktForm1& m = bench.main();
    EXPECT_EQ(m.Memo8->lines(), (QStringList{"Frequency", "Mode"}));
    EXPECT_EQ(m.Memo1->lines(), QStringList{"MYCALL"});
    EXPECT_EQ(m.ComPort1->port(), "COM3");
    EXPECT_EQ(m.StatusBar1->panelText(4), " COM3 38400 ");
    EXPECT_TRUE(bench.dialogs.texts().contains(
        "Baud rate on both the radio and the software MUST be set to 57600.  Anything else results in very poor "
        "performance. Set TS-2000 with MENU#56 (or Preferences> Change TS-2000B for the B). Set the software with "
        "Preferences> Serial Port /Baud."));
}

TEST(Creation, EveryWindowOfTheTableExistsHiddenWithItsName) {
    Bench bench;
    bench.create();
    // Stops the test on a wrong count, as front() and back() below need a filled list. The main
    // window comes first in it and GridForm1 last.
    ASSERT_EQ(bench.windows->all.size(), 39u);
    EXPECT_EQ(bench.windows->all.front()->objectName(), "PktForm1");
    EXPECT_EQ(bench.windows->all.back()->objectName(), "GridForm1");
    EXPECT_EQ(bench.windows->CallbookForm->objectName(), "CallbookForm");
    EXPECT_EQ(bench.windows->DXNMainForm->Edit15->text(), "");
    for (const auto& w : bench.windows->all) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST(Creation, RadioTypeClickNamesTheTypeInTheStatusBar) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    // Indexed by the position in RadioGroup22. The last text is " TS480", without the hyphen that
    // creation puts in the same panel.
    const char* texts[] = {" K-Type", " Old PC", " E-TypeI", " E-TypeII", " TS480"};
    // The type starts at 0, so this order makes each step a real change: 0 to 1, 1 to 4, 4 to 0, 0
    // to 3 and 3 to 2. Setting the index already selected might not count as a click.
    for (int i : {1, 4, 0, 3, 2}) {
        m.RadioGroup22->setItemIndex(i);
        EXPECT_EQ(m.StatusBar1->panelText(5), texts[i]);
    }
    EXPECT_EQ(m.state.RadioType, 0) << "the type in use changes only at creation";
}

TEST(SingleInstance, ASecondCopyIsTurnedAway) {
    // No Bench is made in this test, so the application object has to be set up here before the
    // name is claimed.
    app();
    std::unique_ptr<zent::InstanceEndpoint> first, second;
    QString error;
    ASSERT_TRUE(ClaimSingleInstance(first, &error)) << error.toStdString();
    // A false result has two meanings, told apart by the error text: empty when another copy holds
    // the name, filled when the claim itself failed.
    EXPECT_FALSE(ClaimSingleInstance(second, &error));
    EXPECT_TRUE(error.isEmpty()) << "taken, not failed";
    EXPECT_TRUE(first->isTaken() == false);
    // Destroying the first endpoint gives up the name, as the end of the first copy would; only
    // then can the second claim succeed.
    first.reset();
    EXPECT_TRUE(ClaimSingleInstance(second, &error)) << "the name is free once the first copy ended";
}

TEST(Creation, MissingOperatingHintsAreToldOnce) {
    Bench bench;
    // The file is removed after the Bench has set up its folder and before create(), which looks
    // for it.
    QFile::remove(QDir(bench.dir.path()).filePath("Instructions.txt"));
    bench.create();
    // Comparing the complete list shows that the message comes once and that no other dialog joins
    // it; the missing file does not stop creation.
    EXPECT_EQ(bench.dialogs.texts(), QStringList{"Instructions file is missing."});
    EXPECT_TRUE(bench.main().created());
}
