#include "EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zent {

namespace {

int g_fds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Async-signal-safe: one write of one byte, errno kept.
void onSignal(int sig)
{
    const int saved = errno;
    const char byte = char(sig);
    if (g_fds[0] >= 0) {
        const ssize_t n = ::write(g_fds[0], &byte, 1);
        (void)n;
    }
    errno = saved;
}

bool g_owned = false; // an EndSignals object has taken the pipe over

} // namespace

bool EndSignals::install()
{
    if (g_fds[0] >= 0)
        return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    // A full pipe must never block the handler.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    g_fds[1] = fds[1];
    g_fds[0] = fds[0];

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    return true;
}

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    if (g_owned || !install())
        return; // one instance per process
    g_owned = true;
    // Bytes already in the pipe (signals caught before now) make the
    // notifier fire as soon as the event loop runs.
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
}

bool EndSignals::endRequested() const
{
    if (first_ != 0)
        return true;
    if (g_fds[1] < 0)
        return false;
    char byte;
    return ::recv(g_fds[1], &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

EndSignals::~EndSignals()
{
    if (!notifier_)
        return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
    g_owned = false;
}

void EndSignals::onReadable()
{
    char buf[64];
    ssize_t n;
    while ((n = ::read(g_fds[1], buf, sizeof buf)) > 0) {
        if (first_ != 0)
            continue;
        first_ = static_cast<unsigned char>(buf[0]);
        emit received(first_);
    }
}

} // namespace zent
