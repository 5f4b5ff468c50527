// The zentLog program: one copy at a time, and the close request of the
// radio program closes it as its own close box does.
#include "WindowFixture.h"

#include "LogProgram.h"

#include "InstanceEndpoint.h"
#include "LinkClient.h"
#include "LinkFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>

#include <future>

using namespace zent;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

TEST(Program, SecondCopyIsTurnedAwayAndTheCloseRequestClosesTheFirst) {
    testApp();
    log1test::LogFolder scratch("program");
    const QString home = QDir::currentPath() + "/home";
    // A link folder of its own: a socket left by an earlier, killed run must
    // not pass for the first copy's.
    const QByteArray savedRun = qgetenv("ZENT_RUNTIME_DIR");
    qputenv("ZENT_RUNTIME_DIR", (QDir::currentPath() + "/run").toLocal8Bit());
    struct RestoreRun {
        QByteArray value;
        ~RestoreRun() { qputenv("ZENT_RUNTIME_DIR", value); }
    } restoreRun{savedRun};
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENT_HOME", home);
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ZENTLOG_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy holds the name once its socket accepts a connection.
    const QString socket = serviceSocketPath(QString::fromLatin1(kProgramService));
    const auto listening = [&] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(200);
    };
    ASSERT_TRUE(waitFor([&] { return listening() || first.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(QProcess::Running, first.state()) << first.readAllStandardError().toStdString();

    // A second copy: the message, and it ends.
    ScriptedDialogs dialogs;
    {
        InstanceEndpoint second(QString::fromLatin1(kProgramService));
        EXPECT_FALSE(claimOneCopy(second, dialogs));
    }
    EXPECT_EQ(QStringList{QString::fromLatin1(kOneCopyMessage)}, dialogs.texts());
    EXPECT_EQ(DialogKind::Error, dialogs.last()->kind);
    EXPECT_EQ(QProcess::Running, first.state());

    // The radio program's close request: the window closes as by its close
    // box, writing its settings, and the program ends.
    auto asked = std::async(std::launch::async, [] { return requestClose(QString::fromLatin1(kProgramService), 5000); });
    ASSERT_TRUE(waitFor([&] { return asked.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_TRUE(asked.get());
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(0, first.exitCode()) << first.readAllStandardError().toStdString();
    QFile cfg(home + "/QORlog/ConfigLog.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("\r\n\r\n0.0\r\n0.0\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n"), cfg.readAll());
    // The tallies' state table was made on first use, with its index.
    EXPECT_TRUE(QFile::exists(home + "/QORlog/STATES.DBF"));
    EXPECT_TRUE(QFile::exists(home + "/QORlog/STATES.CDX"));

    // The name is free again.
    InstanceEndpoint again(QString::fromLatin1(kProgramService));
    EXPECT_TRUE(again.claim());
}

TEST(Program, CloseRequestInTheWindowWritesTheSettings) {
    WindowBench b(goodConfig("5"));
    TForm1& f = b.start();
    f.show();
    InstanceEndpoint endpoint(QStringLiteral("zentLog-test-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(endpoint.claim());
    QObject::connect(&endpoint, &InstanceEndpoint::closeRequested, &f, &QWidget::close);
    auto asked = std::async(std::launch::async, [&] { return requestClose(endpoint.server().service(), 3000); });
    waitFor([&] { return asked.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(asked.get());
    // The window closes on its own turn of the event loop after the answer.
    waitFor([&] { return !f.isVisible(); });
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(goodConfig("5"), b.file("ConfigLog.cfg"));
}

}  // namespace
