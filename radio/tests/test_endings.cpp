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

// A private X server (Xvfb) for the cases that take the display away; it
// picks a free display number and says it once it accepts clients.
class XServer {
public:
    ~XServer() { stop(); }
    bool start(QString* why) {
        x_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        if (!x_.waitForStarted(10000)) {
            *why = "Xvfb could not be started (scripts/install-deps installs it): " + x_.errorString();
            return false;
        }
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < 60000 && x_.state() == QProcess::Running) {
            x_.waitForReadyRead(1000);
            out += x_.readAllStandardOutput();
        }
        if (!out.contains('\n')) {
            *why = "Xvfb never said its display";
            return false;
        }
        display_ = ":" + QString::fromLatin1(out.trimmed());
        return true;
    }
    void stop() {
        if (x_.state() == QProcess::NotRunning) return;
        x_.kill();
        x_.waitForFinished(10000);
    }
    const QString& display() const { return display_; }
    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(30000)) return {};
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private:
    QProcess x_;
    QString display_;
};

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
    // Starts the program on the X server `x`, its transmitter keyed.
    void startKeyedOn(XServer& x) {
        QProcessEnvironment env = program.processEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.display());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZENT2_CHILD_PATH), {link, "ptt"});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(waitForCommand("TX;", 60000)) << log().join(' ').toStdString();
    }
    // Waits (events running) until the radio has received `command`.
    bool waitForCommand(const QString& command, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (log().contains(command)) return true;
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return false;
    }
    // Waits (events running) until `done`.
    template <class F>
    bool waitFor(F done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return true;
    }
    bool end(int signal) {
        ::kill(pid_t(program.processId()), signal);
        return program.waitForFinished(60000);
    }
    // The commands after the last "TX;".
    QStringList afterLastTx() {
        const QStringList l = log();
        return l.mid(l.lastIndexOf("TX;") + 1);
    }

    // The program said it took its close path, released the transmitter, and
    // the close path's own commands came after the release with nothing
    // following them (the port is closed). `tail` gets the radio's commands
    // from the release on.
    void expectClosePathAfterRelease(QStringList* tail) {
        EXPECT_TRUE(program.readAllStandardOutput().contains("closed"));
        const QStringList after = afterLastTx();
        ASSERT_TRUE(after.contains("RX;")) << log().join(' ').toStdString();
        *tail = after.mid(after.indexOf("RX;"));
        ASSERT_GE(tail->size(), 3);
        EXPECT_EQ(tail->mid(tail->size() - 3), (QStringList{"TC 1;", "TC 1;", "AI2;"}));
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
        QStringList tail;
        ASSERT_NO_FATAL_FAILURE(expectClosePathAfterRelease(&tail));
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
            // The answer comes once the windows are made and the loop runs:
            // a generous bound for a loaded machine.
            EXPECT_TRUE(zent::requestClose("ZENT2", 60000));
            ASSERT_TRUE(program.waitForFinished(60000));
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
// message goes and the program ends, instead of waiting for an answer; a
// signal just before the message keeps it from opening.
TEST_F(Endings, Zent2EndsWhileAStartUpMessageIsUp) {
    ASSERT_TRUE(QDir(dir.filePath("home")).mkpath("TalktoMe.txt"));
    program.start(QStringLiteral(ZENT2_PATH), {"--port", link});
    ASSERT_TRUE(program.waitForStarted(5000));
    // The program has claimed its name, which it does after its signal
    // handling is in place and just before the message.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dir.filePath("run/ZENT2")) || program.state() != QProcess::Running; }))
        << "never claimed its name";
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(end(SIGTERM));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(log().contains("AI2;")) << "the radio was never taken";
}

// The display goes while the radio is keyed: the X server dies, or the
// window system cuts our client off (`xdotool windowkill`). The GUI library
// then ends the process itself; the transmitter is released on the way.
TEST_F(Endings, TheDisplayGoingWhileKeyedReleasesTheRadio) {
    for (const char* way : {"server dies", "client killed"}) {
        SCOPED_TRACE(way);
        newCase();
        XServer x;
        QString why;
        ASSERT_TRUE(x.start(&why)) << why.toStdString();
        ASSERT_NO_FATAL_FAILURE(startKeyedOn(x));
        if (QString(way) == "server dies") {
            x.stop();
        } else {
            const QString windows = x.xdotool({"search", "--pid", QString::number(program.processId())});
            ASSERT_FALSE(windows.isEmpty()) << "no window of the program";
            x.xdotool({"windowkill", windows.split('\n').first()});
        }
        ASSERT_TRUE(program.waitForFinished(60000)) << "still running";
        const QStringList after = afterLastTx();
        EXPECT_TRUE(after.contains("RX;")) << log().join(' ').toStdString();
        EXPECT_EQ(after.count("TX;"), 0);
    }
}

// Another program destroys the main window (`xdotool windowclose`): the
// program does not run on unseen with the radio keyed; it takes its close
// path and ends.
TEST_F(Endings, TheMainWindowDestroyedFromOutsideEndsTheProgram) {
    XServer x;
    QString why;
    ASSERT_TRUE(x.start(&why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startKeyedOn(x));
    const QString shown = x.xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())});
    ASSERT_FALSE(shown.isEmpty()) << "the main window is not on the display";
    x.xdotool({"windowclose", shown.split('\n').first()});
    ASSERT_TRUE(program.waitForFinished(60000)) << "still running without its window";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    QStringList tail;
    ASSERT_NO_FATAL_FAILURE(expectClosePathAfterRelease(&tail));
}

} // namespace
