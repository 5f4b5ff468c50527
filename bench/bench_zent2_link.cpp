// ZENT2's CAT dispatcher under a flood of operating-state reports: the
// simulated radio (the radiosim program on a pseudo-terminal) is tuned 1,000 times a second with
// auto-information on, so it pushes 1,000 FA and 1,000 IF answers a second
// for 10 s, while a link client REQUESTs item 1 every 10 ms.
//
// Reports the worst REQUEST latency (target: within 100 ms) and the display
// lag, from the last push until the operating frequency shows the radio's
// last frequency (target: within 200 ms). A second case measures the CPU
// the program uses while normal traffic arrives one byte (or three) per read
// (target: under 5 % of a core), beside its idle floor.
#include "Dialogs.h"
#include "LinkClient.h"
#include "LinkServer.h"
#include "Program.h"
#include "QORpktMain.h"
#include "RecordingVoice.h"
#include "Station.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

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

// Turns the event loop, sleeping while there is nothing to do, until `done`
// holds or `ms` have passed. Spinning processEvents() instead would burn a
// core and spoil the CPU figure.
template <class Done>
void runUntil(Done done, int ms) {
    QEventLoop loop;
    QTimer check, limit;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(1);
    limit.setSingleShot(true);
    limit.start(ms);
    if (!done()) loop.exec();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The simulated radio as its own program on a pseudo-terminal, as a radio
// is its own machine: it answers while ZENT2 waits inside a command's pause.
// Its front panel is worked through its standard input.
class SimRadio {
public:
    explicit SimRadio(const QStringList& extra = {}) {
        proc_.setProgram(QStringLiteral(ZENT_RADIOSIM));
        proc_.setArguments(extra);
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start();
        proc_.waitForStarted(5000);
        if (proc_.waitForReadyRead(5000)) device_ = QString::fromLatin1(proc_.readLine().trimmed());
    }
    ~SimRadio() {
        proc_.closeWriteChannel();
        proc_.terminate();
        proc_.waitForFinished(5000);
    }
    // Front-panel commands, one line ("FA00014000010;").
    void panel(const std::string& line) { proc_.write(QByteArray::fromStdString(line + "\n")); }
    const QString& device() const { return device_; }

private:
    QProcess proc_;
    QString device_;
};

// ZENT2's windows on the radio, started, with the item server listening.
struct Rig {
    // The application comes first: the radio's notifier needs it.
    struct AppFirst {
        AppFirst() { app(); }
    } appFirst;
    QTemporaryDir dir;
    SimRadio radio;
    zent::RealClock clock;
    zent::ScriptedDialogs dialogs;
    zent::RecordingVoice voice;
    std::unique_ptr<zent::LinkServer> server;
    std::unique_ptr<radio::Station> station;
    std::unique_ptr<radio::Windows> windows;

    explicit Rig(const QStringList& radioArgs = {}) : radio(radioArgs) {
        qputenv("ZENT_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
        server = std::make_unique<zent::LinkServer>(QStringLiteral("ZENT2bench"));
        server->listen();
        station = std::make_unique<radio::Station>(zent::StationFolder(dir.path() + "/home"), clock, dialogs);
        station->folder.ensure();
        station->voice = &voice;
        station->link = server.get();
        station->portOverride = radio.device();
        windows = radio::CreateWindows(*station);
        // The operator presses START once the radio has shown it is there.
        runUntil([this] { return main().state.RadioAnswered; }, 5000);
        main().sButton1->click();
        runUntil([this] { return !main().Label11->caption().isEmpty(); }, 15000);
        if (main().Label11->caption().isEmpty()) qFatal("ZENT2 did not start on the simulated radio: %s", qPrintable(dialogs.texts().join(" | ")));
    }
    ~Rig() { main().FormClose(); }
    radio::TPktForm1& main() { return *windows->PktForm1; }
    // Lets the program run for `ms`, sleeping when idle (no polling timer of
    // our own adds wake-ups to the CPU figure).
    static void run(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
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

        s.radio.panel("AI2;");
        long long hz = 14000000;
        QTimer tune, ask;
        QObject::connect(&tune, &QTimer::timeout, [&] {
            // Catch up to 1,000 steps a second whatever the timer's jitter.
            const qint64 due = clock.elapsed() - start;
            std::string lines;
            while (steps < due && steps < seconds * 1000LL) {
                hz += 10;
                lines += "FA" + std::to_string(100000000000LL + hz).substr(1) + ";\n";
                ++steps;
            }
            if (!lines.empty()) {
                lines.pop_back();
                s.radio.panel(lines);
            }
        });
        QObject::connect(&ask, &QTimer::timeout, [&] {
            if (askedAt >= 0) worst = std::max(worst, clock.elapsed() - askedAt);  // still waiting
            else if (client.request(topic, item1)) askedAt = clock.elapsed();
        });
        start = clock.elapsed();
        steps = 0;
        tune.start(1);
        ask.start(10);
        runUntil([&] { return steps >= seconds * 1000LL; }, seconds * 1000 + 60000);
        tune.stop();
        const qint64 lastPush = clock.elapsed();
        const QString want = mhzText(hz);
        qint64 lag = -1;
        runUntil(
            [&] {
                if (s.main().Label11->caption() != want) return false;
                lag = clock.elapsed() - lastPush;
                return true;
            },
            5000);
        ask.stop();
        state.counters["worst_request_ms"] = double(worst);
        state.counters["requests_answered"] = answered;
        state.counters["display_lag_ms"] = double(lag);
        state.counters["if_answers_pushed"] = double(steps);
    }
}
// Normal traffic (auto-information reports of a knob turned 20 times a
// second) arriving in pieces of N bytes: the share of a core the program
// uses meanwhile. N = 0 is the program idle on a silent radio, the floor
// that the reading adds to.
void BM_SmallReadsCostLittleCpu(benchmark::State& state) {
    const int piece = int(state.range(0));
    for (auto _ : state) {
        Rig s({QStringLiteral("--split"), QString::number(std::max(piece, 1))});
        s.radio.panel("AI2;");
        long long hz = 7000000;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        int n = 0;
        QTimer tune;
        QObject::connect(&tune, &QTimer::timeout, [&] {
            hz += 10;
            s.radio.panel("FA" + std::to_string(100000000000LL + hz).substr(1) + ";");
            ++n;
        });
        if (piece > 0) tune.start(50);
        Rig::run(5000);
        tune.stop();
        const double used = (cpuSeconds() - cpu0) / (double(clock.elapsed()) / 1000.0);
        state.counters["cpu_share_percent"] = used * 100.0;
        state.counters["reports"] = n;
    }
}

} // namespace

BENCHMARK(BM_IfFloodKeepsTheLinkAndTheDisplayCurrent)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SmallReadsCostLittleCpu)->Arg(0)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);
