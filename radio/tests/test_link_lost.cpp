// The radio goes away mid-poll (a USB cable pulled): the port is closed,
// polling stops, item clients see no frequency, one message is shown and
// spoken, nothing more is sent, and START opens the port again.
#include "Bench.h"

#include "LinkServer.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The loss message tells the operator to press START: Ctrl+S (the START menu
// item) opens the port again as the remote start does; while the device is
// still gone it says so, never "Port not open".
TEST(LinkLost, CtrlSOpensTheLostPortAgain) {
    Bench bench;
    bench.writeFile("ZENT.cfg", {"0", "Carbon", "true", "SpeechOff", "JN58"});
    bench.create();
    TPktForm1& m = bench.main();
    m.sButton1->click();
    bench.settle();
    bench.cat->loseDevice(QStringLiteral("No such device"));
    bench.settle();
    ASSERT_FALSE(m.ComPort1->connected());

    // Still unplugged: one message about the port, no write error.
    bench.cat->failNextOpen(QStringLiteral("No such file or directory"));
    const int before = bench.dialogs.texts().size();
    m.START2->trigger();
    bench.settle();
    EXPECT_FALSE(m.ComPort1->connected());
    const QStringList said = bench.dialogs.texts().mid(before);
    ASSERT_FALSE(said.isEmpty());
    for (const QString& t : said) EXPECT_FALSE(t.contains("Port not open")) << t.toStdString();
    EXPECT_TRUE(said.join(' ').contains("Serial Port is not connected properly"));

    // Plugged in again: Ctrl+S opens it and runs the start.
    bench.dialogs.clear();
    bench.mark();
    m.START2->trigger();
    bench.settle();
    EXPECT_TRUE(m.ComPort1->connected());
    const Transcript sent = bench.sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), ";;;;PS1;");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "IF;"), sent.end());
    for (const QString& t : bench.dialogs.texts()) EXPECT_FALSE(t.contains("Port not open")) << t.toStdString();
    EXPECT_NE(m.StatusBar1->panelText(4), " link down ");
}

// A stuck or garbled frequency field is refused for the radio type's range:
// nothing shown, nothing published for a logbook to log.
TEST(RadioAnswers, FrequenciesOutsideTheRadiosRangeAreRefused) {
    struct Case {
        const char* what;
        int radioType;
        const char* answer;
    };
    const Case cases[] = {
        {"FA all nines", 0, "FA99999999999;"},
        {"FA zero", 0, "FA00000000000;"},
        {"FB above 1300 MHz", 0, "FB01300000001;"},
        {"FA of 2 m on a TS-480", 4, "FA00144390000;"},
        {"IF all nines", 0, "IF999999999990000+0000000000022000000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zent::LinkServer server(QStringLiteral("ZENT2-range"));
        Bench bench;
        bench.station.link = &server;
        bench.setRadioType(c.radioType);
        bench.create();
        TPktForm1& m = bench.main();
        m.sButton1->click();
        for (int i = 0; i < 3; ++i) bench.settle();
        const QString shown = m.Label11->caption();
        ASSERT_FALSE(shown.isEmpty());
        const QString topic = QString::fromLatin1(TPktForm1::kLinkTopic), item1 = QString::fromLatin1(TPktForm1::kLinkItem1);
        QStringList published;
        m.OnItem1 = [&](const QString& v) { published << v; };

        const QByteArray answer(c.answer);
        if (answer.startsWith("FA")) m.CVFOaPacketPacket(answer);
        else if (answer.startsWith("FB")) m.CVFObPacketPacket(answer);
        else m.CIFPacketPacket(answer);
        EXPECT_EQ(m.Label11->caption(), shown);
        m.CIFPacketPacket(QByteArray("IF000141950000000+0000000000022000000;"));  // the next IF publishes
        for (const QString& v : published) {
            EXPECT_NE(v, "100000.00000");
            EXPECT_NE(v, "0.00000");
        }
        EXPECT_NE(server.item(topic, item1), "100000.00000");
        EXPECT_NE(server.item(topic, item1), "0.00000");
    }
}

// The radio stops answering while its port stays open: after a few polls it
// is said to be silent and item 1 is cleared; once it answers again the
// frequency is published again.
TEST(RadioAnswers, ASilentRadioIsSaidAndItsFrequencyWithdrawn) {
    zent::LinkServer server(QStringLiteral("ZENT2-silent"));
    Bench bench;
    bench.station.link = &server;
    bench.writeFile("ZENT.cfg", {"0", "Carbon", "true", "SpeechOn", "JN58"});
    bench.create();
    TPktForm1& m = bench.main();
    m.sButton1->click();
    m.CheckBox13->setChecked(true);  // auto-information off: Timer1 polls
    const QString topic = QString::fromLatin1(TPktForm1::kLinkTopic), item1 = QString::fromLatin1(TPktForm1::kLinkItem1);
    auto poll = [&] {
        m.Timer1Timer();
        bench.settle(100);
    };
    for (int i = 0; i < 3; ++i) poll();
    ASSERT_FALSE(server.item(topic, item1).isEmpty());
    bench.voice.clear();

    bench.radio.faults().loseEvery = 1;  // nothing more comes back
    int polls = 0;
    while (!m.RadioSilent() && polls < 20) {
        poll();
        ++polls;
    }
    ASSERT_TRUE(m.RadioSilent());
    EXPECT_GE(polls, TPktForm1::kSilentPolls);
    EXPECT_EQ(server.item(topic, item1), "");
    EXPECT_TRUE(m.ComPort1->connected());
    const QString said = TPktForm1::SilentText(m.ComPort1->deviceName());
    EXPECT_EQ(bench.voice.rawTexts(), QStringList{said});
    EXPECT_EQ(m.StatusBar1->currentMessage(), said);
    for (int i = 0; i < 5; ++i) poll();
    EXPECT_EQ(bench.voice.rawTexts().size(), 1) << "said once";

    bench.radio.faults().loseEvery = 0;
    for (int i = 0; i < 3; ++i) poll();
    EXPECT_FALSE(m.RadioSilent());
    EXPECT_FALSE(server.item(topic, item1).isEmpty());
}
