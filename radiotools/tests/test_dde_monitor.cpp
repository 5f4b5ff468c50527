// The link monitor against a server in this process: items shown with their
// prefixes within a second, names with blanks whole, missing items empty,
// no server leaving everything as it was, and the switch.
#include "DDEmodule.h"
#include "LinkClient.h"
#include "LinkServer.h"
#include "SoundToolsFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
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
