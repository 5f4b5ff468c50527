// The terminal ended by a signal in the middle of an over releases its PTT
// line and closes it, then ends normally.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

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

}  // namespace
