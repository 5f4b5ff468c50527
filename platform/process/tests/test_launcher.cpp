// Programs start only by absolute path with literal arguments in their own
// folder, and a close request never holds up the event loop.
#include "Launcher.h"

#include "InstanceEndpoint.h"
#include "LinkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace zent {
namespace {

// One application object serves every test and is never deleted. argc and argv are static because
// QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication* app()
{
    static int argc = 1;
    static char name[] = "test_launcher";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

// Each test gets its own temporary folder, with ZENT_RUNTIME_DIR pointing at "run" inside it, so
// files of one test can't meet those of another.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(tmp_.isValid());
        saved_ = qgetenv("ZENT_RUNTIME_DIR");
        qputenv("ZENT_RUNTIME_DIR", (tmp_.path() + "/run").toLocal8Bit());
    }
    void TearDown() override { qputenv("ZENT_RUNTIME_DIR", saved_); }

    QString path(const QString& name) const { return QDir(tmp_.path()).filePath(name); }
    // Creates missing parent folders too, so "bin/report" works in an empty temporary folder.
    // Without `executable` the file has no execute bit at all, which is what the "not executable"
    // case relies on.
    QString makeFile(const QString& name, const QByteArray& text, bool executable)
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        f.close();
        QFile::Permissions perm = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perm |= QFile::ExeOwner;
        f.setPermissions(perm);
        return p;
    }

    QTemporaryDir tmp_;
    QByteArray saved_;
};

TEST_F(LauncherTest, ChecksFolderAndProgramBeforeStarting)
{
    const QString prog = makeFile("QORlog/zentlog", "#!/bin/sh\n", true);
    const QString plain = makeFile("QORlog/readme", "text", false);
    QDir().mkpath(path("QORlog"));
    // launch() looks at the folder before the program, so the rows expecting NoProgram all name a
    // good folder. An empty folder skips that check. The last row needs the isFile() test: a
    // folder exists and usually carries execute permission, so the other checks would let it
    // through.
    struct Case {
        const char* what;
        LaunchRequest request;
        LaunchResult result;
    } cases[] = {
        {"ready", {prog, {"/rec"}, path("QORlog")}, LaunchResult::Started},
        {"no working folder asked", {prog, {}, {}}, LaunchResult::Started},
        {"folder missing", {prog, {"/rec"}, path("QORlog2")}, LaunchResult::NoFolder},
        {"folder relative", {prog, {"/rec"}, "QORlog"}, LaunchResult::NoFolder},
        {"folder is a file", {prog, {"/rec"}, plain}, LaunchResult::NoFolder},
        {"nothing configured", {QString(), {"/rec"}, path("QORlog")}, LaunchResult::NoProgram},
        {"relative program", {"zentlog", {"/rec"}, path("QORlog")}, LaunchResult::NoProgram},
        {"program missing", {path("QORlog/other"), {}, path("QORlog")}, LaunchResult::NoProgram},
        {"not executable", {plain, {}, path("QORlog")}, LaunchResult::NoProgram},
        {"program is a folder", {path("QORlog"), {}, path("QORlog")}, LaunchResult::NoProgram},
    };
    for (const Case& c : cases) {
        FakeLauncher fake;
        EXPECT_EQ(fake.launch(c.request), c.result) << c.what;
        if (c.result == LaunchResult::Started) {
            ASSERT_EQ(fake.started.size(), 1u) << c.what;
            EXPECT_EQ(fake.started[0], c.request) << c.what;
        } else {
            EXPECT_TRUE(fake.started.empty()) << c.what;
            // FakeLauncher logs its event before anything else in startDetached(), so an empty
            // list proves that the start was never attempted.
            EXPECT_TRUE(fake.events.isEmpty()) << c.what;
        }
    }
    // The request passes every check here; Failed comes only from startDetached() returning false.
    FakeLauncher refusing;
    refusing.failStart = true;
    EXPECT_EQ(refusing.launch({prog, {}, path("QORlog")}), LaunchResult::Failed);
}

TEST_F(LauncherTest, RealStartPassesArgumentsLiterallyInTheWorkingFolder)
{
    // The started program writes its folder and each argument on a line.
    const QString out = path("out.txt");
    const QString prog = makeFile("bin/report",
                                  "#!/bin/sh\npwd > \"$OUT\"\nfor a in \"$@\"; do echo \"[$a]\" >> \"$OUT\"; done\n", true);
    QDir().mkpath(path("work dir"));
    // The detached script inherits this process's environment and finds its output file through
    // OUT.
    qputenv("OUT", out.toLocal8Bit());
    ProcessLauncher launcher;
    // If a shell parsed this argument, the semicolon would end the command and touch would create
    // "pwned"; $(id) would be replaced by the output of id.
    const QString hostile = QStringLiteral("x; touch %1 $(id)").arg(path("pwned"));
    ASSERT_EQ(launcher.launch({prog, {"/rec", hostile}, path("work dir")}), LaunchResult::Started);
    // A detached start returns before the script is done. Three line ends mean it has finished:
    // one from pwd and one for each of the two arguments.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') == 3;
    }, 10000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The canonical path is compared because pwd can print the resolved folder when the temporary
    // path goes through a symbolic link.
    EXPECT_EQ(lines, QStringList({QFileInfo(path("work dir")).canonicalFilePath(), "[/rec]", "[" + hostile + "]"}));
    EXPECT_FALSE(QFile::exists(path("pwned")));
}

// A close request's answer, with a timer running meanwhile to show that the
// event loop was never held.
struct CloseOutcome {
    // Stays empty until the callback runs, which keeps "no answer yet" apart from a refusal.
    std::optional<bool> accepted;
    int ticks = 0;
    bool calledInline = false;
    qint64 ms = 0;
};

// Sends one close request and runs the event loop until it is answered. The wait outlasts the
// request's own time-out by 5 s, since the callback writes into the local outcome and has to run
// before this returns.
CloseOutcome askToClose(Launcher& launcher, const QString& service, int timeoutMs)
{
    CloseOutcome o;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++o.ticks; });
    tick.start(10);
    QElapsedTimer t;
    t.start();
    launcher.requestClose(service, timeoutMs, [&](bool ok) { o.accepted = ok; });
    // Read before the event loop gets a turn: a value already present means the callback ran
    // inside requestClose().
    o.calledInline = o.accepted.has_value();
    (void)QTest::qWaitFor([&] { return o.accepted.has_value(); }, timeoutMs + 5000);
    o.ms = t.elapsed();
    return o;
}

// Endpoint and request share this thread, so both make progress only while askToClose() runs the
// event loop. The fake records the event and then passes the request to the real
// Launcher::requestClose().
TEST_F(LauncherTest, CloseRequestReachesOurEndpoint)
{
    InstanceEndpoint logbook("zentLog");
    ASSERT_TRUE(logbook.claim());
    int asked = 0;
    QObject::connect(&logbook, &InstanceEndpoint::closeRequested, [&] { ++asked; });
    FakeLauncher launcher;
    const CloseOutcome o = askToClose(launcher, "zentLog", 3000);
    ASSERT_TRUE(o.accepted.has_value());
    EXPECT_TRUE(*o.accepted);
    EXPECT_FALSE(o.calledInline);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(launcher.events, QStringList({"close zentLog"}));
}

TEST_F(LauncherTest, CloseRequestWithoutAnswerEndsAtTheTimeOut)
{
    // Nobody serves the name: refused at once, but still from the event loop.
    FakeLauncher launcher;
    const CloseOutcome none = askToClose(launcher, "zentLog", 3000);
    ASSERT_TRUE(none.accepted.has_value());
    EXPECT_FALSE(*none.accepted);
    EXPECT_FALSE(none.calledInline);
    // Well under the 3000 ms allowed, so the answer came from the failed connection and not from
    // the timer.
    EXPECT_LT(none.ms, 2000);

    // A hung logbook takes the connection and never answers.
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(serviceSocketPath("zentLog")));
    const CloseOutcome silent = askToClose(launcher, "zentLog", 300);
    ASSERT_TRUE(silent.accepted.has_value());
    EXPECT_FALSE(*silent.accepted);
    // Slightly below 300 because Qt's default coarse timers may fire up to 5 % early.
    EXPECT_GE(silent.ms, 250);
    EXPECT_LT(silent.ms, 3000);
    // A free loop gives about 30 ticks in 300 ms at one per 10 ms; the low bound leaves room for a
    // loaded machine.
    EXPECT_GT(silent.ticks, 5); // the loop ran while waiting
}

TEST_F(LauncherTest, CloseRequestRefusedOrHungUpIsNotAccepted)
{
    QLocalServer peer;
    ASSERT_TRUE(peer.listen(serviceSocketPath("zentLog2")));
    // The empty answer stands for a peer that hangs up without a word; the request then ends
    // through the socket's error signal instead of a reply line.
    for (const QByteArray& answer : {QByteArray("ERROR busy\n"), QByteArray()}) {
        QObject::connect(&peer, &QLocalServer::newConnection, &peer, [&] {
            QLocalSocket* s = peer.nextPendingConnection();
            // Replies only after the close message has arrived, so the refusal or hang-up meets a
            // request that was really sent.
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, answer] {
                s->readAll();
                if (!answer.isEmpty())
                    s->write(answer);
                s->flush();
                s->disconnectFromServer();
            });
        });
        ProcessLauncher launcher;
        const CloseOutcome o = askToClose(launcher, "zentLog2", 3000);
        ASSERT_TRUE(o.accepted.has_value()) << answer.constData();
        EXPECT_FALSE(*o.accepted) << answer.constData();
        EXPECT_LT(o.ms, 2500) << answer.constData();
        // Removes this round's handler while the server keeps listening. Left connected, it would
        // run first in the next round and take the new connection itself.
        peer.disconnect();
    }
}

} // namespace
} // namespace zent
