// The callbook window's reading of listings and its connection, against a
// fake service on 127.0.0.1.
#include "FakeCallbookServer.h"

#include "CallbookListing.h"
#include "qorCallBTelnet.h"

#include "Dialogs.h"
#include "qorTelnetLines.h"

#include <gtest/gtest.h>

#include <QMenuBar>

#include <QApplication>
#include <QTest>

#include <memory>
#include <optional>

using namespace zent;
using namespace zent::callbook;
using namespace zent::callbook::testing;

namespace {

// Qt allows one application object per process, so the first call makes it and later calls return
// the same one. QApplication keeps a reference to argc and uses argv for as long as it lives,
// which is why both are static.
QApplication* app() {
    static int argc = 1;
    static char name[] = "test_callbook";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// Splits at LF and lets trimmed() take off a CR, so both kinds of line end work. The test for an
// empty line comes before the trimming, so a line holding only a CR stays in the list as an empty
// string.
QStringList linesOf(const QByteArray& text) {
    QStringList out;
    for (const QByteArray& l : text.split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l).trimmed();
    return out;
}

// ---- the listing, as plain lines ----------------------------------------

struct ListingCase {
    const char* what;
    QStringList lines;
    // These are the values expected from readListing() after its cutting and trimming, not the raw
    // lines.
    QString call, first, city, state, county, grid;
};

// Each case changes one line of the full listing and leaves the rest, so a wrong value in another
// field shows that the fields are not read independently. The changed lines are 0 for the call, 1
// for the name, 3 for the city, 8 for the county and 9 for the grid.
TEST(CallbookListing, ValuesPickedOutOfTheLines) {
    const QStringList found = linesOf(foundListing());
    // Works on a copy, so a change made for one case does not reach the next.
    auto with = [&](int i, const QString& line) {
        QStringList l = found;
        l[i] = line;
        return l;
    };
    // The limits differ by form of name: without a comma the first 10 characters are kept
    // ("ABCDEFGHIJ"), after a comma 8 ("MAXIMILI"). A county line that lacks the word County after
    // the name gives an empty county, and a city line without a comma goes whole into the city and
    // leaves the state empty.
    const ListingCase cases[] = {
        {"a whole listing", found, "K0XYZ", "JONATHAN", "SPRINGFIELD", "IL", "Sangamon", "EN59xt"},
        {"call without Class:", with(0, "Call: N0ABC"), "N0ABC", "JONATHAN", "SPRINGFIELD", "IL", "Sangamon", "EN59xt"},
        {"call after the first colon only", with(0, "Call:  AB1CD  Note: x Class: GENERAL"), "AB1CD  Note: x", "JONATHAN",
         "SPRINGFIELD", "IL", "Sangamon", "EN59xt"},
        {"name without a comma", with(1, "PRINCE"), "K0XYZ", "PRINCE", "SPRINGFIELD", "IL", "Sangamon", "EN59xt"},
        {"long name without a comma", with(1, "ABCDEFGHIJKLMNOP"), "K0XYZ", "ABCDEFGHIJ", "SPRINGFIELD", "IL", "Sangamon",
         "EN59xt"},
        {"long first name", with(1, "DOE,  MAXIMILIANUS ALEXANDER"), "K0XYZ", "MAXIMILI", "SPRINGFIELD", "IL",
         "Sangamon", "EN59xt"},
        {"county without the word", with(8, "County: Sangamon"), "K0XYZ", "JONATHAN", "SPRINGFIELD", "IL", "", "EN59xt"},
        {"county in capitals", with(8, "COUNTY: Sangamon County"), "K0XYZ", "JONATHAN", "SPRINGFIELD", "IL", "Sangamon",
         "EN59xt"},
        {"grid cut to 7 characters", with(9, "Grid: EN59xt12345"), "K0XYZ", "JONATHAN", "SPRINGFIELD", "IL", "Sangamon",
         "EN59xt"},
        {"city line without a comma", with(3, "SPRINGFIELD IL 62701"), "K0XYZ", "JONATHAN", "SPRINGFIELD IL 62701", "",
         "Sangamon", "EN59xt"},
        {"only the call line came", QStringList{"Call: K0XYZ Class: EXTRA"}, "K0XYZ", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Listing l = readListing(c.lines);
        // The call line alone is enough for found(), as the last case shows; the other fields may
        // then be empty.
        ASSERT_TRUE(l.found());
        EXPECT_EQ(l.call, c.call);
        EXPECT_EQ(l.firstName, c.first);
        EXPECT_EQ(l.city, c.city);
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.county, c.county);
        EXPECT_EQ(l.grid, c.grid);
    }
}

// Two lines in front of the listing check that the name, street and city are found relative to the
// call line and not from the top of the text.
TEST(CallbookListing, LinesOfTheLabelsAndTheLastMatchingLines) {
    QStringList lines = QStringList{"callbook>", "banner"} + linesOf(foundListing());
    lines << "grid: FN31pr (moved)"; // a later grid line wins, whatever its letter case
    const Listing l = readListing(lines);
    // Counts from 0 over all lines, including the two that were put in front.
    EXPECT_EQ(l.callLine, 2);
    EXPECT_EQ(l.nameText, "DOE, JONATHAN Q");
    EXPECT_EQ(l.streetText, "12 ELM ST");
    EXPECT_EQ(l.cityText, "SPRINGFIELD, IL 62701");
    EXPECT_EQ(l.extra[0], "Latitude: 39.78");
    EXPECT_EQ(l.extra[2], "Source: fake");
    EXPECT_EQ(l.gridText, "grid: FN31pr (moved)");
    // The listing's own grid, EN59xt, is replaced by the later line, and the remark after the
    // locator is cut off.
    EXPECT_EQ(l.grid, "FN31pr");
    EXPECT_EQ(l.latitudeText, "Latitude: 39.78");
    EXPECT_EQ(l.longitudeText, "Longitude: -89.65");
    EXPECT_EQ(l.countyText, "County: Sangamon County");
}

// The first line that decides wins: after "Sorry" a later call line is ignored. With neither,
// found() and notFound are both false, so a caller cannot take one for the opposite of the other.
TEST(CallbookListing, SorryBeforeCallIsNotFoundAndNeitherLeavesAllEmpty) {
    const Listing sorry = readListing({"Sorry, K0QQQ is not in the database", "Call: K0XYZ Class: EXTRA"});
    EXPECT_TRUE(sorry.notFound);
    EXPECT_FALSE(sorry.found());
    const Listing none = readListing({"callbook>", "Unknown command"});
    EXPECT_FALSE(none.notFound);
    EXPECT_FALSE(none.found());
    EXPECT_TRUE(none.call.isEmpty());
}

// The cases sit on both sides of the two limits: 4 lines (call, name, street, city) make a listing
// usable, and 14 make it complete.
TEST(CallbookListing, CompleteAndUsable) {
    const QStringList all = linesOf(foundListing());
    struct {
        int lines;
        bool complete, usable;
    } cases[] = {{0, false, false}, {3, false, false}, {4, false, true}, {13, false, true}, {14, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(listingComplete(all.mid(0, c.lines)), c.complete);
        EXPECT_EQ(listingUsable(all.mid(0, c.lines)), c.usable);
    }
    // A refusal is complete with a single line, so a look-up need not wait for 14 lines that will
    // not come.
    EXPECT_TRUE(listingComplete({"Sorry"}));
}

// The caption leaves out the postal code, while the address keeps the city line whole. The address
// starts and ends with a line of one space, which makes six lines in all.
TEST(CallbookListing, SummaryAndAddressLines) {
    const Listing l = readListing(linesOf(foundListing()));
    EXPECT_EQ(summaryCaption(l, "cb.test"),
              QString(12, ' ') + "K0XYZ    JONATHAN    12 ELM ST    SPRINGFIELD, IL      reported grid: EN59xt"
                                 "  reported county: Sangamon" +
                  QString(32, ' ') + "(Listing courtesy cb.test)");
    EXPECT_EQ(addressLines(l.callText, l.nameText, l.streetText, l.cityText),
              (QStringList{" ", "Amateur Radio Station K0XYZ", "DOE, JONATHAN Q", "12 ELM ST", "SPRINGFIELD, IL 62701", " "}));
}

TEST(CallbookListing, ReceivedBytesAreCleaned) {
    EXPECT_EQ(cleanLine("  Call: K0XYZ\t Class: EXTRA \r"), "Call: K0XYZ Class: EXTRA");
    // The length of 17 is needed because the text holds a zero byte, at which std::string would
    // otherwise stop. Only the escape byte itself is dropped: the "[31m" after it is printable and
    // stays.
    EXPECT_EQ(cleanLine(std::string("\x1b[31mDOE,\x00 JO\xff\xfeHN", 17)), "[31mDOE, JOHN");
    EXPECT_EQ(cleanLine("\x01\x02\x7f"), "");
}

// The filter remembers its state from line to line, so the steps must run in this order on one
// object.
TEST(CallbookListing, FilterHidesClusterRepliesUntilOwnCallOrSpot) {
    struct Step {
        const char* line;
        bool shown;
    };
    // "show/wwv" starts the hiding, which also swallows "SFI=70"; the line with the own call ends
    // it and is itself shown. "sh/dx 5" starts it again and the "DX de" spot ends it. An empty
    // line is not shown.
    const Step withCall[] = {{"Call: K0XYZ", true}, {"show/wwv", false}, {"SFI=70", false}, {"N0CALL de node", true},
                             {"sh/dx 5", false},    {"14025 JA1XX", false}, {"DX de K1AB: 14025", true}, {"", false}};
    LineFilter f("N0CALL ");
    for (const auto& s : withCall) EXPECT_EQ(f.pass(s.line), s.shown) << s.line;
    // Without an own call every line clears the filter: only the command lines are hidden.
    LineFilter radio;
    const Step noCall[] = {{"show/dx", false}, {"14025 JA1XX", true}, {"show/muf", false}, {"Call: K0XYZ", true}};
    for (const auto& s : noCall) EXPECT_EQ(radio.pass(s.line), s.shown) << s.line;
}

// ---- the window against the fake service --------------------------------

struct Served {
    // Collects what the window hands to its host through the callbacks, so that tests can check it
    // without a real main window.
    QString caption;
    // Every call is kept rather than the last one, so a test can tell a single fill from a
    // repeated one.
    std::vector<Listing> fills;
    QStringList printList;
    int printShown = 0;
};

struct WindowRig {
    QApplication* application = app(); // before the server's socket
    FakeCallbookServer server;
    ScriptedDialogs dialogs;
    Served served;
    // "CF" both shows the summary caption and fills the fields. The window asks for the mode
    // through a callback, so a test can change it between look-ups.
    QString mode = "CF";
    // Declared last and therefore destroyed first, while the server, the dialogs and the record
    // that its callbacks write to still exist.
    std::unique_ptr<TCallbookForm> form;

    // Without a port the rig connects to its own fake server; a given port lets a test aim at one
    // where nothing listens. With printList false the two print callbacks stay unset, as for a
    // host that has no label list yet.
    explicit WindowRig(bool radioProgram = false, std::optional<quint16> port = std::nullopt, bool printList = true,
                       int answerTimeoutMs = 3000) {
        CallbookServices s;
        s.dialogs = &dialogs;
        s.settings.host = "127.0.0.1";
        s.settings.port = port ? *port : server.port();
        s.ownCall = "N0CALL";
        s.radioProgram = radioProgram;
        // The callbacks hold the rig's address, so a rig must stay where it was built and not be
        // copied or moved.
        s.mode = [this] { return mode; };
        s.setMainCaption = [this](const QString& c) { served.caption = c; };
        s.fill = [this](const Listing& l) { served.fills.push_back(l); };
        if (printList) {
            s.showPrintList = [this] { ++served.printShown; };
            s.appendPrintList = [this](const QStringList& l) { served.printList << l; };
        }
        s.answerTimeoutMs = answerTimeoutMs;
        form = std::make_unique<TCallbookForm>(std::move(s));
    }

    bool connect() {
        form->Button40Click();
        // Connected, and the service's greeting has come (it is not part of any look-up).
        return waitUntil([&] { return form->connected() && form->memRcvMessage2->toPlainText().contains("callbook>"); });
    }
    void find(const QString& call) {
        form->Edit14->setText(call);
        form->Button42Click();
    }
    // The 6000 ms are longer than the rig's default answer time-out of 3000 ms, so a look-up that
    // the window gives up also ends within this wait. True means only that nothing is pending any
    // more, not that a listing was found.
    bool lookupDone() { return waitUntil([&] { return !form->lookupPending(); }, 6000); }
    // Idle means that the connect button is offered and the find button is not. The rig does not
    // show the form, so isVisible() would be false for both; isVisibleTo() leaves that out of
    // account.
    bool idle() const { return form->Button40->isVisibleTo(form.get()) && !form->Button42->isVisibleTo(form.get()); }
};

TEST(CallbookWindow, FoundListingFillsLabelsCaptionAndFields) {
    WindowRig r;
    EXPECT_EQ(r.form->windowTitle(), "U.S. Callbook de 127.0.0.1");
    ASSERT_TRUE(r.connect());
    EXPECT_EQ(r.form->StatusBar1->panelText(0), "Connected to 127.0.0.1");
    EXPECT_FALSE(r.idle());
    // Typed in lower case on purpose: the server must receive it in capitals.
    r.find("k0xyz");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_EQ(r.server.received, QList<QByteArray>{"K0XYZ"});
    EXPECT_EQ(r.form->Label2->text(), "Call: K0XYZ       Class: EXTRA");
    EXPECT_EQ(r.form->Label3->text(), "DOE, JONATHAN Q");
    EXPECT_EQ(r.form->Label5->text(), "SPRINGFIELD, IL 62701");
    EXPECT_EQ(r.form->Label10->text(), "County: Sangamon County");
    EXPECT_EQ(r.form->Label14->text(), "Grid: EN59xt");
    EXPECT_EQ(r.form->Label13->text(), "Source: fake");
    EXPECT_TRUE(r.served.caption.startsWith(QString(12, ' ') + "K0XYZ    JONATHAN"));
    ASSERT_EQ(r.served.fills.size(), 1u);
    EXPECT_EQ(r.served.fills[0].grid, "EN59xt");
    // The banner came before the look-up and is not part of the listing.
    EXPECT_FALSE(r.form->Memo5->toPlainText().contains("Welcome"));

    // Check mode shows the summary and fills nothing; any other mode does neither.
    r.mode = "C";
    r.served.caption.clear();
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_FALSE(r.served.caption.isEmpty());
    // Still the one fill from the first look-up, since mode "C" adds none.
    EXPECT_EQ(r.served.fills.size(), 1u);
    r.mode = "";
    r.served.caption.clear();
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_TRUE(r.served.caption.isEmpty());
    // The window's own labels are filled whatever the mode; the mode governs only what goes to the
    // host.
    EXPECT_EQ(r.form->Label3->text(), "DOE, JONATHAN Q");
}

TEST(CallbookWindow, SorryAndAddToPrinting) {
    WindowRig r;
    r.mode = "";
    // The answer depends on the call sign, so one connection can serve first a miss and then a
    // hit.
    r.server.reply = [](const QByteArray& call) {
        if (call == "K0XYZ") return Reply{{foundListing()}};
        return Reply{{"Sorry, " + call + " was not found\r\ncallbook>\r\n"}};
    };
    ASSERT_TRUE(r.connect());
    r.find("K0QQQ");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_EQ(r.form->Label2->text(), "Callsign not found.");
    EXPECT_EQ(r.served.caption, "Callsign not found."); // whatever the mode
    EXPECT_TRUE(r.served.fills.empty());
    r.form->Button1Click();
    EXPECT_EQ(r.served.printShown, 1);
    // After a miss the button still opens the print list but adds no address to it.
    EXPECT_TRUE(r.served.printList.isEmpty());

    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    r.form->Button1Click();
    EXPECT_EQ(r.served.printList,
              (QStringList{" ", "Amateur Radio Station K0XYZ", "DOE, JONATHAN Q", "12 ELM ST", "SPRINGFIELD, IL 62701", " "}));
}

// The logbook creates its label list after the callbook window and hands it over later.
TEST(CallbookWindow, PrintListHandedOverLaterOffersPrintAndAddToPrinting) {
    WindowRig r(false, std::nullopt, false);
    ASSERT_TRUE(r.connect());
    // The Print menu does not exist until the callbacks are set, so code using Print1 has to
    // expect a null pointer.
    EXPECT_EQ(r.form->Print1, nullptr);
    EXPECT_FALSE(r.form->Button1->isVisibleTo(r.form.get()));

    r.form->setPrintList([&] { ++r.served.printShown; }, [&](const QStringList& l) { r.served.printList << l; });
    ASSERT_NE(r.form->Print1, nullptr);
    const QList<QAction*> menus = r.form->menuBar()->actions();
    // The new menu must go directly in front of Display and not at the end of the bar.
    EXPECT_EQ(menus.indexOf(r.form->Print1->menuAction()) + 1, menus.indexOf(r.form->Display1->menuAction()));
    EXPECT_TRUE(r.form->Button1->isVisibleTo(r.form.get()));
    r.form->Print2->trigger();
    EXPECT_EQ(r.served.printShown, 1);
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    r.form->Button1Click();
    // The six lines are one address block, including the blank line at each end.
    EXPECT_EQ(r.served.printList.size(), 6);
}

TEST(CallbookWindow, ListingArrivingInPiecesIsReadWhole) {
    const QByteArray all = foundListing("\n"); // LF-only line ends too
    // Cuts the name line after "DO", so the first piece ends without a line end and the rest of
    // the line has to be joined to it.
    const int cut1 = all.indexOf("DOE") + 2;   // inside a line
    const int cut2 = all.indexOf("12 ELM");    // after the name line: not usable yet
    struct Case {
        // With 1400 ms per piece the window's timer runs while only the call and name lines are
        // there, fewer than the 4 a usable listing needs, so it has to go on waiting. Both delays
        // together, 2800 ms, stay below the 3000 ms answer time-out.
        const char* what;
        int delayMs;
    } cases[] = {{"split across reads", 30}, {"pieces slower than the timer", 1400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig r;
        r.server.reply = [&](const QByteArray&) {
            return Reply{{all.left(cut1)}, {all.mid(cut1, cut2 - cut1), c.delayMs}, {all.mid(cut2), c.delayMs}};
        };
        ASSERT_TRUE(r.connect());
        r.find("K0XYZ");
        ASSERT_TRUE(r.lookupDone());
        ASSERT_EQ(r.served.fills.size(), 1u);
        EXPECT_EQ(r.served.fills[0].firstName, "JONATHAN");
        EXPECT_EQ(r.served.fills[0].city, "SPRINGFIELD");
        EXPECT_EQ(r.served.fills[0].grid, "EN59xt");
        // A slow listing must not raise a "no answer" message on its way.
        EXPECT_TRUE(r.dialogs.records().empty());
    }
}

TEST(CallbookWindow, DropMidListingSaysSoFillsNothingAndGoesIdle) {
    WindowRig r;
    r.server.reply = [](const QByteArray&) {
        // The true makes the server drop the connection after this piece. Two lines are below the
        // four of a usable listing, so the window has nothing it may fill in.
        return Reply{{"Call: K0XYZ       Class: EXTRA\r\nDOE, JONATHAN Q\r\n", 0, true}};
    };
    ASSERT_TRUE(r.connect());
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_TRUE(r.served.fills.empty());
    // The message may come a little after the look-up has ended, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return r.dialogs.last() != nullptr; }));
    EXPECT_TRUE(r.dialogs.last()->text.contains("closed before the listing was complete"));
    EXPECT_EQ(r.form->StatusBar1->panelText(0), "Disconnected from 127.0.0.1");
    EXPECT_TRUE(r.idle());
    // Usable again: a new connection looks up normally.
    r.server.reply = [](const QByteArray&) { return Reply{{foundListing()}}; };
    ASSERT_TRUE(r.connect());
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    EXPECT_EQ(r.served.fills.size(), 1u);
}

TEST(CallbookWindow, RefusedConnectSaysWhyAndStaysIdle) {
    // Port 0 lets the system pick a free port. The server closes at the end of the block, which
    // leaves a port number where nothing listens.
    quint16 closedPort;
    {
        QTcpServer s;
        // Qt's sockets need the application object, and this test may be the first to run, before
        // any rig has made one.
        app();
        s.listen(QHostAddress::LocalHost, 0);
        closedPort = s.serverPort();
    }
    for (bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio program" : "logbook");
        WindowRig r(radio, closedPort);
        r.form->Button40Click();
        ASSERT_TRUE(waitUntil([&] { return !r.dialogs.records().empty(); }));
        const QString text = r.dialogs.last()->text;
        EXPECT_TRUE(text.contains("refused", Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(text.contains("Host was not found or connection was refused."));
        // The hint about the Internet connection belongs to the logbook only; the radio program
        // gets the same message without it.
        EXPECT_EQ(text.contains("An Internet connection is required to use this function."), !radio);
        EXPECT_TRUE(r.idle());
        EXPECT_TRUE(r.form->Button40->isEnabled());
        // The status text tells how the connection ended: "Disconnected" after a refused connect,
        // "Disconnected from" and the host after a drop, and "Disconnected." with a full stop
        // after the button.
        EXPECT_EQ(r.form->StatusBar1->panelText(0), "Disconnected");
        // A look-up asked for meanwhile is dropped with the connection.
        EXPECT_FALSE(r.form->lookupPending());
    }
}

// After the bad data comes a proper listing in both cases, so the test asks for more than
// survival: the reader must find its way back to whole lines.
TEST(CallbookWindow, EndlessLineAndBinaryGarbageAreSurvived) {
    QByteArray endless(1 << 20, 'A');
    QByteArray garbage;
    // 37 is odd, so the formula runs through all 256 byte values before it repeats, 16 times over
    // in 4096 bytes. That includes zero bytes, control characters and line ends.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 37 + 11) & 0xff);
    struct Case {
        const char* what;
        Reply reply;
    } cases[] = {
        {"endless line", Reply{{endless.left(300000)}, {endless, 20}, {"\r\n" + foundListing(), 20}}},
        {"binary garbage", Reply{{garbage}, {"\r\n\x1b[2J\x07\r\n" + foundListing(), 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig r;
        r.server.reply = [&](const QByteArray&) { return c.reply; };
        ASSERT_TRUE(r.connect());
        r.find("K0XYZ");
        ASSERT_TRUE(r.lookupDone());
        ASSERT_EQ(r.served.fills.size(), 1u) << r.dialogs.texts().join(";").toStdString();
        EXPECT_EQ(r.served.fills[0].call, "K0XYZ");
        for (const QString& line : r.form->memRcvMessage2->lines()) {
            // The traffic view must hold neither a line above the limit nor any character outside
            // printable ASCII, 0x20 to 0x7e.
            EXPECT_LE(line.size(), int(kMaxLineBytes));
            for (QChar ch : line) EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7f);
        }
    }
}

// A service that answers a call sign with lines that never end: the window
// stays live, keeps a bounded traffic, and closes the connection with a
// message once the answer is past all reason.
TEST(CallbookWindow, AnEndlessAnswerIsCutOffWithAMessage) {
    // The look-up's own time-out must not end it first on a slow machine.
    WindowRig r(false, std::nullopt, true, 600000);
    // One block is 64 lines of 57 bytes, line ends included, or 3648 bytes. No line starts with
    // "Call:" or "Sorry", so the answer cannot end as a listing or as a refusal.
    QByteArray lines;
    for (int i = 0; i < 64; ++i) lines += "Endless text of a callbook service that never stops sen\r\n";
    r.server.endless = lines;
    ASSERT_TRUE(r.connect());
    int ticks = 0;
    // A timer of 0 ms fires whenever the event loop comes round, so the count shows whether the
    // window still handled events while the data poured in.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(0);
    r.find("K0XYZ");
    ASSERT_TRUE(waitUntil([&] { return !r.dialogs.records().empty(); }, 120000)) << "never cut off";
    EXPECT_TRUE(r.dialogs.last()->text.contains("without ending its answer")) << r.dialogs.last()->text.toStdString();
    EXPECT_GT(ticks, 1) << "the event loop ran while the answer came";
    EXPECT_FALSE(r.form->lookupPending());
    EXPECT_TRUE(r.served.fills.empty());
    EXPECT_TRUE(r.idle());
    EXPECT_LE(r.form->memRcvMessage2->blockCount(), kMaxTrafficLines + 1);
    // Seen from the server's side, so the connection is really closed and not just shown as closed
    // in the window.
    EXPECT_TRUE(waitUntil([&] { return !r.server.hasClient(); }, 30000)) << "the connection stayed open";
    // Closing the connection must not add a second message, such as the one for a dropped listing.
    EXPECT_EQ(r.dialogs.records().size(), 1u);
}

TEST(CallbookWindow, NoAnswerIsGivenUpWithAMessage) {
    WindowRig r;
    // An empty Reply sends nothing at all, so it is the window's answer time-out of 3000 ms that
    // ends the look-up.
    r.server.reply = [](const QByteArray&) { return Reply{}; };
    ASSERT_TRUE(r.connect());
    r.find("K0XYZ");
    ASSERT_TRUE(r.lookupDone());
    ASSERT_NE(r.dialogs.last(), nullptr);
    EXPECT_EQ(r.dialogs.last()->text, "No answer from 127.0.0.1.");
    EXPECT_TRUE(r.served.fills.empty());
}

TEST(CallbookWindow, EmptyFindAndDisconnect) {
    WindowRig r;
    ASSERT_TRUE(r.connect());
    r.find("");
    // Checked without a wait: an empty call sign is turned down within the click itself, before
    // anything is sent.
    ASSERT_NE(r.dialogs.last(), nullptr);
    EXPECT_EQ(r.dialogs.last()->text, "Please enter a call sign and try again.");
    r.form->Button41Click();
    EXPECT_TRUE(r.idle());
    EXPECT_EQ(r.form->StatusBar1->panelText(0), "Disconnected.");
    // The server handles the disconnect in its own time; once the client is gone, the list of
    // received lines is final and can be compared.
    ASSERT_TRUE(waitUntil([&] { return !r.server.hasClient(); }));
    EXPECT_EQ(r.server.received, QList<QByteArray>{"quit"}); // the empty find sent nothing
}

} // namespace
