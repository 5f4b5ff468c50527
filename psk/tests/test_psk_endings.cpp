// The terminal ended by a signal in the middle of an over releases its PTT
// line and closes it, then ends normally.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

// True once the process catches `sig` (its handler is installed), read from
// the kernel's view of it; false if it ends or `ms` pass first. On a loaded
// machine a program may need seconds just to load its libraries, and a
// signal sent before main() runs kills it with the default action.
bool catchesSignal(qint64 pid, int sig, int ms) {
    QElapsedTimer t;
    t.start();
    const quint64 bit = quint64(1) << (sig - 1);
    while (t.elapsed() < ms) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "test_psk_endings";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

TEST(PskEndings, EveryEndingSignalReleasesThePttLine) {
    app();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(PSK_CHILD_PATH), {dir.path()});
        ASSERT_TRUE(child.waitForStarted(5000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("key\n") && t.elapsed() < 20000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.startsWith("key\n")) << out.toStdString();
        ::kill(pid_t(child.processId()), sig);
        ASSERT_TRUE(child.waitForFinished(15000));
        out += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(out, QByteArray("key\nunkey\nclose\n"));
    }
}


// The program itself, told to end while a start-up message is still up
// (here the warning about a damaged qorpsk.ini): the message goes and the
// program ends, instead of living on deaf to every later ending signal.
TEST(PskEndings, EndingSignalDuringAStartUpMessageEndsTheProgram) {
    app();
    QTemporaryDir home, run;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("ZENTpsk")));
    QFile ini(home.filePath(QStringLiteral("ZENTpsk/qorpsk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[General]\ncall=K1\x01\x02" "ABC\n"));
    ini.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENT_HOME", home.path());
    env.insert("ZENT_RUNTIME_DIR", run.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PSK_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(catchesSignal(program.processId(), SIGTERM, 60000)) << program.readAll().toStdString();
    // Time to reach the message; a signal that comes sooner must end it too.
    program.waitForFinished(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(15000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
