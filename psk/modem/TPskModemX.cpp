/*
 * Runs the PSK modem on two threads. The owner's thread takes the calls and emits the signals,
 * while a worker thread reads sound, feeds the core, keys the PTT line and writes transmit audio,
 * driven by a 10 ms timer. Both threads use one core behind one mutex. Calls to the worker block
 * until it has finished, so they must be made with the mutex released, because the worker takes it
 * too. Results travel back as calls queued to the owner's thread.
 */
#include "TPskModemX.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "AudioPort.h"
#include "PttLine.h"
#include "Spectrum.h"

namespace zent {

// Once the modem thread runs, the mutex must be held for every use of these fields.
struct PskShared {
    QMutex mutex;
    psk::ModemCore core;
    // The mode codes as the caller gave them, kept because the core's channels take a translated
    // mode instead.
    std::array<int, 3> rxMode{{0, 0, 0}};
    int clockPpm = 0;
};

// Lives on the modem thread: the sound card, the PTT line and the timing of
// keying around the transmitted audio.
class PskWorker : public QObject {
    Q_OBJECT
public:
    // The line is copied because the posted call runs later on the owner's thread, when the
    // spectrum's own buffer may have changed.
    PskWorker(TPskModemX* owner, std::shared_ptr<PskShared> s) : owner_(owner), s_(std::move(s)) {
        spectrum_.onLine = [this](const std::vector<float>& line) {
            QVector<float> v(line.begin(), line.end());
            owner_->post([o = owner_, v] { o->onSpectrum(v); });
        };
    }

    // Must run on the modem thread, so that the audio port and the timer belong to it. A second
    // call while audio runs returns 0 and leaves the running port alone.
    int startAudio(const TPskModemX::AudioFactory& factory) {
        if (audio_) return 0;
        audio_ = factory();
        QString err;
        // A port that fails to start is dropped at once, so a non-null audio_ means that audio is
        // running. audioRunning() and tick() rely on this.
        if (!audio_ || !audio_->start(&err)) {
            audio_.reset();
            status(10);
            return -1;
        }
        // Made at the first start and kept for later ones; stopAudio() only stops it.
        if (!timer_) {
            timer_ = new QTimer(this);
            timer_->setInterval(10);
            connect(timer_, &QTimer::timeout, this, &PskWorker::tick);
        }
        timer_->start();
        return 0;
    }

    // Every way out of a transmission ends here: keying is dropped at once.
    void stopAudio() {
        // txOver_ counts as transmitting: the core has finished by then, but the end of the audio
        // is still playing and PTT is still on.
        bool wasTx;
        {
            QMutexLocker l(&s_->mutex);
            wasTx = s_->core.transmitting() || txOver_;
            s_->core.abortTransmit();
            float scratch[512];
            // The audio is about to stop, so the core's closing samples are generated and thrown
            // away until it leaves transmit. The bound of 8 blocks, 4096 samples, keeps this from
            // looping for ever.
            for (int i = 0; i < 8 && s_->core.transmitting(); ++i) s_->core.generateTx(scratch, 512);
        }
        unkey();
        txOver_ = false;
        if (timer_) timer_->stop();
        if (audio_) audio_->stop();
        audio_.reset();
        // Reported only when an over was cut short; stopping during plain reception sends no
        // status.
        if (wasTx) status(psk::StatusReceive);
    }

    bool setPtt(std::unique_ptr<PttLine> line) {
        // The old line is closed before the new one opens, so the same device can be opened again.
        if (ptt_) {
            ptt_->close();
            ptt_.reset();
        }
        // If an over is in progress, the next tick finds keyed_ false, keys the new line and
        // starts the lead time afresh.
        keyed_ = false;
        // No line is a valid choice and counts as success; keying then only runs the timing.
        if (!line) return true;
        QString err;
        if (!line->open(&err)) {
            status(12);
            return false;
        }
        ptt_ = std::move(line);
        return true;
    }

    // The last call on the modem thread. The timer is deleted here because a QTimer must be
    // stopped on the thread it belongs to.
    void shutdown() {
        stopAudio();
        setPtt(nullptr);
        delete timer_;
        timer_ = nullptr;
    }

    void setTiming(int leadMs, int limitS) { leadMs_ = leadMs; limitS_ = limitS; }
    void setLimit(int limitS) { limitS_ = limitS; }
    bool audioRunning() const { return audio_ != nullptr; }
    bool canTransmit() const { return audio_ && audio_->canTransmit(); }

private:
    void status(int code, int value = 0) {
        owner_->post([o = owner_, code, value] { emit o->OnStatusChange(code, value); });
    }
    // keyed_ and the clock are set even without a PTT line, since tick() times the lead and the
    // limit from them.
    void key() {
        if (ptt_) ptt_->setKeyed(true);
        keyed_ = true;
        keyedAt_.start();
    }
    void unkey() {
        if (ptt_) ptt_->setKeyed(false);
        keyed_ = false;
    }

    // One round of work: take in received sound, then feed an over if the core is transmitting,
    // then finish an over that has played out, then report the level. The core is locked only for
    // short steps, so callers on the owner's thread wait for one block at most.
    void tick() {
        if (!audio_) return;
        // stopAudio() destroys the port, so nothing after it in this round may touch audio_.
        if (audio_->failed()) {
            status(11);
            stopAudio();
            return;
        }
        float buf[2048];
        std::size_t got = 0;
        float peak = 0.f;
        // Reads until the port is empty, so a late tick catches up in one go.
        for (std::size_t n; (n = audio_->read(buf, 2048)) > 0;) {
            {
                QMutexLocker l(&s_->mutex);
                s_->core.processRx(buf, n);
            }
            spectrum_.process(buf, n);
            for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(buf[i]));
            got += n;
        }
        bool tx;
        {
            QMutexLocker l(&s_->mutex);
            tx = s_->core.transmitting();
        }
        if (got > psk::kSampleRate / 2) status(tx ? psk::StatusTransmit : psk::StatusOverload);  // fell behind
        if (tx) {
            // Keying comes first and audio follows once the lead time has passed. With a lead of
            // 40 ms, the first audio is written at the first tick at least 40 ms after keying, so
            // the transmitter has time to switch over.
            if (!keyed_) key();
            if (keyedAt_.elapsed() >= leadMs_) {
                // Fills the room the port offers in blocks that fit buf: 5000 free samples become
                // 2048, 2048 and 904. The block in which the core finishes is still written whole,
                // as it holds the end of the signal.
                for (std::size_t w = audio_->writable(); w > 0 && tx;) {
                    const std::size_t k = std::min<std::size_t>(w, 2048);
                    {
                        QMutexLocker l(&s_->mutex);
                        s_->core.generateTx(buf, k);
                        tx = s_->core.transmitting();
                    }
                    audio_->write(buf, k);
                    w -= k;
                }
                // The core is done but its audio is still queued in the port, so PTT has to stay
                // on for now.
                if (!tx) txOver_ = true;
            }
            // The limit counts from keying and so includes the lead time. The 64-bit product keeps
            // a limit above 2147483 seconds from overflowing an int.
            if (tx && keyedAt_.elapsed() > qint64(limitS_) * 1000) {
                status(13, limitS_);  // reported first, then the over ends as usual
                stopTransmitting();
                return;
            }
        }
        // PTT drops only after the port has played everything; dropping it sooner would cut off
        // the end of the over.
        if (txOver_ && audio_->drained()) {
            unkey();
            txOver_ = false;
            status(psk::StatusReceive);
        }
        if (++ticks_ % 10 == 0 || got > 0) {
            // A tick without samples keeps the earlier peak, so a gap between sound blocks does
            // not show as silence.
            if (got > 0) lastPeak_ = peak;
            // Every tenth tick, about ten times a second, sends channel 0's frequency and the
            // level of the latest tick that had sound. A peak of 0.25 gives 25, and anything from
            // 1.0 up gives 100.
            if (ticks_ % 10 == 0) {
                int f;
                {
                    QMutexLocker l(&s_->mutex);
                    f = static_cast<int>(std::lround(s_->core.channel(0).frequency()));
                }
                const int level = static_cast<int>(std::clamp(lastPeak_ * 100.f, 0.f, 100.f));
                owner_->post([o = owner_, f, level] { emit o->OnDataRdy(f, level); });
            }
        }
    }

    // Ends an over at once but leaves the sound card running, so reception goes on. The core's
    // closing samples are discarded, as in stopAudio().
    void stopTransmitting() {
        {
            QMutexLocker l(&s_->mutex);
            s_->core.abortTransmit();
            float scratch[512];
            for (int i = 0; i < 8 && s_->core.transmitting(); ++i) s_->core.generateTx(scratch, 512);
        }
        unkey();
        txOver_ = false;
        status(psk::StatusReceive);
    }

    // A plain pointer is enough, because the owner's destructor ends the thread and deletes this
    // worker before the owner goes.
    TPskModemX* owner_;
    std::shared_ptr<PskShared> s_;
    std::unique_ptr<AudioPort> audio_;
    std::unique_ptr<PttLine> ptt_;
    QTimer* timer_ = nullptr;
    psk::Spectrum spectrum_;
    // keyed_ is true from key() to unkey(); txOver_ is true only between the core's last sample
    // and the port running dry.
    bool keyed_ = false, txOver_ = false;
    QElapsedTimer keyedAt_;
    int leadMs_ = 40, limitS_ = 600;
    unsigned ticks_ = 0;
    float lastPeak_ = 0.f;
};

TPskModemX::TPskModemX(QObject* parent) : QObject(parent), shared_(std::make_shared<PskShared>()) {
    palette_ = psk::defaultPalette();
    markers_[0] = {true, 0, 0, 3, QColor(255, 255, 0)};
    markers_[1] = {true, 1, 0, 3, QColor(0, 255, 0)};
    markers_[2] = {false, 2, 0, 1, Qt::red};
    txMarker_ = {true, 0, 0, 1, QColor(255, 0, 255)};
    // The device ids are read when the factory is called, so a new choice takes effect at the next
    // start. It runs on the modem thread while StartSoundCard() blocks the owner's thread, so the
    // two cannot clash over them.
    audioFactory_ = [this] { return std::make_unique<QtAudioPort>(soundIn_, soundOut_); };
    pttFactory_ = [](const QString& dev) { return std::make_unique<SerialPttLine>(dev); };
    const QByteArray home = qgetenv("ZENT_HOME");
    // With ZENT_HOME set to /home/op the folder is /home/op/ZENTpsk; without it, the current
    // folder.
    paletteFolder_ = home.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(home) + QStringLiteral("/ZENTpsk");

    auto& core = shared_->core;
    // The core is called with the mutex held, so its callbacks only queue their signals. Emitting
    // directly could run a slot that calls back into this class and waits for the same mutex for
    // ever.
    core.onChar = [this](unsigned char c, int ch) { post([this, c, ch] { emit OnPSKCharRdy(c, ch); }); };
    core.onImd = [this](int v, int ch) { post([this, v, ch] { emit OnIMDRdy(v, ch); }); };
    core.onClockError = [this](int v, int ch) { post([this, v, ch] { emit OnClkError(v, ch); }); };
    core.onStatus = [this](int st, int v) {
        // "Transmission over" (3) comes from the core; "receiving" (0)
        // follows from the worker once the audio has drained and PTT is off.
        post([this, st, v] { emit OnStatusChange(st, v); });
    };
    // The worker gets no parent, because Qt does not move an object with a parent to another
    // thread.
    worker_ = new PskWorker(this, shared_);
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("psk-modem"));
    thread_.start();
}

TPskModemX::~TPskModemX() {
    // The order matters: the worker stops audio and releases PTT on its own thread, then the
    // thread ends, and only then can the worker be deleted from here.
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
    QMutexLocker l(&shared_->mutex);
    // The callbacks hold a pointer to this object and must not outlive it.
    shared_->core.onChar = nullptr;
    shared_->core.onImd = nullptr;
    shared_->core.onClockError = nullptr;
    shared_->core.onStatus = nullptr;
}

// Qt drops calls still waiting when this object is destroyed, so they never run on a dead one.
void TPskModemX::post(std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); }

void TPskModemX::setAudioFactory(AudioFactory f) { audioFactory_ = std::move(f); }
void TPskModemX::setPttFactory(PttFactory f) { pttFactory_ = std::move(f); }
void TPskModemX::setSoundDevices(const QByteArray& inputId, const QByteArray& outputId) {
    soundIn_ = inputId;
    soundOut_ = outputId;
}
void TPskModemX::setTxTimeLimit(int limitSeconds) {
    // A copy for TxTimeLimit(), which can then answer without asking the worker.
    txLimitS_ = limitSeconds;
    QMetaObject::invokeMethod(worker_, [w = worker_, limitSeconds] { w->setLimit(limitSeconds); },
                              Qt::BlockingQueuedConnection);
}

void TPskModemX::setPttTiming(int leadMs, int limitSeconds) {
    txLimitS_ = limitSeconds;
    QMetaObject::invokeMethod(worker_, [w = worker_, leadMs, limitSeconds] { w->setTiming(leadMs, limitSeconds); },
                              Qt::BlockingQueuedConnection);
}

// Holds the mutex to the end of the enclosing block. QMutex is not recursive, so after LOCKED do
// not call another locking method, and do not make a blocking call to the worker. It expands to
// two declarations and cannot be the body of an if without braces.
#define LOCKED QMutexLocker locker(&shared_->mutex); [[maybe_unused]] auto& core = shared_->core

int TPskModemX::TXFrequency() const { LOCKED; return core.txFrequency(); }
void TPskModemX::setTXFrequency(int hz) {
    // Traced before locking, here and in the methods below, so the trace function may itself read
    // properties.
    trace(QStringLiteral("TXFrequency %1").arg(hz));
    LOCKED;
    core.setTxFrequency(hz);
}
QString TPskModemX::CWIDString() const { return cwId_; }
void TPskModemX::setCWIDString(const QString& s) {
    cwId_ = s;
    LOCKED;
    core.tx().setCwId(s.toStdString());
}
int TPskModemX::TXCharsRemaining() const { LOCKED; return core.txCharsRemaining(); }
int TPskModemX::TXTextCharsRemaining() const { LOCKED; return core.txTextCharsRemaining(); }
void TPskModemX::setComPort(int port) { comPort_ = port; }
int TPskModemX::ClockErrorAdjustment() const {
    QMutexLocker l(&shared_->mutex);
    return shared_->clockPpm;
}
void TPskModemX::setClockErrorAdjustment(int ppm) {
    LOCKED;
    // At most 5000 ppm, half a percent, either way; the clamped value is what the getter returns.
    shared_->clockPpm = std::clamp(ppm, -5000, 5000);
    core.tx().setClockPpm(shared_->clockPpm);
}
void TPskModemX::setDisplayMode(int mode) {
    if (mode < 0 || mode > 3) return;
    displayMode_ = mode;
    emit displayChanged();
}
void TPskModemX::setDisplayOptions(int options) {
    displayOptions_ = options;
    emit displayChanged();
}
void TPskModemX::setRigRXFrequency(const QString& kHz) {
    rigRxFrequency_ = kHz;
    emit displayChanged();
}
// Sets or clears bit 4 alone: 27 becomes 31 with hover on and 27 again with it off.
void TPskModemX::setEnableHover(bool on) { setDisplayOptions(on ? (displayOptions_ | 4) : (displayOptions_ & ~4)); }
void TPskModemX::setAGCIncrement(int v) { agcIncrement_ = std::clamp(v, 0, 100); }

int TPskModemX::ChannelAfcLimit(int ch) const { if (!psk::ModemCore::validChannel(ch)) return 0; LOCKED; return core.channel(ch).afcLimit(); }
void TPskModemX::setChannelAfcLimit(int ch, int hz) { if (!psk::ModemCore::validChannel(ch)) return; LOCKED; core.channel(ch).setAfcLimit(std::clamp(hz, 0, 500)); }
bool TPskModemX::ChannelEnabled(int ch) const { if (!psk::ModemCore::validChannel(ch)) return false; LOCKED; return core.channel(ch).enabled(); }
void TPskModemX::setChannelEnabled(int ch, bool on) { if (!psk::ModemCore::validChannel(ch)) return; LOCKED; core.channel(ch).setEnabled(on); }
int TPskModemX::ChannelRxFrequency(int ch) const {
    if (!psk::ModemCore::validChannel(ch)) return 0;
    LOCKED;
    return static_cast<int>(std::lround(core.channel(ch).frequency()));
}
void TPskModemX::setChannelRxFrequency(int ch, int hz) {
    if (!psk::ModemCore::validChannel(ch)) return;
    {
        LOCKED;
        core.channel(ch).setFrequency(hz);
    }
    emit displayChanged();
}
int TPskModemX::ChannelRxMode(int ch) const { if (!psk::ModemCore::validChannel(ch)) return 0; LOCKED; return shared_->rxMode[std::size_t(ch)]; }
void TPskModemX::setChannelRxMode(int ch, int mode) {
    psk::Mode m;
    // A code with no receive mode changes nothing, so the stored code and the channel's mode stay
    // in step.
    if (!psk::ModemCore::validChannel(ch) || !psk::modeFromCode(mode, m)) return;
    LOCKED;
    shared_->rxMode[std::size_t(ch)] = mode;
    core.channel(ch).setMode(m);
}
// Snap ranges are used only by the display side on the owner's thread, so they need no lock.
int TPskModemX::ChannelSnapRange(int ch) const { return psk::ModemCore::validChannel(ch) ? snapRange_[std::size_t(ch)] : 0; }
void TPskModemX::setChannelSnapRange(int ch, int hz) { if (psk::ModemCore::validChannel(ch)) snapRange_[std::size_t(ch)] = std::clamp(hz, 0, 500); }
int TPskModemX::ChannelSignalLevel(int ch) const { if (!psk::ModemCore::validChannel(ch)) return 0; LOCKED; return std::clamp(core.channel(ch).level(), 0, 100); }
int TPskModemX::ChannelSquelchThreshold(int ch) const { if (!psk::ModemCore::validChannel(ch)) return 0; LOCKED; return core.channel(ch).squelchThreshold(); }
void TPskModemX::setChannelSquelchThreshold(int ch, int level) { if (!psk::ModemCore::validChannel(ch)) return; LOCKED; core.channel(ch).setSquelchThreshold(std::clamp(level, 0, 100)); }
int TPskModemX::ChannelSquelchSpeed(int ch) const { if (!psk::ModemCore::validChannel(ch)) return 0; LOCKED; return core.channel(ch).squelchSlow() ? 1 : 0; }
void TPskModemX::setChannelSquelchSpeed(int ch, int speed) { if (!psk::ModemCore::validChannel(ch)) return; LOCKED; core.channel(ch).setSquelchSlow(speed != 0); }

// On return the port is closed and PTT is off.
void TPskModemX::StopSoundCard() {
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->stopAudio(); }, Qt::BlockingQueuedConnection);
}

int TPskModemX::StartSoundCard(int device, int channels) {
    Q_UNUSED(device);  // -1, the default device, is the only one offered
    Q_UNUSED(channels);
    int result = 0;
    // Capturing locals by reference works only because the call blocks until the worker is done
    // with them.
    QMetaObject::invokeMethod(worker_, [&] { result = worker_->startAudio(audioFactory_); }, Qt::BlockingQueuedConnection);
    return result;
}

void TPskModemX::StartTransmit(int mode) {
    trace(QStringLiteral("StartTransmit %1").arg(mode));
    psk::Mode m;
    if (!psk::modeFromCode(mode, m)) return;
    bool running = false, output = false;
    // Asked before locking: the worker may be waiting for the mutex in tick(), and holding it here
    // would stop both threads.
    QMetaObject::invokeMethod(
        worker_, [&] { running = worker_->audioRunning(); output = worker_->canTransmit(); },
        Qt::BlockingQueuedConnection);
    if (!running || !output) {
        // Nothing could go on the air: say so rather than pretend to send.
        post([this, running] { emit OnStatusChange(running ? 14 : 10, 0); });
        return;
    }
    LOCKED;
    // This only starts the core. The worker's next tick sees it transmitting and does the keying.
    core.startTransmit(mode);
}

void TPskModemX::EndTransmit() {
    trace(QStringLiteral("EndTransmit"));
    LOCKED;
    core.endTransmit();
}

void TPskModemX::AbortTransmit() {
    trace(QStringLiteral("AbortTransmit"));
    bool running = false;
    // With audio running, the worker plays what the core still produces, drops PTT and reports
    // receiving. Without it, that work is done below.
    QMetaObject::invokeMethod(worker_, [&] { running = worker_->audioRunning(); }, Qt::BlockingQueuedConnection);
    LOCKED;
    const bool was = core.transmitting();
    core.abortTransmit();
    if (!running && was) {
        // No sound card: nothing will play the ramp-down, so finish it here.
        float scratch[512];
        for (int i = 0; i < 8 && core.transmitting(); ++i) core.generateTx(scratch, 512);
        post([this] { emit OnStatusChange(psk::StatusReceive, 0); });
    }
}

void TPskModemX::ClearTransmitBuffer() {
    trace(QStringLiteral("ClearTransmitBuffer"));
    LOCKED;
    core.clearTransmitBuffer();
}

namespace {

// Two names of one device: the same text, or the same file once links
// (/dev/serial/by-id/..., udev names) are followed.
bool sameDevice(const QString& a, const QString& b) {
    // An empty name matches nothing, so with no reserved port set no device is refused.
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a == b) return true;
    // canonicalFilePath() is empty for a file that does not exist, so two missing devices must not
    // count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

}  // namespace

bool TPskModemX::SetPttPort(int port, bool usePtt) {
    trace(QStringLiteral("SetPttPort %1 %2").arg(port).arg(usePtt ? "true" : "false"));
    comPort_ = port;
    usePtt_ = usePtt;
    QString dev;
    // Port 3 gives /dev/ttyS2 unless a device was named. Outside 1 to 8, or with usePtt false, dev
    // stays empty and PTT is switched off, even if a device was named.
    if (usePtt && port > 0 && port <= 8)
        dev = pttDevice_.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(port - 1) : pttDevice_;
    if (!dev.isEmpty() && sameDevice(dev, reservedPort_)) {
        // A refusal also releases the line used so far, so PTT is off after returning false.
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->setPtt(nullptr); }, Qt::BlockingQueuedConnection);
        post([this, port] { emit OnStatusChange(12, port); });
        return false;
    }
    bool ok = true;
    // The line is made on the modem thread, which is the one that keys it.
    QMetaObject::invokeMethod(
        worker_, [&] { ok = worker_->setPtt(dev.isEmpty() ? nullptr : pttFactory_(dev)); }, Qt::BlockingQueuedConnection);
    return ok;
}

int TPskModemX::SendKey(int code, bool isControl) {
    trace(QStringLiteral("SendKey %1 %2").arg(code).arg(isControl ? "true" : "false"));
    LOCKED;
    return core.sendKey(code, isControl);
}

int TPskModemX::QueueText(const QString& text) {
    trace(QStringLiteral("QueueText ") + text);
    // The alphabet is ASCII; other characters cannot be sent.
    QByteArray bytes = text.toLatin1();
    // Latin-1 keeps one byte per character, so an é, byte 233, becomes a single question mark and
    // the count of characters holds.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    LOCKED;
    return core.queueText(bytes.toStdString());
}

void TPskModemX::SetDisplayRange(int minHz, int maxHz) {
    // The limits are clamped before the width is checked: -50 to 5000 becomes 0 to 4000, while 500
    // to 550 is dropped and the old range stays.
    minHz = std::clamp(minHz, 0, 3900);
    maxHz = std::clamp(maxHz, 100, 4000);
    if (maxHz - minHz < 100) return;  // a range too small to draw is ignored
    displayMin_ = minHz;
    displayMax_ = maxHz;
    emit displayChanged();
}

int TPskModemX::LoadPalette(const QString& fileName) {
    // Names match whatever their case ("Coldfire.pal" finds "coldfire.pal").
    const QFileInfo given(fileName);
    QDir dir(given.isAbsolute() ? given.absolutePath() : paletteFolder_);
    QString found;
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(given.fileName(), Qt::CaseInsensitive) == 0) { found = dir.filePath(name); break; }
    // -1 means no such file; -2 means it cannot be opened, is over 64 KB or does not parse.
    if (found.isEmpty()) return -1;
    QFile f(found);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) return -2;
    // Parsed into a local palette first, so a bad file leaves the one in use untouched. An empty
    // string from parsePalette() means success.
    psk::Palette p;
    if (!psk::parsePalette(f.readAll().toStdString(), p).empty()) return -2;
    palette_ = p;
    emit displayChanged();
    return 0;
}

void TPskModemX::SetChannelMarker(int channel, int style, int width, quint32 colour) {
    if (!psk::ModemCore::validChannel(channel)) return;
    auto& m = markers_[std::size_t(channel)];
    m.style = style;
    m.width = std::clamp(width, 1, 10);
    m.colour = fromColorRef(colour);
    emit displayChanged();
}

int TPskModemX::AssignMarker(int marker, int channel) {
    // Markers and channels share the same range of numbers, so one check serves for both.
    if (!psk::ModemCore::validChannel(marker) || !psk::ModemCore::validChannel(channel)) return -1;
    markers_[std::size_t(marker)].channel = channel;
    // Assigning also shows the marker; marker 2 starts hidden.
    markers_[std::size_t(marker)].visible = true;
    emit displayChanged();
    return 0;
}

void TPskModemX::GetChannelData(int channel, quint32& value) const {
    // Cleared first, so a bad channel number reads as 0.
    value = 0;
    if (!psk::ModemCore::validChannel(channel)) return;
    LOCKED;
    value = core.channel(channel).meterWord();
}

void TPskModemX::SetDisplayFont(int item, const QString& face, int height, bool bold, bool italic, quint32 colour) {
    TextStyle t;
    t.font = QFont(face);
    // A height of -14 is 14 pixels and 14 is 14 points; both are held to 6 to 72. Zero leaves the
    // font's own default size.
    if (height < 0) t.font.setPixelSize(std::clamp(-height, 6, 72));
    else if (height > 0) t.font.setPointSize(std::clamp(height, 6, 72));
    t.font.setBold(bold);
    t.font.setItalic(italic);
    t.colour = fromColorRef(colour);
    (item == 2 ? font2_ : font1_) = t;
    emit displayChanged();
}

void TPskModemX::SetTxMarker(int visible, int width, quint32 colour) {
    txMarker_.visible = visible != 0;
    txMarker_.width = std::clamp(width, 1, 10);
    txMarker_.colour = fromColorRef(colour);
    emit displayChanged();
}

void TPskModemX::onSpectrum(const QVector<float>& line) { emit spectrumLine(line); }

// Only reports the frequency; the channel is not retuned here, so whoever receives the signal must
// do that. The left button uses channel 0's snap range, the right button channel 1's.
void TPskModemX::displayClicked(double hz, bool left, const QVector<float>& spectrum) {
    const int ch = left ? 0 : 1;
    const int snap = snapRange_[std::size_t(ch)];
    if (snap > 0 && !spectrum.isEmpty()) {
        // Centre of the signal power within the snap range, when a signal stands out there.
        const double binHz = psk::Spectrum::kHzPerBin;
        // The range is centred on the click and kept inside the spectrum. At 1010 Hz with a range
        // of 45 Hz it runs from 987.5 to 1032.5 Hz, which is bins 126 to 132.
        const int lo = std::max(0, int((hz - snap / 2.0) / binHz));
        const int hi = std::min(int(spectrum.size()) - 1, int((hz + snap / 2.0) / binHz));
        // The median serves as the noise floor, since a few strong signals barely move it. It is
        // taken from a copy because nth_element reorders its input.
        std::vector<float> sorted(spectrum.begin(), spectrum.end());
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const float floor = sorted[sorted.size() / 2];
        double sum = 0, moment = 0;
        float peak = -1e9f;
        for (int b = lo; b <= hi; ++b) {
            peak = std::max(peak, spectrum[b]);
            // Turns dB above the floor into power, so strong bins dominate the average: a bin 20
            // dB up weighs 100, one at the floor weighs 1.
            const double p = std::pow(10.0, (spectrum[b] - floor) / 10.0);
            sum += p;
            moment += p * b * binHz;
        }
        // Snaps only when some bin is more than 10 dB above the floor; otherwise the clicked
        // frequency stands. Two equally strong neighbouring bins give a point near the middle
        // between them.
        if (hi >= lo && peak > floor + 10.f && sum > 0) hz = moment / sum;
    }
    const int f = static_cast<int>(std::lround(std::clamp(hz, 0.0, 4000.0)));
    if (left) emit OnLButtonDown(f);
    else emit OnRButtonDown(f);
}

}  // namespace zent

#include "TPskModemX.moc"
