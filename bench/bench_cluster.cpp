// The DX cluster window under a flood of spots: a node on another thread
// sends 2,000 spot lines a second over loopback (the rate of a busy contest's
// backlog) while the window handles them, shown, with the DX Spots window
// following its list, the map list fed and each spot's country looked up. A 10 ms timer on the window's
// thread measures how late the event loop answers (target: never more than
// 100 ms late); every sent spot must reach the spot list, in order.
//
// BM_SpotFlood/30 is the full measure; BM_SpotFlood/5 a short run.
#include "AlertSounds.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DisplayWindow1.h"
#include "MainWindowLink.h"
#include "SystemCriticalU.h"
#include "TestApp.h"
#include "countries.h"
#include "mapstuff.h"
#include "qorTelnet.h"
#include "qorlLogger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zent;

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return testApp();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Spot `n`: a usual node line with the number in the DX call.
std::string spotLine(int n) {
    char call[16];
    std::snprintf(call, sizeof call, "JA%06d", n);
    std::string s = "DX de W1AW:      14025.0  ";
    s += call;
    s.resize(70, ' ');
    return s + "1234Z\r\n";
}

// A cluster node on its own thread: accepts one client, then sends `rate`
// spot lines a second for `seconds`, catching up whatever the scheduler's
// jitter; what the client sends is read and dropped.
class FloodNode {
public:
    FloodNode(int rate, int seconds) : rate_(rate), total_(rate * seconds) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~FloodNode() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    quint16 port() const { return port_; }
    int total() const { return total_; }
    int sent() const { return sent_; }
    bool done() const { return sent_ == total_; }
    // Seconds the sending fell behind its schedule at worst (TCP held it back).
    double worstBehind() const { return worstBehindMs_ / 1000.0; }

private:
    void run() {
        pollfd p{listen_, POLLIN, 0};
        while (!stop_ && ::poll(&p, 1, 50) == 0) {
        }
        if (stop_) return;
        const int peer = ::accept(listen_, nullptr, nullptr);
        const auto start = std::chrono::steady_clock::now();
        std::string out;
        while (!stop_ && sent_ < total_) {
            char drop[512];
            while (::recv(peer, drop, sizeof drop, MSG_DONTWAIT) > 0) {
            }
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            const int due = std::min<int>(total_, int(ms * rate_ / 1000));
            const int before = sent_;
            out.clear();
            for (int n = before; n < due; ++n) out += spotLine(n);
            std::size_t done = 0;
            while (done < out.size() && !stop_) {
                const ssize_t w = ::send(peer, out.data() + done, out.size() - done, MSG_NOSIGNAL);
                if (w <= 0) break;
                done += std::size_t(w);
            }
            sent_ = due;
            const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() -
                              qint64(due) * 1000 / rate_;
            worstBehindMs_ = std::max<qint64>(worstBehindMs_, late);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Keep the connection until the test is done with it.
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::close(peer);
    }

    int rate_, total_;
    int listen_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> sent_{0};
    std::atomic<qint64> worstBehindMs_{0};
};

struct NoRadio : MainWindowLink {
    void writeStr(const QString&) override {}
    QString callsignCaption() const override { return QStringLiteral("K2XYZ"); }
    void setCallsignCaption(const QString&) override {}
    void setWelcomeText(const QString&) override {}
    void setCqText(const QString&) override {}
    void setMyCallsign(const QString&) override {}
    void setClusterStatus(const QString&) override {}
};

int spotNumber(const QString& line) {
    const int at = line.indexOf(QLatin1String("JA"));
    return at < 0 ? -1 : line.mid(at + 2, 6).toInt();
}

void BM_SpotFlood(benchmark::State& state) {
    app();
    const int seconds = int(state.range(0));
    constexpr int kRate = 2000;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        for (const char* f : {"SpiderDX.txt", "SpiderFilters.txt", "SDXcommands.txt"})
            QFile::copy(QStringLiteral(ZENT_DATA_DIR "/") + QLatin1String(f), folder + QLatin1String(f));
        FloodNode node(kRate, seconds);
        QFile server(folder + QStringLiteral("SpiderServer.txt"));
        server.open(QIODevice::WriteOnly);
        server.write(QStringLiteral("127.0.0.1:%1\r\n").arg(node.port()).toLatin1());
        server.close();

        NoRadio radio;
        ScriptedDialogs dialogs;
        TSystemCritical critical(std::make_unique<RecordingKeepAwake>());
        RecordingAlerts sounds;
        RealClock clock;
        TDisplayWindow display;
        Countries countries;
        countries.LoadCountryFiles(folder.toStdString());   // the system's country file
        TMapform1 map(countries, folder);
        TDXCC dxcc(countries, folder);
        TDXNMainForm form(TDXNMainForm::Services{radio, dialogs, critical, sounds, clock, &display, &map, &dxcc},
                          folder);
        form.CheckBox9->setChecked(true);   // "Auto DXCC": every spot's country is looked up
        form.resize(1200, 700);
        form.show();
        form.CheckBox8->setChecked(true);   // the DX Spots window follows the list

        QElapsedTimer wall;
        wall.start();
        qint64 lastTick = -1;
        std::vector<qint64> lates;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = wall.elapsed();
            if (lastTick >= 0) lates.push_back(std::max<qint64>(0, now - lastTick - 10));
            lastTick = now;
        });
        probe.start(10);

        const double cpu0 = cpuSeconds();
        form.BitBtn1->click();
        const auto lastShown = [&] {
            const int n = form.ListBox2->count();
            return n ? spotNumber(form.ListBox2->itemText(n - 1)) : -1;
        };
        // The window's own event loop runs until the last spot is shown.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if ((node.done() && lastShown() == node.total() - 1) || wall.elapsed() > (seconds + 60) * 1000LL) loop.quit();
        });
        check.start(50);
        loop.exec();
        const double cpu = cpuSeconds() - cpu0;
        probe.stop();

        // Every routed spot shown, in order: the list holds the newest ones.
        bool inOrder = lastShown() == node.total() - 1;
        const int count = form.ListBox2->count();
        for (int i = 0; i < count && inOrder; ++i)
            inOrder = spotNumber(form.ListBox2->itemText(i)) == node.total() - count + i;

        state.SetIterationTime(double(wall.elapsed()) / 1000.0);
        state.counters["spots_sent"] = node.sent();
        state.counters["all_shown_in_order"] = inOrder ? 1 : 0;
        state.counters["list_lines"] = count;
        std::sort(lates.begin(), lates.end());
        const auto at = [&](double q) { return lates.empty() ? 0.0 : double(lates[std::size_t(q * double(lates.size() - 1))]); };
        state.counters["worst_loop_delay_ms"] = at(1.0);
        state.counters["p99_loop_delay_ms"] = at(0.99);
        state.counters["delays_over_target"] =
            double(std::count_if(lates.begin(), lates.end(), [](qint64 d) { return d > 100; }));
        state.counters["target_delay_ms"] = 100;
        state.counters["node_worst_behind_s"] = node.worstBehind();
        state.counters["cpu_share_percent"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        form.Button2->click();
    }
}

}  // namespace

BENCHMARK(BM_SpotFlood)->Arg(30)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
