// ZENT2's CAT dispatcher under a flood of operating-state reports: the
// simulated radio on a pseudo-terminal is tuned 1,000 times a second with
// auto-information on, so it pushes 1,000 FA and 1,000 IF answers a second
// for 10 s, while a link client REQUESTs item 1 every 10 ms.
//
// Reports the worst REQUEST latency (target: within 100 ms) and the display
// lag, from the last push until the operating frequency shows the radio's
// last frequency (target: within 200 ms). A second case measures the CPU
// the window spends per byte when the same traffic arrives one byte per read
// (target: under 5 % of a core at that rate).
#include "Dialogs.h"
#include "LinkClient.h"
#include "LinkServer.h"
#include "Program.h"
#include "QORpktMain.h"
#include "RadioSim.h"
#include "RecordingVoice.h"
#include "Station.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QApplication* app() {
    static QApplication* a = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_zent2_link";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return a;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The simulated radio on the far end of a pseudo-terminal.
class PtyRadio {
public:
    PtyRadio() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        device_ = QString::fromLatin1(::ptsname(master_));
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buf[4096];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) sim.receive(std::string_view(buf, size_t(n)));
            flush();
        });
    }
    ~PtyRadio() {
        notifier_.reset();
        ::close(master_);
    }
    // What the radio has to say, `piece` bytes per write (0: all at once).
    void flush(int piece = 0) {
        const std::string out = sim.takeOutput();
        size_t done = 0;
        while (done < out.size()) {
            const size_t n = piece > 0 ? std::min(out.size() - done, size_t(piece)) : out.size() - done;
            const ssize_t w = ::write(master_, out.data() + done, n);
            if (w <= 0) break;
            done += size_t(w);
        }
    }
    const QString& device() const { return device_; }
    zent::sim::RadioSim sim;

private:
    int master_ = -1;
    QString device_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// ZENT2's windows on the radio, started, with the item server listening.
struct Rig {
    QTemporaryDir dir;
    PtyRadio radio;
    zent::RealClock clock;
    zent::ScriptedDialogs dialogs;
    zent::RecordingVoice voice;
    std::unique_ptr<zent::LinkServer> server;
    std::unique_ptr<radio::Station> station;
    std::unique_ptr<radio::Windows> windows;

    Rig() {
        app();
        qputenv("ZENT_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
        server = std::make_unique<zent::LinkServer>(QStringLiteral("ZENT2bench"));
        server->listen();
        station = std::make_unique<radio::Station>(zent::StationFolder(dir.path() + "/home"), clock, dialogs);
        station->folder.ensure();
        station->voice = &voice;
        station->link = server.get();
        station->portOverride = radio.device();
        windows = radio::CreateWindows(*station);
        main().sButton1->click();
        run(500);
    }
    ~Rig() { main().FormClose(); }
    radio::TPktForm1& main() { return *windows->PktForm1; }
    static void run(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

QString mhzText(long long hz) { return QString::number(double(hz) / 1e6, 'f', 5); }

qint64 start = 0;     // when the flood began
long long steps = 0;  // tuning steps pushed so far

void BM_IfFloodKeepsTheLinkAndTheDisplayCurrent(benchmark::State& state) {
    const int seconds = int(state.range(0));
    for (auto _ : state) {
        Rig s;
        zent::LinkClient client(QStringLiteral("ZENT2bench"));
        const QString topic = QString::fromLatin1(radio::TPktForm1::kLinkTopic);
        const QString item1 = QString::fromLatin1(radio::TPktForm1::kLinkItem1);
        QElapsedTimer clock;
        clock.start();
        qint64 askedAt = -1, worst = 0;
        int answered = 0;
        QObject::connect(&client, &zent::LinkClient::dataReceived, [&](const QString&, const QString& item, const QString&) {
            if (item != item1 || askedAt < 0) return;
            worst = std::max(worst, clock.elapsed() - askedAt);
            askedAt = -1;
            ++answered;
        });
        client.start();
        Rig::run(300);

        s.radio.sim.receive("AI2;");
        long long hz = 14000000;
        QTimer tune, ask;
        QObject::connect(&tune, &QTimer::timeout, [&] {
            // Catch up to 1,000 steps a second whatever the timer's jitter.
            const qint64 due = clock.elapsed() - start;
            while (steps < due && steps < seconds * 1000LL) {
                hz += 10;
                s.radio.sim.frontPanel("FA" + std::to_string(100000000000LL + hz).substr(1) + ";");
                ++steps;
            }
            s.radio.flush();
        });
        QObject::connect(&ask, &QTimer::timeout, [&] {
            if (askedAt >= 0) worst = std::max(worst, clock.elapsed() - askedAt);  // still waiting
            else if (client.request(topic, item1)) askedAt = clock.elapsed();
        });
        start = clock.elapsed();
        steps = 0;
        tune.start(1);
        ask.start(10);
        while (steps < seconds * 1000LL) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        tune.stop();
        const qint64 lastPush = clock.elapsed();
        const QString want = mhzText(hz);
        qint64 lag = -1;
        while (clock.elapsed() - lastPush < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (s.main().Label11->caption() == want) {
                lag = clock.elapsed() - lastPush;
                break;
            }
        }
        ask.stop();
        state.counters["worst_request_ms"] = double(worst);
        state.counters["requests_answered"] = answered;
        state.counters["display_lag_ms"] = double(lag);
        state.counters["if_answers_pushed"] = double(steps);
    }
}
// Normal traffic (auto-information reports of a knob turned 20 times a
// second) arriving one byte per read: CPU seconds per second of traffic.
void BM_OneByteReadsCostLittleCpu(benchmark::State& state) {
    for (auto _ : state) {
        Rig s;
        s.radio.sim.receive("AI2;");
        long long hz = 7000000;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        int n = 0;
        QTimer tune;
        QObject::connect(&tune, &QTimer::timeout, [&] {
            hz += 10;
            s.radio.sim.frontPanel("FA" + std::to_string(100000000000LL + hz).substr(1) + ";");
            s.radio.flush(1);
            ++n;
        });
        tune.start(50);
        Rig::run(5000);
        tune.stop();
        const double used = (cpuSeconds() - cpu0) / (double(clock.elapsed()) / 1000.0);
        state.counters["cpu_share_percent"] = used * 100.0;
        state.counters["reports"] = n;
    }
}

} // namespace

BENCHMARK(BM_IfFloodKeepsTheLinkAndTheDisplayCurrent)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OneByteReadsCostLittleCpu)->Iterations(1)->Unit(benchmark::kSecond);
