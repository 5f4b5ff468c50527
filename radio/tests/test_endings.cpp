// A program ended from outside (logout, shutdown, a closed terminal, Ctrl+C,
// a CLOSE over the link) leaves by its close path: the transmitter released
// first. Each case runs the program in a child process against the simulated
// radio on a pseudo-terminal and reads the radio's log of commands.
#include "LinkClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "test_endings";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

class Endings : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("home");
        QDir(dir.path()).mkpath("run");
        // The link folder must be the user's alone.
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        link = dir.filePath("ts2000");
        sim.start(QStringLiteral(RADIOSIM_PATH), {"--link", link, "--log", dir.filePath("radio.log")});
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(sim.waitForReadyRead(5000)); // the device name: the radio is there
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZENT_HOME", dir.filePath("home"));
        env.insert("ZENT_RUNTIME_DIR", dir.filePath("run"));
        // No voice from the child: the recording one or none.
        env.insert("SPEECHD_ADDRESS", "unix_socket:" + dir.filePath("no-speechd"));
        program.setProcessEnvironment(env);
        qputenv("ZENT_RUNTIME_DIR", dir.filePath("run").toLocal8Bit());
    }
    void TearDown() override {
        for (QProcess* p : {&program, &sim})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    // The radio's log since the case began (the simulator keeps its file open).
    QStringList log() {
        QFile f(dir.filePath("radio.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts).mid(logStart);
    }
    void newCase() {
        logStart = 0;
        logStart = int(log().size());
    }
    // Waits (events running) until the radio has received `command`.
    bool waitForCommand(const QString& command, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (log().contains(command)) return true;
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return false;
    }
    bool end(int signal) {
        ::kill(pid_t(program.processId()), signal);
        return program.waitForFinished(15000);
    }
    // The commands after the last "TX;".
    QStringList afterLastTx() {
        const QStringList l = log();
        return l.mid(l.lastIndexOf("TX;") + 1);
    }

    QTemporaryDir dir;
    QString link;
    QProcess sim, program;
    int logStart = 0;
};

TEST_F(Endings, SignalWhileTheRadioIsKeyedReleasesItFirst) {
    struct Case { const char* action; int signal; };
    const Case cases[] = {{"carrier", SIGTERM}, {"ptt", SIGTERM}, {"ptt", SIGHUP}, {"ptt", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.action << " signal " << c.signal);
        newCase();
        program.start(QStringLiteral(ZENT2_CHILD_PATH), {link, c.action});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(waitForCommand("TX;")) << log().join(' ').toStdString();
        ASSERT_TRUE(end(c.signal));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(program.readAllStandardOutput().contains("closed"));
        const QStringList after = afterLastTx();
        ASSERT_TRUE(after.contains("RX;")) << log().join(' ').toStdString();
        // The close path's own commands come after the release, and nothing
        // follows them (the port is closed).
        const QStringList tail = after.mid(after.indexOf("RX;"));
        ASSERT_GE(tail.size(), 3);
        EXPECT_EQ(tail.mid(tail.size() - 3), (QStringList{"TC 1;", "TC 1;", "AI2;"}));
        EXPECT_EQ(tail.count("TX;"), 0);
    }
}

// The program itself: a signal or a CLOSE over the link runs the close path
// (the port handed back, ZENT.cfg written) and ends the program.
TEST_F(Endings, Zent2LeavesByItsClosePathOnASignalOrALinkClose) {
    for (const char* way : {"signal", "close"}) {
        SCOPED_TRACE(way);
        newCase();
        QFile::remove(dir.filePath("home/ZENT.cfg"));
        program.start(QStringLiteral(ZENT2_PATH), {"--port", link});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(waitForCommand("AI2:")) << log().join(' ').toStdString(); // the creation has run
        if (QString(way) == "signal") {
            ASSERT_TRUE(end(SIGTERM));
        } else {
            EXPECT_TRUE(zent::requestClose("ZENT2", 5000));
            ASSERT_TRUE(program.waitForFinished(15000));
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l.mid(l.size() - 3), (QStringList{"TC 1;", "TC 1;", "AI2;"}));
        EXPECT_TRUE(QFile::exists(dir.filePath("home/ZENT.cfg")));
    }
}

// Told to end while a message of the start waits for the operator (here: a
// folder stands where a default file of the station folder belongs), the
// message goes and the program ends, instead of waiting for an answer.
TEST_F(Endings, Zent2EndsWhileAStartUpMessageIsUp) {
    ASSERT_TRUE(QDir(dir.filePath("home")).mkpath("TalktoMe.txt"));
    program.start(QStringLiteral(ZENT2_PATH), {"--port", link});
    ASSERT_TRUE(program.waitForStarted(5000));
    // Time to reach the message; a signal that comes sooner must end it too.
    program.waitForFinished(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(end(SIGTERM));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(log().contains("AI2;")) << "the radio was never taken";
}

} // namespace
