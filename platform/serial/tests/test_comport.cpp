/*
 * Runs a ComPort over a FakeSerialTransport and judges it by what the fake recorded and by the
 * answers that reach a DataPacket handler. PortFixture gives the transport to the port and keeps a
 * raw pointer, so a test can inject bytes or fail an open and then read the events back in order.
 * Time comes from a VirtualClock, so injected bytes move on only when a test pauses the clock,
 * processes messages or calls onReadyRead itself. The last test leaves the fake aside and opens a
 * path that does not exist.
 */
#include "Clock.h"
#include "ComPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zent;
using Ev = FakeSerialTransport::Event;

namespace {

struct PortFixture : ::testing::Test {
    VirtualClock clock;  // outlives the port, which may be attached to it
    // Owned by `port`, so it is valid only as long as the port lives.
    FakeSerialTransport* fake = nullptr;
    std::unique_ptr<ComPort> port;
    DataPacket fa;  // after the port: leaves it first
    std::vector<QByteArray> got;
    void SetUp() override {
        auto t = std::make_unique<FakeSerialTransport>();
        // The pointer has to be taken before the move, which leaves `t` null.
        fake = t.get();
        port = std::make_unique<ComPort>(std::move(t));
    }
    // The port open on the clock, whole FA answers collected in `got`.
    void openWithFaSplitter() {
        port->attachClock(&clock);
        ASSERT_TRUE(port->open());
        fa.setStartString("FA");
        // With the strings included a payload keeps its "FA" and ";", so `got` compares against
        // the full text sent.
        fa.setIncludeStrings(true);
        fa.setOnPacket([this](const QByteArray& b) { got.push_back(b); });
        fa.setComPort(port.get());
    }
};

// COM3 becomes /dev/ttyS2, the number less one. The fake raises both modem lines on open, as the
// Linux driver does, so the two false line events can only come from the port lowering them.
TEST_F(PortFixture, OpenSetsModemLinesBeforeAnythingElse) {
    port->setPort("COM3");
    port->setFlowControl(FlowControl::Hardware);
    ASSERT_TRUE(port->open());
    EXPECT_EQ(fake->settings().device, "/dev/ttyS2");
    const auto& ev = fake->events();
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, Ev::Open);
    EXPECT_EQ(ev[1].kind, Ev::Rts);
    EXPECT_FALSE(ev[1].on);
    EXPECT_EQ(ev[2].kind, Ev::Dtr);
    EXPECT_FALSE(ev[2].on);
    EXPECT_EQ(ev[3].kind, Ev::Flow);
    EXPECT_TRUE(ev[3].on);
    EXPECT_FALSE(fake->rts());
    EXPECT_FALSE(fake->dtr());
}

TEST_F(PortFixture, WritesWholeCommandsAndFailsWhenClosed) {
    EXPECT_FALSE(port->writeStr(QByteArray("FA;")));
    ASSERT_TRUE(port->open());
    EXPECT_TRUE(port->writeStr(QByteArray(";;;;;;PS0;")));
    EXPECT_TRUE(port->writeStr(QStringLiteral("TC 1;")));
    // Exactly two entries: each call reaches the transport as one write, neither split nor joined
    // with the next, even where one text holds several terminators.
    EXPECT_EQ(fake->writes(), (std::vector<QByteArray>{";;;;;;PS0;", "TC 1;"}));
    port->close();
    EXPECT_FALSE(port->connected());
    EXPECT_FALSE(port->writeStr(QByteArray("FA;")));
}

// The fake's close() leaves its line flags alone and it refuses line changes once closed. Both
// lines read false afterwards only if the port lowers them first and closes last.
TEST_F(PortFixture, CloseReleasesTheLines) {
    ASSERT_TRUE(port->open());
    port->setRts(true);
    port->setDtr(true);
    port->close();
    EXPECT_FALSE(fake->rts());
    EXPECT_FALSE(fake->dtr());
    EXPECT_EQ(fake->events().back().kind, Ev::Close);
}

TEST_F(PortFixture, FailedOpenReportsWhy) {
    fake->failNextOpen("Permission denied");
    EXPECT_FALSE(port->open());
    EXPECT_FALSE(port->connected());
    EXPECT_EQ(port->errorString(), "Permission denied");
    // failNextOpen() holds for a single open, so the same port can be opened again after the
    // failure.
    EXPECT_TRUE(port->open());
}

TEST(ComPortNames, ComNamesMapToTtySAndPathsPassThrough) {
    EXPECT_EQ(ComPort::deviceForPort("COM1"), "/dev/ttyS0");
    EXPECT_EQ(ComPort::deviceForPort("com12"), "/dev/ttyS11");
    EXPECT_EQ(ComPort::deviceForPort("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(ComPort::deviceForPort("/tmp/radio link"), "/tmp/radio link");
    // Numbering starts at 1, so COM0 has no ttyS counterpart and comes back unchanged.
    EXPECT_EQ(ComPort::deviceForPort("COM0"), "COM0");
}

// The values differ from the SerialSettings defaults, and a second port does the loading, so a
// field lost on either way would show up as its default.
TEST(ComPortSettings, StoreAndLoadRoundTrip) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zent2.ini");
    ComPort a(std::make_unique<FakeSerialTransport>());
    a.setPort("/dev/ttyUSB1");
    a.setBaudRate(38400);
    a.setDataBits(7);
    a.setStopBits(StopBits::Two);
    a.setParity(Parity::Even);
    ASSERT_TRUE(a.storeSettings(ini));

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Looks at the raw text too: a round trip alone would still pass if section and key names
    // changed on both sides, and files already written would no longer load.
    EXPECT_TRUE(text.contains("[ComPort]"));
    EXPECT_TRUE(text.contains("BaudRate=38400"));

    ComPort b(std::make_unique<FakeSerialTransport>());
    ASSERT_TRUE(b.loadSettings(ini));
    EXPECT_EQ(b.port(), "/dev/ttyUSB1");
    EXPECT_EQ(b.baudRate(), 38400);
    EXPECT_EQ(b.baudRateText(), "38400");
    EXPECT_EQ(b.dataBits(), 7);
    EXPECT_EQ(b.stopBits(), StopBits::Two);
    EXPECT_EQ(b.parity(), Parity::Even);
}

// Values are judged one by one: the good Port is taken while a word for the baud rate, 12 data
// bits and an unknown parity leave their defaults. Loading still returns true; only the missing
// file gives false.
TEST(ComPortSettings, BadOrMissingValuesKeepDefaults) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zent3.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ComPort]\r\nPort=COM2\r\nBaudRate=fast\r\nDataBits=12\r\nParity=Purple\r\n");
    // Closing flushes the buffered text to disk before loadSettings() reads the file.
    f.close();
    ComPort p(std::make_unique<FakeSerialTransport>());
    ASSERT_TRUE(p.loadSettings(ini));
    EXPECT_EQ(p.port(), "COM2");
    EXPECT_EQ(p.baudRate(), 57600);
    EXPECT_EQ(p.dataBits(), 8);
    EXPECT_EQ(p.parity(), Parity::None);
    EXPECT_FALSE(p.loadSettings(dir.filePath("missing.ini")));
}

TEST_F(PortFixture, PauseCollectsWithoutDispatchingUntilProcessMessages) {
    openWithFaSplitter();
    QByteArray tapped;
    port->addReceiveTap([&](const QByteArray& b) { tapped += b; });

    fake->inject("FA00014");
    clock.pause(10);
    fake->inject("195000;");
    clock.pause(10);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(tapped.isEmpty());
    clock.processMessages();
    EXPECT_EQ(got, (std::vector<QByteArray>{"FA00014195000;"}));
    EXPECT_EQ(tapped, "FA00014195000;");

    // Detached from the clock, the port no longer takes part in its pauses or messages, so the
    // next answer stays undelivered.
    port->attachClock(nullptr);
    fake->inject("FA00000000001;");
    clock.pause(5);
    clock.processMessages();
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(PortFixture, ClearBuffersDropsPartialAnswers) {
    port->attachClock(&clock);
    ASSERT_TRUE(port->open());
    DataPacket md;
    md.setStartString("MD");
    std::vector<QByteArray> got;
    md.setOnPacket([&](const QByteArray& b) { got.push_back(b); });
    md.setComPort(port.get());
    fake->inject("MD");
    clock.processMessages();
    port->clearBuffers();
    fake->inject("3;MD4;");
    clock.processMessages();
    // "3;" is the tail of the answer cut by clearBuffers() and has no start string. Had the "MD"
    // survived, "3" would come before "4".
    EXPECT_EQ(got, (std::vector<QByteArray>{"4"}));
}

// A slow line hands over an answer a byte or two per read. Reads that come
// close together and leave an answer unfinished let the rest gather before
// the next read; a read after a quiet spell, or one that completes every
// answer, does not wait.
TEST_F(PortFixture, ASlowLineLetsTheRestOfAnAnswerGather) {
    openWithFaSplitter();

    struct Step { int afterMs; const char* bytes; bool gathers; };
    const Step steps[] = {
        {100, "F", false},                 // first byte after a quiet spell
        {1, "A0", true},                   // close behind it, answer unfinished
        {ComPort::kGatherMs, "0014195000;", false},  // every answer complete
        {1, "FA00014195001;FA0", true},    // one complete, the next begun
        {20, "0014", false},               // a slow trickle gains nothing
        {2, "195002;", false},
    };
    int holds = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.bytes);
        clock.advance(s.afterMs);
        fake->inject(s.bytes);
        // inject() only stores the bytes; this call stands in for the event loop reporting them.
        fake->onReadyRead();
        if (s.gathers) {
            ++holds;
            EXPECT_EQ(fake->lastHoldMs(), ComPort::kGatherMs);
        }
        // Checked after each step, so a hold that should not happen fails as well: the count runs
        // 0, 1, 1, 2, 2, 2.
        EXPECT_EQ(fake->holds(), holds);
    }
    EXPECT_EQ(got, (std::vector<QByteArray>{"FA00014195000;", "FA00014195001;", "FA00014195002;"}));
}

} // namespace

namespace {

// Needs no hardware, as the path does not exist. The write after the failed open must fail too.
TEST(ComPortDevice, MissingDeviceFailsWithAReason) {
    ComPort port;  // over QSerialPort
    port.setPort("/nonexistent/ttyZENT");
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(port.errorString().isEmpty());
    EXPECT_FALSE(port.writeStr(QByteArray("FA;")));
}

} // namespace
