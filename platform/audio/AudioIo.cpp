/*
 * Picks a sound device, settles a format with it and moves bytes, either through Qt's sink and
 * source or through memory buffers that keep the same contract. In the device classes start()
 * yields a QIODevice, which carries the bytes until close(). Callers have to use the format open()
 * hands back, as it may differ from the one asked for.
 */
#include "AudioIo.h"

#include "Clock.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>

namespace zent {
namespace {

template <class List>
std::vector<AudioDeviceEntry> entries(const List& devices) {
    std::vector<AudioDeviceEntry> out;
    for (const QAudioDevice& d : devices) out.push_back({d.id(), d.description()});
    return out;
}

// The id of a device since unplugged matches nothing and ends at the fallback. That may itself be
// null when the system has no device, which chooseFormat() turns into an error.
QAudioDevice pick(const QList<QAudioDevice>& devices, const QAudioDevice& fallback, const QByteArray& id) {
    if (!id.isEmpty())
        for (const QAudioDevice& d : devices)
            if (d.id() == id) return d;
    return fallback;
}

// The format wanted when the device takes it, else the device's own.
bool chooseFormat(const QAudioDevice& dev, const QAudioFormat& wanted, QAudioFormat& actual, QString* error) {
    if (dev.isNull()) {
        if (error) *error = QStringLiteral("no sound device");
        return false;
    }
    actual = dev.isFormatSupported(wanted) ? wanted : dev.preferredFormat();
    if (!actual.isValid()) {
        if (error) *error = QStringLiteral("the sound device offers no usable format");
        return false;
    }
    return true;
}

// An invalid format stands for a device that accepts anything.
bool takes(const QAudioFormat& device, const QAudioFormat& wanted) {
    return !device.isValid() || device == wanted;
}

}  // namespace

std::vector<AudioDeviceEntry> audioOutputDevices() { return entries(QMediaDevices::audioOutputs()); }
std::vector<AudioDeviceEntry> audioInputDevices() { return entries(QMediaDevices::audioInputs()); }

// ---- devices ---------------------------------------------------------------

DeviceAudioOutput::DeviceAudioOutput(QByteArray deviceId) : id_(std::move(deviceId)) {}
DeviceAudioOutput::~DeviceAudioOutput() { close(); }

bool DeviceAudioOutput::open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) {
    // A second open() must first drop the running sink, because out_ points into it.
    close();
    const QAudioDevice dev = pick(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput(), id_);
    if (!chooseFormat(dev, wanted, actual, error)) return false;
    sink_ = std::make_unique<QAudioSink>(dev, actual);
    // The duration is in microseconds, so this asks for a quarter of a second: 4000 bytes at 8000
    // Hz mono Int16. It has to be set before start() to count.
    sink_->setBufferSize(actual.bytesForDuration(250000));
    sink_->setVolume(volume_);
    // The returned QIODevice belongs to the sink, so out_ must not be used or deleted once sink_
    // is gone.
    out_ = sink_->start();
    if (!out_) {
        if (error) *error = QStringLiteral("the sound output would not start");
        close();
        return false;
    }
    return true;
}

qint64 DeviceAudioOutput::bytesFree() const { return sink_ && out_ ? sink_->bytesFree() : 0; }

qint64 DeviceAudioOutput::write(const QByteArray& bytes) {
    if (!out_) return 0;
    // QIODevice reports an error as -1; callers count accepted bytes, so it becomes 0 here and
    // failed() is left to tell of the error.
    return std::max<qint64>(0, out_->write(bytes));
}

bool DeviceAudioOutput::drained() const {
    return !sink_ || sink_->state() == QAudio::IdleState || sink_->bytesFree() >= sink_->bufferSize();
}

// An underrun only means that the sink ran dry, which also happens at the normal end of a sound,
// so it is not a failure.
bool DeviceAudioOutput::failed() const {
    return sink_ && sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError;
}

void DeviceAudioOutput::close() {
    if (sink_) sink_->stop();
    sink_.reset();
    out_ = nullptr;
}

void DeviceAudioOutput::setVolume(double level) {
    // Kept even with no sink open, so that the next open() applies it.
    volume_ = std::clamp(level, 0.0, 1.0);
    if (sink_) sink_->setVolume(volume_);
}

DeviceAudioInput::DeviceAudioInput(QByteArray deviceId) : id_(std::move(deviceId)) {}
DeviceAudioInput::~DeviceAudioInput() { close(); }

bool DeviceAudioInput::open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) {
    close();
    const QAudioDevice dev = pick(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), id_);
    if (!chooseFormat(dev, wanted, actual, error)) return false;
    source_ = std::make_unique<QAudioSource>(dev, actual);
    in_ = source_->start();
    if (!in_) {
        if (error) *error = QStringLiteral("the sound input would not start");
        close();
        return false;
    }
    return true;
}

QByteArray DeviceAudioInput::readAll() { return in_ ? in_->readAll() : QByteArray(); }

bool DeviceAudioInput::failed() const {
    return source_ && source_->error() != QAudio::NoError && source_->error() != QAudio::UnderrunError;
}

void DeviceAudioInput::close() {
    if (source_) source_->stop();
    source_.reset();
    in_ = nullptr;
}

// ---- buffers ---------------------------------------------------------------

bool BufferAudioOutput::open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) {
    // Failed attempts count too. The list of writes is not cleared on opening, so all() spans
    // every opening while written_ covers the current one.
    ++opens;
    if (failOpen) {
        if (error) *error = QStringLiteral("no sound device");
        return false;
    }
    actual = takes(deviceFormat, wanted) ? wanted : deviceFormat;
    format = actual;
    open_ = true;
    written_ = 0;
    openedAt_ = clock_ ? clock_->nowMs() : 0;
    return true;
}

// Time runs from open(), and no more can be played than was written. At 8000 Hz mono Int16, 50 ms
// make 800 bytes; with 600 written the answer is 600. With no clock everything counts as played.
qint64 BufferAudioOutput::playedBytes() const {
    if (!clock_) return written_;
    const qint64 elapsedUs = (clock_->nowMs() - openedAt_) * 1000;
    return std::min(written_, qint64(format.bytesForDuration(elapsedUs)));
}

qint64 BufferAudioOutput::bytesFree() const {
    if (!open_) return 0;
    if (!clock_) return qint64(1) << 30;
    const qint64 capacity = format.bytesForDuration(qint64(bufferMs_) * 1000);
    // Capacity less what is still waiting. With 100 ms at 8000 Hz mono Int16 the capacity is 1600
    // bytes; once 1600 are written and 50 ms have passed, 800 are free.
    return std::max<qint64>(0, capacity - (written_ - playedBytes()));
}

qint64 BufferAudioOutput::write(const QByteArray& bytes) {
    if (!open_ || bytes.isEmpty()) return 0;
    const qint64 n = std::min<qint64>(bytes.size(), bytesFree());
    if (n <= 0) return 0;
    writes.push_back({clock_ ? clock_->nowMs() : 0, bytes.left(n)});
    written_ += n;
    // Called last, so the callback already finds this write in the list and in the counters.
    if (onWrite) onWrite();
    return n;
}

bool BufferAudioOutput::drained() const { return playedBytes() >= written_; }

QByteArray BufferAudioOutput::all() const {
    QByteArray out;
    for (const Write& w : writes) out += w.bytes;
    return out;
}

bool BufferAudioInput::open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) {
    if (failOpen) {
        if (error) *error = QStringLiteral("no sound input");
        return false;
    }
    actual = takes(deviceFormat_, wanted) ? wanted : deviceFormat_;
    open_ = true;
    return true;
}

QByteArray BufferAudioInput::readAll() {
    if (!open_) return {};
    // At least one whole frame, so that a very short chunk time still moves forward.
    const qsizetype chunk = std::max<qsizetype>(deviceFormat_.bytesPerFrame(), deviceFormat_.bytesForDuration(qint64(chunkMs_) * 1000));
    // Past the end mid() gives an empty array, so a used-up input just returns nothing. The
    // position survives close() and open().
    const QByteArray out = bytes_.mid(pos_, chunk);
    pos_ += out.size();
    return out;
}

}  // namespace zent
