/*
 * Collects mono samples at the device's rate while a chain of clock tasks polls the input, and
 * converts the whole take to 8000 Hz once, when recording stops. start() opens the device and
 * schedules the first tick; a tick reads what has arrived and schedules the next. Start, stop and
 * destruction raise generation_, so a task left from an earlier recording finds another number and
 * does nothing.
 */
#include "PcmRecorder.h"

#include "Clock.h"
#include "Pcm.h"
#include "Wav.h"

#include <QFile>
#include <QPointer>

namespace zent {

PcmRecorder::PcmRecorder(Clock& clock, AudioInputFactory factory, QObject* parent)
    : QObject(parent), clock_(clock), factory_(std::move(factory)) {}

PcmRecorder::~PcmRecorder() {
    ++generation_;
    if (input_) input_->close();
}

bool PcmRecorder::start(QString* error) {
    stop();
    raw_.clear();
    samples_.clear();
    auto in = factory_ ? factory_() : nullptr;
    if (!in) {
        if (error) *error = QStringLiteral("no sound input");
        return false;
    }
    if (!in->open(pcmFormat(kRate, 1, QAudioFormat::UInt8), format_, error)) return false;
    input_ = std::move(in);
    const quint64 gen = ++generation_;
    QPointer<PcmRecorder> self(this);
    clock_.schedule(kTickMs, [self, gen] {
        if (self && self->generation_ == gen) self->tick();
    });
    return true;
}

void PcmRecorder::take() {
    const std::vector<float> got = decodePcm(input_->readAll(), format_);
    // The cap counts samples at the device's rate: at 48000 Hz it is 48000 * 600 = 28800000. The
    // inner min keeps the subtraction from wrapping below zero; once raw_ is full, room is 0 and
    // further input is read but dropped.
    const size_t room = size_t(format_.sampleRate() * (kMaxMs / 1000)) - std::min(raw_.size(), size_t(format_.sampleRate() * (kMaxMs / 1000)));
    raw_.insert(raw_.end(), got.begin(), got.begin() + std::ptrdiff_t(std::min(room, got.size())));
}

void PcmRecorder::tick() {
    if (!input_) return;
    if (input_->failed()) {
        stop();
        emit failed(QStringLiteral("the sound input failed while recording"));
        return;
    }
    take();
    const quint64 gen = generation_;
    QPointer<PcmRecorder> self(this);
    clock_.schedule(kTickMs, [self, gen] {
        if (self && self->generation_ == gen) self->tick();
    });
}

void PcmRecorder::stop() {
    ++generation_;
    if (!input_) return;
    // One last read picks up what arrived since the last tick, so it has to come before the close.
    take();
    input_->close();
    input_.reset();
    samples_ = resample(raw_, format_.sampleRate(), kRate);
    raw_.clear();
}

QString PcmRecorder::save(const QString& path) const {
    if (samples_.empty()) return QStringLiteral("nothing has been recorded");
    const std::string error = writeWavU8(QFile::encodeName(path).toStdString(), samples_, kRate);
    return QString::fromStdString(error);
}

}  // namespace zent
