// The main window's items that start programs and open tool windows: what
// each starts, with which arguments and in which folder, the item's message
// when anything is missing, the close requests to the other logbook, and the
// page download.
#include "Bench.h"
#include "FakeNetwork.h"
#include "LaunchTargets.h"

#include "IniFile.h"
#include "InstanceEndpoint.h"
#include "Launcher.h"
#include "LinkFolder.h"
#include "qorCallBTelnet.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace radio::test {
namespace {

using zent::DialogKind;
using zent::LaunchRequest;

// Each test gets its own bench, station folder and launcher. The launcher records starts and close
// requests in place of starting programs, so the tests can compare what was asked for and in which
// order.
class Launching : public ::testing::Test {
protected:
    void SetUp() override {
        // A link folder of its own, so that tests running side by side never
        // meet each other's logbook endpoints.
        saved_ = qgetenv("ZENT_RUNTIME_DIR");
        // Set before the window is created, so that the window and the endpoints the tests make
        // agree on the same link folder. The launcher is handed over before create() as well.
        qputenv("ZENT_RUNTIME_DIR", path("run").toLocal8Bit());
        bench.station.launcher = &launcher;
        bench.create();
    }
    void TearDown() override { qputenv("ZENT_RUNTIME_DIR", saved_); }
    QByteArray saved_;
    TPktForm1& m() { return bench.main(); }
    QString path(const QString& rel) const { return QDir(bench.dir.path()).filePath(rel); }

    // An executable for every key of programs.ini, and the station's sub-folders.
    void installEverything() {
        zent::IniFile ini;
        for (const char* key : {"zentLog", "zentLog2", "ParlanceLogger", "ZENTpsk", "PSKdlls", "ZENTfsk", "Scope",
                                "qormorse", "Mcp_2000", "Magnify", "osk"}) {
            const QString program = path(QStringLiteral("bin/") + QLatin1String(key));
            QDir().mkpath(path("bin"));
            QFile f(program);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            // The execute bit is needed for the files to count as programs and not as plain text
            // files.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            ini.writeString("Programs", key, program);
        }
        ASSERT_TRUE(ini.saveAs(path("programs.ini")));
        // The folder names are not the keys of the programs: zentLog works in QORlog and ZENTfsk
        // in zentFSK.
        for (const char* folder : {"QORlog", "QORlog2", "parlancelog", "ZENTpsk", "zentFSK"}) QDir().mkpath(path(folder));
    }
    QStringList texts() const { return bench.dialogs.texts(); }

    Bench bench;
    zent::FakeLauncher launcher;
};

// One row of the table below. The same row serves both the test where the program starts and the
// one where it is missing, so a new item is covered in both by one entry.
struct Item {
    const char* what;
    std::function<void(TPktForm1&)> run;
    const char* key;
    const char* folder;        // working folder under the station folder; nullptr: the program's own
    bool rec;
    // Compared with the beginning of the message only, since the text goes on with the place that
    // was searched.
    const char* missing;       // the message when it cannot start
};

// Menu and tray items that start the same program have a row each, because they are separate
// actions. Logbook II has no row: it starts only after the other logbook has been asked to close,
// which needs the event loop, and these rows are checked right after the click.
const Item kItems[] = {
    {"QOR Logbook", [](TPktForm1& m) { m.QORLogbook1->trigger(); }, "zentLog", "QORlog", true,
     "Could not find ZENT Logger"},
    {"tray Logbook", [](TPktForm1& m) { m.Logbook1->trigger(); }, "zentLog", "QORlog", true,
     "Could not find ZENT Logger"},
    {"Parlance Logger", [](TPktForm1& m) { m.panelAction("ParlanceLogger1")->trigger(); }, "ParlanceLogger",
     "parlancelog", true, "Could not find ZENT Parlance Logger"},
    {"ZENT PSK", [](TPktForm1& m) { m.ZENTPSK1->trigger(); }, "ZENTpsk", "ZENTpsk", true, "Could not find ZENT PSK"},
    {"tray PSK", [](TPktForm1& m) { m.PSK2->trigger(); }, "ZENTpsk", "ZENTpsk", true, "Could not find ZENT PSK"},
    {"PSK installer", [](TPktForm1& m) { m.QQ7MDMdlls1->trigger(); }, "PSKdlls", "ZENTpsk", true,
     "Could not find the ZENT PSKdll installer."},
    {"FSK", [](TPktForm1& m) { m.ZENTFSK1->trigger(); }, "ZENTfsk", "zentFSK", true, "ZENTFSK was not found."},
    {"scope Start", [](TPktForm1& m) { m.BitBtn7->click(); }, "Scope", nullptr, false,
     "Could not find the Audio Scope. "},
    {"CW simulator", [](TPktForm1& m) { m.CWContestSimulatorCWPractice1->trigger(); }, "qormorse", nullptr, false,
     "qorMorse is available as a zip file"},
    {"memory program", [](TPktForm1& m) { m.Mcp20001->trigger(); }, "Mcp_2000", nullptr, true,
     "Could not find Kenwood Free Memory Management Program"},
    {"Magnifier", [](TPktForm1& m) { m.Magnifier1->trigger(); }, "Magnify", nullptr, true, "Could not find Magnifier"},
    {"on-screen keyboard", [](TPktForm1& m) { m.OnScreenKeyboard1->trigger(); }, "osk", nullptr, true,
     "Could not find On-ScreenKeyboard."},
};

TEST_F(Launching, EveryItemStartsItsProgramInItsFolder) {
    installEverything();
    m().Panel1->hide(); // the tray items act once the start panel is gone
    for (const Item& it : kItems) {
        SCOPED_TRACE(it.what);
        launcher.started.clear();
        bench.dialogs.clear();
        bench.dialogs.answerNext(zent::DialogButton::Yes); // the installer's question
        it.run(m());
        // Checked without waiting: the start happens inside the trigger or click itself. Exactly
        // one start also shows that no item starts a second program along with its own.
        ASSERT_EQ(launcher.started.size(), 1u);
        const LaunchRequest& r = launcher.started[0];
        EXPECT_EQ(r.program, path(QStringLiteral("bin/") + QLatin1String(it.key)));
        // The switch /rec is the sole argument where the row asks for it; otherwise the list must
        // be empty.
        EXPECT_EQ(r.arguments, it.rec ? QStringList{"/rec"} : QStringList{});
        // A row without a folder expects the folder of the program itself, which is bin for all
        // the programs made here.
        EXPECT_EQ(r.workingDir, it.folder ? path(QLatin1String(it.folder)) : path("bin"));
        // Other dialogs may appear, such as the installer's question, so only those of the error
        // kind fail the test.
        for (const auto& rec : bench.dialogs.records())
            EXPECT_NE(rec.kind, DialogKind::Error) << rec.text.toStdString();
    }
}

TEST_F(Launching, EveryItemShowsItsMessageWhenItsProgramOrFolderIsMissing) {
    // A fresh station folder: no programs.ini, no program sub-folders.
    for (const char* folder : {"QORlog", "QORlog2", "parlancelog", "ZENTpsk", "zentFSK"})
        QDir(path(folder)).removeRecursively();
    // Without this the tray rows would do nothing and show no message either.
    m().Panel1->hide();
    for (const Item& it : kItems) {
        SCOPED_TRACE(it.what);
        bench.dialogs.clear();
        bench.dialogs.answerNext(zent::DialogButton::Yes);
        it.run(m());
        EXPECT_TRUE(launcher.started.empty());
        ASSERT_FALSE(texts().isEmpty());
        // The last message is the one compared, because the installer's row asks its question
        // before it reports.
        EXPECT_TRUE(texts().last().startsWith(QLatin1String(it.missing))) << texts().last().toStdString();
    }
    // The message says where the program was looked for and how to name it.
    QDir().mkpath(path("ZENTpsk"));
    bench.dialogs.clear();
    m().ZENTPSK1->trigger();
    ASSERT_FALSE(texts().isEmpty());
    // With no programs.ini the search goes to the folder of the running program, here that of the
    // test itself, and the message names both that path and the line that would override it.
    EXPECT_EQ(texts().last(), "Could not find ZENT PSK\n\nLooked for " + QCoreApplication::applicationDirPath() +
                                  "/ZENTpsk.\nThe line ZENTpsk=<full path of the program> in " + path("programs.ini") +
                                  " names the program to start.");
    // A configured logbook II without its folder is not installed.
    installEverything();
    // The program is configured and present and only its folder is gone, which must be enough to
    // stop the start.
    QDir(path("QORlog2")).removeRecursively();
    bench.dialogs.clear();
    m().QORLogbookII1->trigger();
    // Logbook II is started from the answer to a close request, so its message too comes through
    // the event loop and has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts().isEmpty(); }, 5000));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith("ZENT Logger 2 is not yet installed.\n\nThe folder " + path("QORlog2") + " is missing."))
        << texts()[0].toStdString();
    EXPECT_TRUE(launcher.started.empty());
    // The system refusing a configured program is reported the same way.
    launcher.failStart = true;
    // The folder and the program both exist here, so the message can come only from the failed
    // start. It names the configured path in place of a place searched.
    bench.dialogs.clear();
    m().ZENTPSK1->trigger();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith("Could not find ZENT PSK\n\n" + path("bin/ZENTpsk") + " is there but the system did not start it."))
        << texts()[0].toStdString();
}

TEST_F(Launching, TrayItemsWaitForTheStartPanelToGo) {
    installEverything();
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // its window is not shown.
    ASSERT_FALSE(m().Panel1->isHidden());
    m().Logbook1->trigger();
    m().PSK2->trigger();
    m().Grayline2->trigger();
    // The events hold close requests as well as starts, so the tray Logbook has not even asked the
    // other logbook to close.
    EXPECT_TRUE(launcher.events.isEmpty());
    EXPECT_FALSE(bench.windows->TerminatorForm->isVisible());
    m().Panel1->hide();
    m().Grayline2->trigger();
    EXPECT_TRUE(bench.windows->TerminatorForm->isVisible());
    // The item toggles: a second trigger closes the window again.
    m().Grayline2->trigger();
    EXPECT_FALSE(bench.windows->TerminatorForm->isVisible());
}

TEST_F(Launching, InstallerNoStartsNothing) {
    installEverything();
    bench.dialogs.answerNext(zent::DialogButton::No);
    m().QQ7MDMdlls1->trigger();
    // No program was started and no logbook was asked to close. The two dialogs are the question
    // and the reply to No.
    EXPECT_TRUE(launcher.events.isEmpty());
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts()[0].startsWith("The PSK DLL installer needs to be run"));
    EXPECT_EQ(texts()[1], "Thank you.");
}

TEST_F(Launching, RadioTypeGatesTheSatelliteTools) {
    // The refused type comes first, while the windows are still closed. In the other order they
    // would be open already and could not show the refusal.
    for (int type : {4, 0}) {
        SCOPED_TRACE(type);
        m().state.RadioType = type;
        bench.dialogs.clear();
        m().Capture1->trigger();
        m().SkyCommander1->trigger();
        // Type 4 gets one message from each of the two items and no window. Type 0 gets both
        // windows, the second on page 5.
        const bool refused = type == 4;
        EXPECT_EQ(m().state.CaptureActive, !refused);
        EXPECT_EQ(bench.windows->Capture->isVisible(), !refused);
        EXPECT_EQ(bench.windows->zentControl2->isVisible(), !refused);
        if (refused)
            EXPECT_EQ(texts(), QStringList({"Tool is not available for TS-480 users.",
                                            "Tool is not available for TS-480 users."}));
        else
            EXPECT_EQ(bench.windows->zentControl2->MainPage->activePageIndex(), 5);
    }
}

TEST_F(Launching, UtilitiesItemsOpenTheirPage) {
    // Page 5 is not listed here because SkyCommander1 opens it. The window stays open between the
    // items, so each one must also change the page of a window already shown.
    const std::pair<QAction*, int> items[] = {{m().QUICKENTRYAccessories1, 0}, {m().RXPreferences1, 1},
                                              {m().RXAntetc1, 3}, {m().Environment1, 4}, {m().AutoMode1, 6}};
    for (const auto& [action, page] : items) {
        action->trigger();
        EXPECT_EQ(bench.windows->zentControl2->MainPage->activePageIndex(), page) << action->text().toStdString();
        EXPECT_TRUE(bench.windows->zentControl2->isVisible());
    }
}

TEST_F(Launching, LogbookIIWaitsForTheOlderLogbookToClose) {
    installEverything();
    zent::InstanceEndpoint older("zentLog");
    // Claiming the name makes this test the running older logbook, which the window then finds
    // under the service name zentLog.
    ASSERT_TRUE(older.claim());
    int asked = 0;
    QObject::connect(&older, &zent::InstanceEndpoint::closeRequested, [&] { ++asked; });
    m().QORLogbookII1->trigger();
    // The answer can arrive only through the event loop, which has not run since the trigger. A
    // start at this point would mean that nobody waited for it.
    EXPECT_TRUE(launcher.started.empty()); // not before the answer
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher.started.empty(); }, 5000));
    EXPECT_EQ(asked, 1);
    // The order is the point: the close request goes out before the start, and there is one of
    // each.
    EXPECT_EQ(launcher.events, QStringList({"close zentLog", "start " + path("bin/zentLog2")}));
    EXPECT_EQ(launcher.started[0].workingDir, path("QORlog2"));
}

TEST_F(Launching, AHungLogbookHoldsTheStartOnlyUntilTheTimeOut) {
    installEverything();
    QLocalServer hung; // takes the connection, never answers
    ASSERT_TRUE(hung.listen(zent::serviceSocketPath("zentLog")));
    // Short enough for a test, and long enough to tell a trigger that returns at once from one
    // that blocks.
    m().LogbookCloseTimeoutMs = 2000;
    QElapsedTimer t;
    t.start();
    m().QORLogbookII1->trigger();
    // 1500 lies well below the time-out of 2000, so a trigger that waited for the answer would
    // fail here.
    EXPECT_LT(t.elapsed(), 1500); // the window is not held for the time-out
    EXPECT_TRUE(launcher.started.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher.started.empty(); }, 10000));
    // The start must not come before the time-out has run. The 100 ms below 2000 allow for a timer
    // that fires slightly early.
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_EQ(launcher.events, QStringList({"close zentLog", "start " + path("bin/zentLog2")}));
    // A time-out is no refusal: the start goes ahead without a message.
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(Launching, OlderLogbookAsksLogbookIIWithoutWaiting) {
    installEverything();
    zent::InstanceEndpoint logbook2("zentLog2");
    ASSERT_TRUE(logbook2.claim());
    int asked = 0;
    QObject::connect(&logbook2, &zent::InstanceEndpoint::closeRequested, [&] { ++asked; });
    // This direction differs from logbook II: the start does not depend on the answer, so both
    // events are there as soon as the trigger returns.
    m().QORLogbook1->trigger();
    // Started at once, the request already on its way.
    EXPECT_EQ(launcher.events, QStringList({"close zentLog2", "start " + path("bin/zentLog")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
    // Gives a late answer time to arrive, so that a message wrongly shown after it would be caught
    // by the next check.
    QTest::qWait(50);
    EXPECT_TRUE(texts().isEmpty());

    // A logbook II that refuses is reported.
    logbook2.release();
    QLocalServer refusing;
    ASSERT_TRUE(refusing.listen(zent::serviceSocketPath("zentLog2")));
    // A logbook II that answers, but with an error: whatever it is sent, it replies "ERROR busy"
    // and a line end.
    QObject::connect(&refusing, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = refusing.nextPendingConnection();
        // The socket is also the context of the connection, so the handler goes away with it and
        // cannot use a deleted socket.
        QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
            s->readAll();
            s->write("ERROR busy\n");
            s->flush();
        });
    });
    m().QORLogbook1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts().isEmpty(); }, 5000));
    EXPECT_EQ(texts(), QStringList{"Warning! ZENT Log II application did not close."});
    // Two starts, one from each trigger: the refusal is reported but does not hold back the older
    // logbook.
    EXPECT_EQ(launcher.started.size(), 2u);
}

TEST_F(Launching, StaleLogbookIISocketIsRemovedNotReportedAsARefusal) {
    installEverything();
    // What a crashed logbook II leaves: its socket file, nobody listening.
    const QString socket = zent::serviceSocketPath("zentLog2");
    // A plain system socket is used because QLocalServer removes its file when it closes. bind()
    // creates the file and close() leaves it behind, as a crash would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    // The path must be shorter than the field, not equal to it: the zero that ends it comes from
    // the cleared structure and needs one byte of room.
    ASSERT_LT(size_t(name.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    // Makes sure the stale file is really there, or the wait for its removal below would succeed
    // at once and prove nothing.
    ASSERT_TRUE(QFileInfo::exists(socket));

    m().QORLogbook1->trigger();
    // The start does not wait for the stale socket to be dealt with.
    EXPECT_EQ(launcher.started.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(socket); }, 10000));
    QTest::qWait(0);
    // The file may vanish just before the close request reports its result. Running the pending
    // events lets a wrong warning appear before the texts are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    // The name is free again: logbook II can claim it.
    zent::InstanceEndpoint logbook2("zentLog2");
    EXPECT_TRUE(logbook2.claim());
}

TEST_F(Launching, PageDownloadKeepsOnlyAWholeSmallPage) {
    zent::test::FakeNetwork network;
    m().Network = &network;
    const QString page = path("theindex.htm");
    // The good page must come first, because the other cases check that it is still on disk. The
    // oversized answer has status 200 and no network error and is one byte over the limit, so its
    // size alone is the reason to refuse it.
    struct Case {
        const char* what;
        zent::test::Answer answer;
        bool ok;
    } cases[] = {
        {"page", {200, QNetworkReply::NoError, "<html>news</html>"}, true},
        {"not found", {404, QNetworkReply::ContentNotFoundError, "gone"}, false},
        {"no host", {0, QNetworkReply::HostNotFoundError, {}}, false},
        {"oversized", {200, QNetworkReply::NoError, QByteArray(TPktForm1::kIndexPageMaxBytes + 1, 'x')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.dialogs.clear();
        network.next = c.answer;
        m().Label12DblClick();
        // The result is shown when the reply has finished, so the dialog is the signal that the
        // file can be read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !texts().isEmpty(); }, 5000));
        EXPECT_EQ(texts(), QStringList{c.ok ? "Download successful" : "Download unsuccessful"});
        // The last good page stays as it was.
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The same content is expected in all four cases: the first writes it, the other three
        // must neither replace nor empty it.
        EXPECT_EQ(f.readAll(), QByteArray("<html>news</html>"));
    }
    ASSERT_FALSE(network.requests.empty());
    EXPECT_EQ(network.requests[0].url().scheme(), "https");
    // A page address that is not HTTPS is never fetched.
    m().IndexPageUrl = "http://example.org/theindex.htm";
    bench.dialogs.clear();
    // Counted before the click, so that the comparison shows that no request was made at all. The
    // message is there without waiting, as there is no reply to wait for.
    const size_t asked = network.requests.size();
    m().Label12DblClick();
    EXPECT_EQ(network.requests.size(), asked);
    EXPECT_EQ(texts(), QStringList{"Download unsuccessful"});
}

TEST_F(Launching, LicenseCallbookAndSlideRule) {
    // "License" toggles the memo with terms.txt.
    bench.writeFile("terms.txt", {"Use at your own risk."});
    // The button toggles, so the memo has to start hidden for the first click to show it.
    m().Memo10->hide();
    m().Button127->click();
    EXPECT_FALSE(m().Memo10->isHidden());
    EXPECT_EQ(m().Memo10->toPlainText(), "Use at your own risk.");
    m().Button127->click();
    EXPECT_TRUE(m().Memo10->isHidden());

    // The callbook opens, and warns when offline.
    for (bool online : {true, false}) {
        bench.dialogs.clear();
        // Replaces the check of the connection, so the result does not depend on the network of
        // the machine running the test.
        m().InternetConnected = [online] { return online; };
        m().CallBook1->trigger();
        EXPECT_TRUE(bench.windows->CallbookForm->isVisible());
        // Being offline adds one warning, but the form opens in both cases.
        EXPECT_EQ(texts().size(), online ? 0 : 1);
    }

    // The real "Slide Rule" box beside the frequency, no stand-in.
    EXPECT_EQ(m().findChildren<zent::CheckBox*>("SCheckbox8").size(), 1);
    // The panel may be absent, and then there is nothing to search for a second box.
    if (m().AnswerPanel) {
        EXPECT_FALSE(m().AnswerPanel->findChild<QWidget*>("SCheckbox8"));
    }
    // Any earlier mode must not decide the result: index 0 is a mode in which the slide rule
    // works, index 2 below is memory mode.
    m().RadioGroup8->setItemIndex(0);
    m().SCheckbox8->setChecked(true);
    EXPECT_TRUE(bench.windows->SlideRuleFm->isVisible());
    m().SCheckbox8->setChecked(false);
    EXPECT_FALSE(bench.windows->SlideRuleFm->isVisible());
    // Memory mode refuses it with one message.
    m().RadioGroup8->setItemIndex(2);
    bench.dialogs.clear();
    m().SCheckbox8->setChecked(true);
    // The box goes back to unchecked by itself. That change must not bring a second message, which
    // the comparison with exactly one text verifies.
    EXPECT_FALSE(m().SCheckbox8->checked());
    EXPECT_FALSE(bench.windows->SlideRuleFm->isVisible());
    EXPECT_EQ(texts(), QStringList{"Error.  SlideRule does not work in Memory mode."});
}

TEST_F(Launching, SharedItemsAreOneActionAndNoMenuIsAPlaceholder) {
    // The ShortCuts items that other menus also hold are the same action,
    // so their shortcut is never ambiguous.
    int parlance = 0, instructions = 0;
    // Submenus are found as well, since the search goes through all descendants of the menu bar.
    for (QMenu* menu : m().menuBar()->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            // Adds 1 when this entry is the very same action object. A copy with the same text
            // would not count, and the total below would fall short of 2.
            parlance += a == m().panelAction("ParlanceLogger1");
            instructions += a == m().panelAction("ShortcutInstructions1");
            // No menu holds only an item named as itself.
            if (menu->actions().size() == 1) {
                // A menu whose single entry repeats its title would be an empty shell; a single
                // entry with another text is allowed.
                EXPECT_NE(a->text(), menu->title()) << menu->title().toStdString();
            }
        }
    }
    EXPECT_EQ(parlance, 2);
    EXPECT_EQ(instructions, 2);
    EXPECT_TRUE(m().panelAction("ParlanceLogger1")->isEnabled());
    EXPECT_EQ(m().panelAction("ParlanceLogger1")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(m().TrayIcon1->contextMenu(), m().ZENTpu);
}

// No window is needed here: the target table and the request are tested directly, with a folder
// and a settings file of their own.
TEST(LaunchTargets, SuiteProgramsLiveBesideZent2UnlessConfigured) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("programs.ini");
    // The spelling on the disk wins: the request must name qorlog2 as it exists.
    QDir(dir.path()).mkpath("qorlog2"); // found without regard to case
    const LaunchTarget* log2 = FindLaunchTarget("zentLog2");
    ASSERT_TRUE(log2);
    // The settings file does not exist yet, so the program falls back to its key inside the given
    // folder, /opt/zent/bin/zentLog2.
    LaunchRequest r = LaunchRequestFor(*log2, dir.path(), ini, "/opt/zent/bin");
    EXPECT_EQ(r.program, "/opt/zent/bin/zentLog2");
    EXPECT_EQ(r.arguments, QStringList{"/rec"});
    EXPECT_EQ(r.workingDir, dir.filePath("qorlog2"));
    // An outside program has no default: only programs.ini names it.
    const LaunchTarget* osk = FindLaunchTarget("osk");
    ASSERT_TRUE(osk);
    // An empty program path is how the request says that there is nothing to start.
    EXPECT_TRUE(LaunchRequestFor(*osk, dir.path(), ini, "/opt/zent/bin").program.isEmpty());
    zent::IniFile f;
    f.writeString("Programs", "osk", "/usr/bin/kbd");
    // The blanks around the path are deliberate: the request further down must come back without
    // them.
    f.writeString("Programs", "zentLog2", " /home/op/zentLog2 ");
    ASSERT_TRUE(f.saveAs(ini));
    // The same arguments gave an empty program a moment ago, so the settings file is read again
    // for each request and a change takes effect without a restart.
    r = LaunchRequestFor(*osk, dir.path(), ini, "/opt/zent/bin");
    EXPECT_EQ(r.program, "/usr/bin/kbd");
    // This target has no station folder, so it runs in the folder that holds its program.
    EXPECT_EQ(r.workingDir, "/usr/bin");
    EXPECT_EQ(LaunchRequestFor(*log2, dir.path(), ini, "/opt/zent/bin").program, "/home/op/zentLog2");
    // An unknown key gives a null pointer, so callers have to check the result before they use it.
    EXPECT_EQ(FindLaunchTarget("sndvol32"), nullptr);
}

} // namespace
} // namespace radio::test
