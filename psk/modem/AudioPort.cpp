#include "AudioPort.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

namespace zent {
namespace {

// The first format the device takes: 8 kHz, then 48 kHz and the other
// multiples of 8 kHz, mono before stereo, 16-bit before float samples.
bool pickFormat(const QAudioDevice& dev, QAudioFormat& fmt, int& factor) {
    for (int rate : {8000, 48000, 16000, 24000, 96000})
        for (int channels : {1, 2})
            for (auto sample : {QAudioFormat::Int16, QAudioFormat::Float}) {
                fmt.setSampleRate(rate);
                fmt.setChannelCount(channels);
                fmt.setSampleFormat(sample);
                if (dev.isFormatSupported(fmt)) {
                    factor = rate / 8000;
                    return true;
                }
            }
    return false;
}

// The listed device of that id, else the system's default.
QAudioDevice deviceOf(const QList<QAudioDevice>& list, const QByteArray& id, const QAudioDevice& fallback) {
    if (!id.isEmpty())
        for (const QAudioDevice& d : list)
            if (d.id() == id) return d;
    return fallback;
}

}  // namespace

QtAudioPort::QtAudioPort(const QByteArray& inputId, const QByteArray& outputId)
    : inputId_(inputId), outputId_(outputId) {}
QtAudioPort::~QtAudioPort() { stop(); }

bool QtAudioPort::start(QString* error) {
    stop();
    const QAudioDevice inDev = deviceOf(QMediaDevices::audioInputs(), inputId_, QMediaDevices::defaultAudioInput());
    const QAudioDevice outDev = deviceOf(QMediaDevices::audioOutputs(), outputId_, QMediaDevices::defaultAudioOutput());
    QAudioFormat inFmt, outFmt;
    if (inDev.isNull() || !pickFormat(inDev, inFmt, inFactor_)) {
        if (error) *error = QStringLiteral("no usable sound input");
        return false;
    }
    // No output is no transmitter, not no modem: receiving goes on.
    const bool output = !outDev.isNull() && pickFormat(outDev, outFmt, outFactor_);
    inChannels_ = inFmt.channelCount();
    inFloat_ = inFmt.sampleFormat() == QAudioFormat::Float;
    down_ = std::make_unique<psk::Resampler>(inFactor_);
    source_ = std::make_unique<QAudioSource>(inDev, inFmt);
    in_ = source_->start();
    if (output) {
        outChannels_ = outFmt.channelCount();
        outFloat_ = outFmt.sampleFormat() == QAudioFormat::Float;
        up_ = std::make_unique<psk::Resampler>(outFactor_);
        sink_ = std::make_unique<QAudioSink>(outDev, outFmt);
        sink_->setBufferSize(outFmt.bytesForDuration(200000));  // 0.2 s
        out_ = sink_->start();
        if (!out_) sink_.reset();
    }
    if (!in_) {
        if (error) *error = QStringLiteral("sound device would not start");
        stop();
        return false;
    }
    return true;
}

void QtAudioPort::stop() {
    if (source_) source_->stop();
    if (sink_) sink_->stop();
    source_.reset();
    sink_.reset();
    in_ = out_ = nullptr;
    pending_.clear();
    outBytes_.clear();
}

std::size_t QtAudioPort::read(float* out, std::size_t max) {
    if (in_) {
        const QByteArray bytes = in_->readAll();
        const std::size_t width = inFloat_ ? sizeof(float) : sizeof(qint16);
        const std::size_t frames = std::size_t(bytes.size()) / (width * std::size_t(inChannels_));
        std::vector<float> mono(frames);
        if (inFloat_) {
            for (std::size_t i = 0; i < frames; ++i)
                std::memcpy(&mono[i], bytes.constData() + i * width * std::size_t(inChannels_), sizeof(float));
        } else {
            const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
            for (std::size_t i = 0; i < frames; ++i) mono[i] = s[i * std::size_t(inChannels_)] / 32768.f;
        }
        if (inFactor_ == 1) pending_.insert(pending_.end(), mono.begin(), mono.end());
        else down_->down(mono.data(), mono.size(), pending_);
    }
    const std::size_t n = std::min(max, pending_.size());
    std::copy_n(pending_.begin(), n, out);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

std::size_t QtAudioPort::writable() {
    if (!sink_ || !out_) return 0;
    const qsizetype freeBytes = sink_->bytesFree() - outBytes_.size();
    if (freeBytes <= 0) return 0;
    return std::size_t(freeBytes) / ((outFloat_ ? 4 : 2) * outChannels_ * outFactor_);
}

void QtAudioPort::write(const float* in, std::size_t n) {
    if (!out_) return;
    std::vector<float> up;
    if (outFactor_ == 1) up.assign(in, in + n);
    else up_->up(in, n, up);
    const qsizetype start = outBytes_.size();
    const qsizetype width = outFloat_ ? 4 : 2;
    outBytes_.resize(start + qsizetype(up.size()) * width * outChannels_);
    char* d = outBytes_.data() + start;
    for (std::size_t i = 0; i < up.size(); ++i) {
        const float f = std::clamp(up[i], -1.f, 1.f);
        const auto v = static_cast<qint16>(f * 32767.f);
        for (int c = 0; c < outChannels_; ++c, d += width) {
            if (outFloat_) std::memcpy(d, &f, sizeof f);
            else std::memcpy(d, &v, sizeof v);
        }
    }
    const qint64 done = out_->write(outBytes_);
    if (done > 0) outBytes_.remove(0, done);
}

bool QtAudioPort::drained() {
    if (!sink_) return true;
    if (!outBytes_.isEmpty()) write(nullptr, 0);
    return outBytes_.isEmpty() && sink_->bytesFree() >= sink_->bufferSize();
}

bool QtAudioPort::failed() {
    return (source_ && source_->error() != QAudio::NoError && source_->error() != QAudio::UnderrunError) ||
           (sink_ && sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError);
}

std::size_t BufferAudioPort::read(float* out, std::size_t max) {
    QMutexLocker l(&mutex_);
    const std::size_t n = std::min(max, input_.size() - inPos_);
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(inPos_), n, out);
    inPos_ += n;
    return n;
}

void BufferAudioPort::write(const float* in, std::size_t n) {
    QMutexLocker l(&mutex_);
    output_.insert(output_.end(), in, in + n);
}

void BufferAudioPort::feed(const std::vector<float>& samples) {
    QMutexLocker l(&mutex_);
    input_.insert(input_.end(), samples.begin(), samples.end());
}

std::vector<float> BufferAudioPort::written() const {
    QMutexLocker l(&mutex_);
    return output_;
}

}  // namespace zent
