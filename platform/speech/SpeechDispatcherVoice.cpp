#include "SpeechDispatcherVoice.h"
#include "SapiMarkup.h"

#include <libspeechd.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/stat.h>

namespace zent {

static SPDConnection* spd(void* c)
{
    return static_cast<SPDConnection*>(c);
}

// The library writes to the daemon's socket with plain writes; when the
// daemon has gone, such a write raises SIGPIPE, which would end the whole
// program. While a call runs, SIGPIPE is held back on this thread and a
// signal it raised is taken off afterwards; the call then fails as it should.
class SigpipeGuard {
public:
    SigpipeGuard()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        hadPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeGuard()
    {
        if (!hadPending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec zero {0, 0};
                sigtimedwait(&pipe_, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_ {}, old_ {};
    bool hadPending_ = false;
};

std::unique_ptr<SpeechDispatcherVoice> SpeechDispatcherVoice::open(QString* error)
{
    char* why = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&why);
    if (!address) {
        if (error)
            *error = why ? QString::fromLocal8Bit(why) : QStringLiteral("no speech daemon address");
        std::free(why);
        return nullptr;
    }
    std::free(why);
    why = nullptr;
    // No socket, no daemon: say so without a connection attempt (the library's
    // failed attempt also leaks a little each time).
    if (address->method == SPD_METHOD_UNIX_SOCKET) {
        struct stat st {};
        if (!address->unix_socket_name || ::stat(address->unix_socket_name, &st) != 0 || !S_ISSOCK(st.st_mode)) {
            if (error)
                *error = QStringLiteral("no speech daemon at %1")
                             .arg(QString::fromLocal8Bit(address->unix_socket_name ? address->unix_socket_name : ""));
            SPDConnectionAddress__free(address);
            return nullptr;
        }
    }
    SigpipeGuard guard;
    SPDConnection* c = spd_open2("zent", "voice", nullptr, SPD_MODE_SINGLE, address, 0, &why);
    SPDConnectionAddress__free(address);
    if (!c) {
        if (error)
            *error = why ? QString::fromLocal8Bit(why) : QStringLiteral("no speech daemon");
        std::free(why);
        return nullptr;
    }
    std::free(why);
    if (spd_set_data_mode(c, SPD_DATA_SSML) != 0) {
        if (error)
            *error = QStringLiteral("the speech daemon refused SSML");
        spd_close(c);
        return nullptr;
    }
    return std::unique_ptr<SpeechDispatcherVoice>(new SpeechDispatcherVoice(c));
}

SpeechDispatcherVoice::~SpeechDispatcherVoice()
{
    SigpipeGuard guard;
    if (conn_) {
        spd_cancel(spd(conn_));
        spd_close(spd(conn_));
    }
}

void SpeechDispatcherVoice::lose()
{
    SigpipeGuard guard;
    if (conn_) {
        spd_close(spd(conn_));
        conn_ = nullptr;
    }
}

bool SpeechDispatcherVoice::speak(const QString& text)
{
    if (!conn_)
        return false;
    SigpipeGuard guard;
    // MESSAGE priority: queued behind earlier texts, never dropping them.
    if (spd_say(spd(conn_), SPD_MESSAGE, sapiToSsml(text).toUtf8().constData()) < 0) {
        lose();
        return false;
    }
    return true;
}

void SpeechDispatcherVoice::cancelAll()
{
    // Cancels this connection's texts only, never the screen reader's.
    SigpipeGuard guard;
    if (conn_ && spd_cancel(spd(conn_)) != 0)
        lose();
}

// The daemon holds our texts at the point it reached and goes on from there.
void SpeechDispatcherVoice::pause()
{
    SigpipeGuard guard;
    if (conn_ && spd_pause(spd(conn_)) != 0)
        lose();
    paused_ = conn_ != nullptr;
}

void SpeechDispatcherVoice::resume()
{
    SigpipeGuard guard;
    if (conn_ && spd_resume(spd(conn_)) != 0)
        lose();
    paused_ = false;
}

void SpeechDispatcherVoice::setRate(int rate)
{
    rate_ = clampSpeechRate(rate);
    SigpipeGuard guard;
    if (conn_ && spd_set_voice_rate(spd(conn_), speechDispatcherRate(rate_)) != 0)
        lose();
}

} // namespace zent
