// A device that goes away while open (USB cable pulled, terminal hung up):
// the port closes itself once, says why, and the event loop goes quiet.
#include "ComPort.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

using namespace zent;

namespace {

QCoreApplication* app() {
    static int c = 1;
    static char a[] = "test_serial_lost";
    static char* v[] = {a, nullptr};
    static QCoreApplication* x = new QCoreApplication(c, v);
    return x;
}

// Runs the event loop for `ms` and counts how often it woke up.
int wakeUpsDuring(int ms) {
    int wakeUps = 0;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const auto c = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return wakeUps;
}

// The radio's end of a pseudo-terminal in raw mode; -1 when none.
int openRawPty() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    termios t{};
    ::tcgetattr(master, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(master, TCSANOW, &t);
    return master;
}

// Turns the event loop until `done` holds (at most `ms`).
template <class Done>
bool runUntil(Done done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

struct Lost {
    int count = 0;
    QString reason;
    int closedBefore = -1;
};

void watch(ComPort& port, Lost& lost) {
    QObject::connect(&port, &ComPort::closed, [&] { if (lost.count == 0) lost.closedBefore = 1; });
    QObject::connect(&port, &ComPort::lost, [&](const QString& why) {
        ++lost.count;
        lost.reason = why;
    });
}

TEST(LostDevice, AHungUpTerminalClosesThePortOnceAndTheLoopGoesQuiet) {
    app();
    const int master = openRawPty();
    ASSERT_GE(master, 0);

    ComPort port;  // over QSerialPort
    port.setPort(QString::fromLatin1(::ptsname(master)));
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    Lost lost;
    watch(port, lost);
    int received = 0;
    port.addReceiveTap([&](const QByteArray& b) { received += int(b.size()); });

    ASSERT_EQ(::write(master, "FA00014195000;", 14), 14);
    wakeUpsDuring(200);
    EXPECT_EQ(received, 14);
    EXPECT_EQ(lost.count, 0);

    ::close(master);  // the radio's end hangs up
    wakeUpsDuring(500);
    EXPECT_EQ(lost.count, 1);
    EXPECT_EQ(lost.closedBefore, 1);
    // Said as it is, not as a stale error number of an earlier call.
    EXPECT_EQ(lost.reason, "the device hung up");
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(port.writeStr(QByteArray("FA;")));

    // Five seconds of dead link: the loop sleeps (a busy port would wake it
    // thousands of times a second).
    EXPECT_LE(wakeUpsDuring(5000), 20);
    EXPECT_EQ(lost.count, 1);
}

// While a hold lasts the bytes of a slow line gather in the driver and the
// next read takes them together; a byte every two milliseconds would
// otherwise be read (and wake the loop) one by one.
TEST(SerialHold, BytesOfASlowLineGatherWhileReadingIsHeld) {
    app();
    const int master = openRawPty();
    ASSERT_GE(master, 0);
    QtSerialTransport port;
    SerialSettings s;
    s.device = QString::fromLatin1(::ptsname(master));
    ASSERT_TRUE(port.open(s)) << port.errorString().toStdString();
    std::vector<QByteArray> reads;
    port.onReadyRead = [&] { reads.push_back(port.readAll()); };

    ASSERT_EQ(::write(master, "F", 1), 1);
    ASSERT_TRUE(runUntil([&] { return !reads.empty(); }, 10000));
    port.holdReading(600);
    std::thread line([master] {
        for (const char* b : {"A", "0", "0"}) {
            if (::write(master, b, 1) != 1) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    runUntil([&] { return reads.size() >= 2; }, 10000);
    line.join();
    EXPECT_EQ(reads, (std::vector<QByteArray>{"F", "A00"}));

    // Reading goes on as before once the hold is over.
    ASSERT_EQ(::write(master, "14;", 3), 3);
    ASSERT_TRUE(runUntil([&] { return reads.size() >= 3; }, 10000));
    EXPECT_EQ(reads.back(), "14;");
    port.close();
    ::close(master);
}

TEST(LostDevice, TheFakeTransportLosesItsDeviceLikeARealOne) {
    app();
    auto owned = std::make_unique<FakeSerialTransport>();
    FakeSerialTransport* fake = owned.get();
    ComPort port(std::move(owned));
    ASSERT_TRUE(port.open());
    Lost lost;
    watch(port, lost);
    fake->inject("FA00014195000;IF0001");
    port.pump();
    std::vector<QByteArray> answers;
    DataPacket fa("FA");
    fa.setStartString("FA");
    fa.setIncludeStrings(true);
    fa.setOnPacket([&](const QByteArray& a) { answers.push_back(a); });
    fa.setComPort(&port);

    fake->loseDevice(QStringLiteral("No such device"));
    // What had arrived is still handed on; the partial answer goes.
    EXPECT_EQ(answers, std::vector<QByteArray>{"FA00014195000;"});
    EXPECT_EQ(lost.count, 1);
    EXPECT_EQ(lost.reason, "No such device");
    EXPECT_FALSE(port.connected());
    fake->clearEvents();
    EXPECT_FALSE(port.writeStr(QByteArray("FA;")));
    EXPECT_TRUE(fake->writes().empty());
    // START opens it again.
    EXPECT_TRUE(port.open());
    EXPECT_TRUE(port.writeStr(QByteArray("FA;")));
    fa.setComPort(nullptr);
}

} // namespace
