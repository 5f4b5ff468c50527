// The radio goes away mid-poll (a USB cable pulled): the port is closed,
// polling stops, item clients see no frequency, one message is shown and
// spoken, nothing more is sent, and START opens the port again.
#include "Bench.h"

#include "LinkServer.h"

#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

TEST(LinkLost, APulledCableStopsThePollingAndSaysSoOnce) {
    zent::LinkServer server(QStringLiteral("ZENT2-lost"));  // outlives the windows
    Bench bench;
    bench.station.link = &server;
    bench.writeFile("ZENT.cfg", {"0", "Carbon", "true", "SpeechOn", "JN58"});
    bench.dialogs.answerNext(zent::DialogButton::Ignore);
    bench.create();
    TPktForm1& m = bench.main();
    m.sButton1->click();
    m.CheckBox13->setChecked(true);  // auto-information off: Timer1 polls
    m.Button11->click();             // and the polling stream runs
    for (int i = 0; i < 5; ++i) bench.settle();
    const QString topic = QString::fromLatin1(TPktForm1::kLinkTopic), item1 = QString::fromLatin1(TPktForm1::kLinkItem1);
    ASSERT_FALSE(server.item(topic, item1).isEmpty());
    ASSERT_TRUE(m.Timer1->enabled());
    const int messagesBefore = bench.dialogs.texts().size();
    bench.voice.clear();

    bench.cat->loseDevice(QStringLiteral("No such device"));
    bench.settle();

    const QString message = TPktForm1::LinkLostText(m.ComPort1->deviceName(), QStringLiteral("No such device"));
    EXPECT_TRUE(message.contains(m.ComPort1->deviceName()));
    EXPECT_EQ(bench.dialogs.texts().mid(messagesBefore), QStringList{message});
    EXPECT_EQ(bench.voice.rawTexts(), QStringList{message});
    EXPECT_FALSE(m.ComPort1->connected());
    EXPECT_FALSE(m.Timer1->enabled());
    EXPECT_FALSE(m.PollTimer->enabled());
    EXPECT_TRUE(m.state.StopPolling);
    EXPECT_EQ(m.StatusBar1->panelText(4), " link down ");
    EXPECT_EQ(server.item(topic, item1), "");

    // Five seconds of dead link: nothing written, the device never read.
    bench.mark();
    const int reads = bench.cat->readCalls();
    for (int i = 0; i < 50; ++i) {
        m.Timer1Timer();  // a tick already under way when the cable went
        bench.settle(100);
    }
    EXPECT_TRUE(bench.sent().empty());
    EXPECT_EQ(bench.cat->readCalls(), reads);
    EXPECT_EQ(bench.dialogs.texts().mid(messagesBefore), QStringList{message});

    // The operator plugs the radio in again and uses the remote start.
    m.START1->trigger();
    bench.settle();
    EXPECT_TRUE(m.ComPort1->connected());
    EXPECT_FALSE(bench.sent().empty());
    EXPECT_NE(m.StatusBar1->panelText(4), " link down ");
}
