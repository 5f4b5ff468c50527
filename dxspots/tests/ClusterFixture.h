// What the DX cluster window tests share: a recording main window, a fake
// cluster node on 127.0.0.1 and a fixture that makes the window over a folder
// with the shipped host and command lists.
#pragma once

#include "AlertSounds.h"
#include "AnsiText.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DisplayWindow1.h"
#include "MainWindowLink.h"
#include "SystemCriticalU.h"
#include "TestApp.h"
#include "TestData.h"
#include "qorTelnet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zent::test {

// Runs the Qt event loop in 5 ms slices until cond holds, so sockets living in this same thread
// can make progress. The condition is tested before the clock, so one that is already true returns
// at once; false means it still failed after more than ms milliseconds.
inline bool waitFor(const std::function<bool()>& cond, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

struct FakeMain : MainWindowLink {
    QString call = QStringLiteral("K2XYZ");
    QStringList written;
    QString status;
    void writeStr(const QString& cmd) override { written << cmd; }
    QString callsignCaption() const override { return call; }
    void setCallsignCaption(const QString& c) override { call = c; }
    void setWelcomeText(const QString&) override {}
    void setCqText(const QString&) override {}
    void setMyCallsign(const QString&) override {}
    void setClusterStatus(const QString& text) override { status = text; }
    int configurationOpened = 0;
    void openStationConfiguration() override { ++configurationOpened; }
    QString homeGrid() const override { return QStringLiteral("FN31"); }
    QString frequency = QStringLiteral("14.19500");
    QString operatingFrequencyCaption() const override { return frequency; }
    QString storedHomeGrid;
    void setHomeGrid(const QString& g) override { storedHomeGrid = g; }
    int receiver = 0;
    int receiverItem() const override { return receiver; }
    QImage smallMap;
    void showSmallWorldMap(const QImage& picture) override { smallMap = picture; }
};

// A cluster node: records every line it receives, sends what the test says.
class FakeNode {
public:
    // Port 0 lets the system pick a free port, read back through port(). The handlers capture
    // this, so the node has to stay where it was built. A new connection replaces peer, while
    // received goes on growing across connections.
    FakeNode() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            ++connections;
            // The socket is captured by value, so bytes of an earlier connection are still read
            // from their own socket after peer has moved on.
            QObject::connect(peer, &QTcpSocket::readyRead, [p = peer, this] { received += p->readAll(); });
            QObject::connect(peer, &QTcpSocket::disconnected, [this] { ++hangups; });
        });
    }
    quint16 port() const { return server.serverPort(); }
    QStringList lines() const {
        // The piece after the last line end is either empty or a line still arriving, so it is
        // dropped: "a\r\nb" yields just "a". With nothing received the split still gives one empty
        // piece, so removeLast has something to remove.
        QStringList l = QString::fromLatin1(received).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
    void send(const QByteArray& bytes) {
        // peer is null until a client has connected, so a test has to log in first.
        peer->write(bytes);
        peer->flush();
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
    int connections = 0;
    int hangups = 0;
};

// A port nobody listens on.
inline quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

class ClusterWindow : public ::testing::Test {
protected:
    // The unique_ptr hands the recorder over to critical; keepAwake merely borrows it, which needs
    // critical to be declared, and so built, before the body runs.
    ClusterWindow() : critical(std::make_unique<RecordingKeepAwake>()) {
        keepAwake = static_cast<RecordingKeepAwake*>(&critical.backend());
        for (const char* f : {"SpiderDX.txt", "SpiderFilters.txt", "SDXcommands.txt", "AR-ClusterDX.txt",
                              "arcluster2.txt", "arcluster.txt"})
            QFile::copy(QStringLiteral(ZENT_DATA_DIR "/") + QLatin1String(f), folder() + QLatin1String(f));
        // Points the host list at the fake node's port. It has to be on disk before form() first
        // makes the window over this folder.
        writeFile(QStringLiteral("SpiderServer.txt"), {QStringLiteral("127.0.0.1:%1").arg(node.port())});
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void writeFile(const QString& name, const QStringList& lines) { writeAnsiLines(folder() + name, lines); }
    TDXNMainForm& form() {
        // Made on first use, so a test can still change files or the fakes beforehand; later calls
        // return the same window.
        if (!form_) {
            form_ = std::make_unique<TDXNMainForm>(
                TDXNMainForm::Services{main, dialogs, critical, sounds, clock, &display}, folder());
        }
        return *form_;
    }
    void login() {
        form().BitBtn1->click();
        // A complete first line at the node marks the login as done. It stays at index 0 of
        // node.lines(), ahead of whatever a test sends.
        ASSERT_TRUE(waitFor([&] { return node.lines().size() >= 1; }));
    }
    // Hands the bytes straight to the window without the socket, so it works without a login and
    // needs no waiting.
    void feed(const std::string& bytes) { form().HandleLine(bytes); }

    QApplication* a = testApp();
    QTemporaryDir dir;
    FakeNode node;
    FakeMain main;
    ScriptedDialogs dialogs;
    TSystemCritical critical;
    RecordingKeepAwake* keepAwake;
    RecordingAlerts sounds;
    VirtualClock clock;
    TDisplayWindow display;
    // Declared last and therefore destroyed first, while the services it was given still exist.
    std::unique_ptr<TDXNMainForm> form_;
};

}  // namespace zent::test
