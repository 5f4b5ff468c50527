/*
 * Plays one sound at a time, encoded whole in advance and fed to the output from clock ticks.
 * play() ends the old sound, opens an output and starts a chain of ticks; each tick tops up the
 * device, then reports the end or schedules the next. stop() breaks the chain without a signal.
 */
#include "PcmPlayer.h"

#include "Clock.h"
#include "Pcm.h"
#include "Wav.h"

#include <QPointer>

#include <algorithm>

namespace zent {

PcmPlayer::PcmPlayer(Clock& clock, AudioOutputFactory factory, QObject* parent)
    : QObject(parent), clock_(clock), factory_(std::move(factory)) {}

PcmPlayer::~PcmPlayer() { stop(); }

bool PcmPlayer::play(const WavData& wav, QString* error) { return play(wav.samples, wav.sampleRate, error); }

bool PcmPlayer::play(const std::vector<float>& samples, int sampleRate, QString* error) {
    stop();
    if (sampleRate <= 0 || samples.empty()) {
        if (error) *error = QStringLiteral("nothing to play");
        return false;
    }
    if (qint64(samples.size()) > kMaxMs / 1000 * sampleRate) {
        if (error) *error = QStringLiteral("the sound is longer than %1 minutes").arg(kMaxMs / 60000);
        return false;
    }
    auto out = factory_ ? factory_() : nullptr;
    if (!out) {
        if (error) *error = QStringLiteral("no sound output");
        return false;
    }
    QAudioFormat actual;
    // Opened before encoding, since only now are the device's rate and sample format known. On
    // failure no output is kept.
    if (!out->open(pcmFormat(sampleRate, 1, QAudioFormat::Int16), actual, error)) return false;
    out->setVolume(volume_);
    pending_ = encodePcm(resample(samples, sampleRate, actual.sampleRate()), actual);
    lengthMs_ = qint64(samples.size()) * 1000 / sampleRate;
    startedAt_ = clock_.nowMs();
    output_ = std::move(out);
    ++generation_;
    // The first bytes go out now; the end is only ever noticed from the
    // clock, so `finished` never comes before play() has returned.
    feed();
    schedule();
    return true;
}

void PcmPlayer::stop() {
    // A tick already scheduled carries the old number and does nothing when it fires, so it cannot
    // feed a later sound.
    ++generation_;
    if (output_) output_->close();
    output_.reset();
    pending_.clear();
}

qint64 PcmPlayer::positionMs() const {
    if (!output_) return 0;
    // The clock may pass the length while the device drains.
    return std::clamp<qint64>(clock_.nowMs() - startedAt_, 0, lengthMs_);
}

void PcmPlayer::setVolume(double level) {
    volume_ = std::clamp(level, 0.0, 1.0);
    if (output_) output_->setVolume(volume_);
}

void PcmPlayer::schedule() {
    // Covers a player deleted before the tick; the generation covers one stopped or restarted.
    QPointer<PcmPlayer> self(this);
    const quint64 gen = generation_;
    clock_.schedule(kTickMs, [self, gen] {
        if (self && self->generation_ == gen) self->tick();
    });
}

void PcmPlayer::feed() {
    if (pending_.isEmpty()) return;
    const qint64 room = std::min<qint64>(output_->bytesFree(), pending_.size());
    if (room <= 0) return;
    const qint64 done = output_->write(pending_.left(room));
    // The device may take less than offered; the rest waits for the next tick.
    if (done > 0) pending_.remove(0, done);
}

void PcmPlayer::tick() {
    if (!output_) return;
    if (output_->failed()) {
        stop();
        emit failed(QStringLiteral("the sound device failed while playing"));
        return;
    }
    feed();
    if (pending_.isEmpty() && output_->drained()) {
        // Stopped before the signal, so that a slot may call play() at once; returning then leaves
        // the new sound to its own ticks.
        stop();
        emit finished();
        return;
    }
    schedule();
}

}  // namespace zent
