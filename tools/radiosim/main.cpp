// radiosim: a simulated TS-2000 / TS-480 on a pseudo-terminal.
//
//   radiosim [--model ts2000|ts480] [--link PATH] [--log FILE]
//            [--latency MS] [--split N] [--lose N] [--garbage N] [--echo] [--off]
//
// Prints the device name of the terminal, makes PATH a symbolic link to it,
// logs every command received (one per line) and reads front-panel actions
// from standard input, one line each, written as CAT set commands. A line
// that is a whole "PK" answer is a packet-cluster spot the radio reports
// (while the computer has switched "CM1;" on).
#include "EndSignals.h"
#include "RadioSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using zent::sim::Model;
using zent::sim::RadioSim;

namespace {

QString g_link;

void removeLink() {
    if (!g_link.isEmpty()) ::unlink(QFile::encodeName(g_link).constData());
}

class Radio : public QObject {
public:
    Radio(RadioSim& sim, int master) : sim_(sim), master_(master) {
        clock_.start();
        readN_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
        connect(readN_, &QSocketNotifier::activated, this, [this] { readLink(); });
        stdinN_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(stdinN_, &QSocketNotifier::activated, this, [this] { readPanel(); });
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    }

private:
    qint64 now() const { return clock_.elapsed(); }

    void readLink() {
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) sim_.receive(std::string_view(buf, size_t(n)), now());
        flush();
    }

    void readPanel() {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) {
            // No operator (end of input, or a background job without the
            // terminal): keep running as a plain radio.
            stdinN_->setEnabled(false);
            return;
        }
        panel_.append(buf, size_t(n));
        size_t nl;
        while ((nl = panel_.find('\n')) != std::string::npos) {
            const std::string line = panel_.substr(0, nl);
            panel_.erase(0, nl + 1);
            if (line.rfind("PK", 0) == 0) {
                if (!sim_.reportSpot(line, now())) std::fprintf(stderr, "radiosim: spot not reported (CM0?): %s\n", line.c_str());
            } else if (!sim_.frontPanel(line, now())) {
                std::fprintf(stderr, "radiosim: not understood: %s\n", line.c_str());
            }
        }
        if (panel_.size() > 4096) panel_.clear();
        flush();
    }

    void flush() {
        for (;;) {
            const std::string out = sim_.takeOutput(now());
            if (out.empty()) break;
            size_t done = 0;
            while (done < out.size()) {
                const ssize_t w = ::write(master_, out.data() + done, out.size() - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) break;
                done += size_t(w);
            }
            if (sim_.faults().maxChunk > 0) break;  // pieces leave one per millisecond
        }
        if (sim_.hasOutput()) {
            const qint64 wait = std::max<qint64>(1, sim_.nextDueMs() - now());
            timer_.start(int(std::min<qint64>(wait, 60000)));
        }
    }

    RadioSim& sim_;
    int master_;
    QElapsedTimer clock_;
    QSocketNotifier* readN_;
    QSocketNotifier* stdinN_;
    QTimer timer_;
    std::string panel_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("radiosim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated TS-2000 / TS-480 on a pseudo-terminal"));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("model"), QStringLiteral("ts2000 or ts480"), QStringLiteral("model"), QStringLiteral("ts2000")},
        {QStringLiteral("link"), QStringLiteral("Make PATH a symbolic link to the terminal"), QStringLiteral("path")},
        {QStringLiteral("log"), QStringLiteral("Write every received command to FILE"), QStringLiteral("file")},
        {QStringLiteral("latency"), QStringLiteral("Answer after MS milliseconds"), QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("split"), QStringLiteral("Send answers in pieces of N bytes"), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("lose"), QStringLiteral("Drop every N-th answer"), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("garbage"), QStringLiteral("Put junk before every N-th answer"), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("echo"), QStringLiteral("Answer sets with the new state")},
        {QStringLiteral("off"), QStringLiteral("Start with the radio switched off")},
    });
    p.process(app);

    const QString modelName = p.value(QStringLiteral("model")).toLower();
    if (modelName != QLatin1String("ts2000") && modelName != QLatin1String("ts480")) {
        std::fprintf(stderr, "radiosim: unknown model %s\n", qPrintable(modelName));
        return 2;
    }
    RadioSim sim(modelName == QLatin1String("ts480") ? Model::TS480 : Model::TS2000);
    auto& f = sim.faults();
    f.latencyMs = std::max(0, p.value(QStringLiteral("latency")).toInt());
    f.maxChunk = std::max(0, p.value(QStringLiteral("split")).toInt());
    f.loseEvery = std::max(0, p.value(QStringLiteral("lose")).toInt());
    f.garbageEvery = std::max(0, p.value(QStringLiteral("garbage")).toInt());
    f.echoSets = p.isSet(QStringLiteral("echo"));
    if (p.isSet(QStringLiteral("off"))) sim.state().power = false;

    QFile log;
    if (p.isSet(QStringLiteral("log"))) {
        log.setFileName(p.value(QStringLiteral("log")));
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "radiosim: cannot write %s\n", qPrintable(log.fileName()));
            return 1;
        }
        sim.onLog = [&log](const std::string& line) {
            // Control bytes are shown as \xNN so one command stays one line.
            QByteArray text;
            for (unsigned char c : line) {
                if (c < 0x20 || c >= 0x7f) text += QByteArray("\\x") + QByteArray::number(c, 16).rightJustified(2, '0');
                else text += char(c);
            }
            log.write(text + '\n');
            log.flush();
        };
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("radiosim: pseudo-terminal");
        return 1;
    }
    const char* slaveName = ::ptsname(master);
    if (!slaveName) {
        std::perror("radiosim: ptsname");
        return 1;
    }
    const std::string device = slaveName;
    // Hold the far end open so the terminal stays raw and never hangs up
    // between clients.
    const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetspeed(&t, B57600);
            ::tcsetattr(slave, TCSANOW, &t);
        }
    }
    termios mt{};
    if (::tcgetattr(master, &mt) == 0) {
        ::cfmakeraw(&mt);
        ::tcsetattr(master, TCSANOW, &mt);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    if (p.isSet(QStringLiteral("link"))) {
        g_link = p.value(QStringLiteral("link"));
        const QByteArray path = QFile::encodeName(g_link);
        struct stat st{};
        if (::lstat(path.constData(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                std::fprintf(stderr, "radiosim: %s exists and is not a link; not replacing it\n", path.constData());
                return 1;
            }
            ::unlink(path.constData());
        }
        if (::symlink(device.c_str(), path.constData()) != 0) {
            std::perror("radiosim: link");
            return 1;
        }
        std::atexit(removeLink);
    }

    // Ended from outside: leave by the event loop, so the link is removed.
    zent::EndSignals endings;
    QObject::connect(&endings, &zent::EndSignals::received, &app, &QCoreApplication::quit);
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background from a shell: reading the terminal must fail,
    // not stop the radio.
    std::signal(SIGTTIN, SIG_IGN);

    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    Radio radio(sim, master);
    const int rc = app.exec();
    removeLink();
    if (slave >= 0) ::close(slave);
    ::close(master);
    return rc;
}
