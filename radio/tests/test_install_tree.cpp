// The installed tree (`cmake --install`) is one ZENT2 can run from: its
// Programs menu finds zentLog, zentLog2 and ZENTpsk beside itself, each
// starts (libQORDX.so found in lib/, the default station files in
// share/zent/data) and answers on its link socket.
#include "LaunchTargets.h"
#include "Launcher.h"
#include "LinkFolder.h"
#include "StationFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/types.h>

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_install_tree";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

bool waitFor(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The process at the other end of a local socket.
pid_t peerPid(const QLocalSocket& socket) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return 0;
    return cred.pid;
}

// Ends a started program for good, whatever it is doing.
void reap(pid_t pid) {
    if (pid > 0) ::kill(pid, SIGKILL);
}

class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app();
        prefix_ = new QTemporaryDir;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ZENT_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(ZENT_BINARY_DIR), QStringLiteral("--prefix"),
                       prefix_->path()});
        install.waitForFinished(300000);
        installLog_ = new QString(QString::fromLocal8Bit(install.readAll()));
        installed_ = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        delete installLog_;
    }
    void SetUp() override {
        ASSERT_TRUE(installed_) << installLog_->toStdString();
        // The station folder a first start makes, from the installed defaults.
        zent::StationFolder station(zent::StationFolder::defaultRoot(), prefix() + "/share/zent/data");
        QString error;
        ASSERT_TRUE(station.ensure(&error)) << error.toStdString();
        root_ = station.root();
    }
    static QString prefix() { return prefix_->path(); }

    // What ZENT2's menu item for `key` starts, ZENT2 being in bin/.
    zent::LaunchResult launch(const QString& key) {
        const radio::LaunchTarget* target = radio::FindLaunchTarget(key);
        EXPECT_NE(target, nullptr);
        if (!target) return zent::LaunchResult::NoProgram;
        const zent::LaunchRequest request =
            radio::LaunchRequestFor(*target, root_, root_ + "/programs.ini", prefix() + "/bin");
        EXPECT_EQ(request.program, prefix() + "/bin/" + key);
        return launcher_.launch(request);
    }

    zent::ProcessLauncher launcher_;
    QString root_;
    static inline QTemporaryDir* prefix_ = nullptr;
    static inline QString* installLog_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstallTree, HoldsTheProgramsTheLibraryAndTheStationFiles) {
    for (const char* file : {"bin/ZENT2", "bin/zentLog", "bin/zentLog2", "bin/ZENTpsk"})
        EXPECT_TRUE(QFileInfo(prefix() + "/" + file).isExecutable()) << file;
    EXPECT_TRUE(QFileInfo::exists(prefix() + "/lib/libQORDX.so.1")) << installLog_->toStdString();
    EXPECT_TRUE(QFileInfo::exists(prefix() + "/share/zent/data/programs.ini"));
    EXPECT_TRUE(QFileInfo::exists(root_ + "/programs.ini"));
    // The help file every Help item opens comes with the station files.
    QFile help(root_ + "/ZENTII_1.htm");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QByteArray page = help.readAll();
    for (const char* part : {"id=\"starting\"", "id=\"link\"", "id=\"keys\"", "id=\"windows\""})
        EXPECT_TRUE(page.contains(part)) << part;
}

TEST_F(InstallTree, LogbooksStartFromTheMenuAndAnswerOnTheirSockets) {
    for (const QString service : {QStringLiteral("zentLog"), QStringLiteral("zentLog2")}) {
        SCOPED_TRACE(service.toStdString());
        const QString path = zent::serviceSocketPath(service);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_EQ(launch(service), zent::LaunchResult::Started);
        // It claims its name: a connection there reaches the program.
        QLocalSocket probe;
        ASSERT_TRUE(waitFor([&] {
            if (probe.state() == QLocalSocket::ConnectedState) return true;
            probe.abort();
            probe.connectToServer(path);
            return probe.waitForConnected(200);
        }));
        const pid_t pid = peerPid(probe);
        EXPECT_GT(pid, 0);
        probe.abort();
        // And it answers: asked to close, it accepts.
        std::optional<bool> closed;
        launcher_.requestClose(service, 20000, [&](bool ok) { closed = ok; });
        EXPECT_TRUE(waitFor([&] { return closed.has_value(); }));
        EXPECT_TRUE(closed.value_or(false));
        // Gone once it has closed; whatever happens, it does not outlive the test.
        waitFor([&] { return pid > 0 && ::kill(pid, 0) != 0; }, 20000);
        reap(pid);
    }
}

TEST_F(InstallTree, PskTerminalStartsFromTheMenuAndLinksToTheRadioProgram) {
    // The radio program's item server, as ZENT2 serves it.
    QLocalServer zent2;
    zent2.setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = zent::serviceSocketPath(QStringLiteral("ZENT2"));
    QLocalServer::removeServer(path);
    ASSERT_TRUE(zent2.listen(path)) << zent2.errorString().toStdString();
    ASSERT_EQ(launch(QStringLiteral("ZENTpsk")), zent::LaunchResult::Started);
    ASSERT_TRUE(waitFor([&] { return zent2.hasPendingConnections(); }));
    QLocalSocket* client = zent2.nextPendingConnection();
    const pid_t pid = peerPid(*client);
    EXPECT_GT(pid, 0);
    // It asks for the radio's frequency item.
    QByteArray said;
    EXPECT_TRUE(waitFor([&] {
        said += client->readAll();
        return said.contains("ADVISE zentDDESConv1 zentDDEItem1\n");
    })) << said.toStdString();
    if (pid > 0) ::kill(pid, SIGTERM);
    waitFor([&] { return pid > 0 && ::kill(pid, 0) != 0; }, 20000);
    reap(pid);
}

}  // namespace
