// The link monitor against a server in this process: items shown with their
// prefixes within a second, names with blanks whole, missing items empty,
// no server leaving everything as it was, and the switch.
#include "DDEmodule.h"
#include "LinkClient.h"
#include "LinkFolder.h"
#include "LinkProtocol.h"
#include "LinkServer.h"
#include "SoundToolsFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QTest>

using namespace radiotools;

namespace {

// Lets the event loop run until `done` or `ms` passed.
template <class F>
bool waitFor(F done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(10);
    return done();
}

// Each test its own link folder: the other test's server must not be found.
struct OwnLinkFolder {
    OwnLinkFolder() { qputenv("ZENT_RUNTIME_DIR", dir.path().toLocal8Bit()); }
    QTemporaryDir dir;
};

zent::Label* label(TDDEform& w, const char* item) {
    for (size_t i = 0; i < kMonitorItems.size(); ++i)
        if (QLatin1String(kMonitorItems[i].item) == QLatin1String(item)) return w.ItemLabels[i];
    return nullptr;
}

} // namespace

TEST(LinkMonitor, ShowsTheServersItemsWithTheirPrefixes) {
    radiotools::test::app();
    OwnLinkFolder folder;
    zent::LinkServer server(QStringLiteral("Hamscope"));
    ASSERT_EQ(server.listen(), zent::LinkServer::ListenResult::Listening);
    const QString topic = QStringLiteral("LogData");
    for (const MonitorItem& m : kMonitorItems)
        if (QLatin1String(m.item) != QLatin1String("Comment")) server.addItem(topic, QString::fromLatin1(m.item));
    server.setItem(topic, QStringLiteral("call"), QStringLiteral("CALL1"));
    server.setItem(topic, QStringLiteral("name"), QStringLiteral("Mary Ann"));
    server.setItem(topic, QStringLiteral("QTH"), QStringLiteral("line one\nline two\x01"));
    server.setItem(topic, QStringLiteral("freq"), QString(500, QLatin1Char('7')));

    TDDEform w;
    w.client().setRetryInterval(50);
    label(w, "Comment")->setCaption(QStringLiteral("Comment: stale"));
    w.Button5->click();
    EXPECT_EQ(w.Label24->text(), QStringLiteral("ENABLED"));
    ASSERT_TRUE(waitFor([&] { return label(w, "call")->text() == QLatin1String("Call: CALL1"); }, 2500));
    EXPECT_EQ(label(w, "name")->text(), QStringLiteral("Name: Mary Ann"));
    EXPECT_EQ(label(w, "QTH")->text(), QStringLiteral("QTH: line one line two"));
    EXPECT_EQ(label(w, "freq")->text().size(), 7 + kMaxShown);
    EXPECT_EQ(label(w, "mode")->text(), QStringLiteral("Mode: "));
    // The server has no "Comment": its label keeps only the prefix.
    ASSERT_TRUE(waitFor([&] { return label(w, "Comment")->text() == QLatin1String("Comment: "); }, 1500));
    // A new value shows at the next round.
    server.setItem(topic, QStringLiteral("call"), QStringLiteral("CALL2"));
    EXPECT_TRUE(waitFor([&] { return label(w, "call")->text() == QLatin1String("Call: CALL2"); }, 2500));

    // Pressed again: off, and nothing more is asked.
    w.Button5->click();
    EXPECT_EQ(w.Label24->text(), QStringLiteral("DISABLED"));
    EXPECT_FALSE(w.Timer1->enabled());
    server.setItem(topic, QStringLiteral("call"), QStringLiteral("CALL3"));
    QTest::qWait(1300);
    EXPECT_EQ(label(w, "call")->text(), QStringLiteral("Call: CALL2"));
}

TEST(LinkMonitor, NoServerShowsNothingAndStaysResponsive) {
    radiotools::test::app();
    OwnLinkFolder folder;
    TDDEform w;
    w.client().setRetryInterval(50);
    w.Button5->click();
    ASSERT_TRUE(w.Timer1->enabled());
    // Ticks come and go while nobody serves the name; the loop keeps running.
    int loopTurns = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++loopTurns; });
    beat.start(20);
    QTest::qWait(1300);
    w.Timer1Timer();
    EXPECT_GT(loopTurns, 20);
    EXPECT_FALSE(w.client().isConnected());
    for (size_t i = 0; i < kMonitorItems.size(); ++i)
        EXPECT_EQ(w.ItemLabels[i]->text(), QString::fromLatin1(kMonitorItems[i].prefix)) << i;
    EXPECT_EQ(w.Label24->text(), QStringLiteral("ENABLED"));
    // "HRD" hides the items, "Hamscope" shows them again; nothing else changes.
    w.show();
    w.RadioGroup1->setItemIndex(1);
    EXPECT_FALSE(w.Panel1->isVisible());
    w.RadioGroup1->setItemIndex(0);
    EXPECT_TRUE(w.Panel1->isVisible());
    EXPECT_TRUE(w.Timer1->enabled());
}

// A server that answers every request but garbles the answer for "mode": the
// lost answers must not pile up until the monitor stops asking.
TEST(LinkMonitor, AnswersAServerLosesNeverStopTheRounds) {
    radiotools::test::app();
    OwnLinkFolder folder;
    // Declared before the server: its socket may still read while it goes.
    QLocalSocket* peer = nullptr;
    QByteArray in;
    int requests = 0;
    QString call = QStringLiteral("CALL1");
    QLocalServer server;
    ASSERT_TRUE(server.listen(zent::serviceSocketPath(QStringLiteral("Hamscope"))));
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&] {
            in += peer->readAll();
            for (qsizetype nl; (nl = in.indexOf('\n')) >= 0;) {
                const zent::LinkMessage m = zent::parseLinkLine(in.left(nl));
                in.remove(0, nl + 1);
                if (m.kind != zent::LinkMessage::Kind::Request) continue;
                ++requests;
                if (m.item == QLatin1String("mode")) peer->write("DATA\n");
                else peer->write(zent::formatData(m.topic, m.item, m.item == QLatin1String("call") ? call : QStringLiteral("x")));
            }
        });
    });

    TDDEform w;
    w.client().setRetryInterval(50);
    w.Button5->click();
    w.Timer1->setEnabled(false);  // the rounds are driven here, many to the second
    ASSERT_TRUE(waitFor([&] { return w.client().isConnected(); }, 2000));
    for (int round = 1; round <= 80; ++round) {
        if (round == 75) call = QStringLiteral("CALL2");
        w.Timer1Timer();
        ASSERT_TRUE(waitFor([&] { return requests == round * int(kMonitorItems.size()); }, 2000)) << "round " << round;
    }
    EXPECT_TRUE(waitFor([&] { return label(w, "call")->text() == QLatin1String("Call: CALL2"); }, 1000));
    ASSERT_TRUE(w.client().isConnected());
    // The window now goes while still linked: the link closing as the window's
    // children go must reach nothing of the window that is already gone.
}
