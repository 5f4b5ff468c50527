#pragma once
// Sound devices as the player and the recorder see them, on the GUI thread.
// The device classes sit on Qt Multimedia; the buffer classes keep every
// byte in memory and follow the station clock, so tests run without a sound
// card and see exactly what would have been played.
#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAudioSink;
class QAudioSource;
class QIODevice;

namespace zent {

class Clock;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the device for `wanted`; `actual` is the format to write, which
    // may differ when the device does not take the one wanted.
    virtual bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) = 0;
    // Bytes the device takes now.
    virtual qint64 bytesFree() const = 0;
    // Returns the bytes accepted.
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Everything written has been heard.
    virtual bool drained() const = 0;
    virtual bool failed() const = 0;
    virtual void close() = 0;
    // 0..1, the program's own output level.
    virtual void setVolume(double level) = 0;
};

class AudioInput {
public:
    virtual ~AudioInput() = default;
    virtual bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) = 0;
    // What has been captured since the last call.
    virtual QByteArray readAll() = 0;
    virtual bool failed() const = 0;
    virtual void close() = 0;
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
using AudioInputFactory = std::function<std::unique_ptr<AudioInput>()>;

// The sound devices of the system, named and identified as Qt names them.
struct AudioDeviceEntry {
    QByteArray id;
    QString name;
};
std::vector<AudioDeviceEntry> audioOutputDevices();
std::vector<AudioDeviceEntry> audioInputDevices();

// A device by its id; an empty or unknown id means the system's default.
class DeviceAudioOutput : public AudioOutput {
public:
    explicit DeviceAudioOutput(QByteArray deviceId = {});
    ~DeviceAudioOutput() override;
    bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) override;
    qint64 bytesFree() const override;
    qint64 write(const QByteArray& bytes) override;
    bool drained() const override;
    bool failed() const override;
    void close() override;
    void setVolume(double level) override;

private:
    QByteArray id_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* out_ = nullptr;
    double volume_ = 1.0;
};

class DeviceAudioInput : public AudioInput {
public:
    explicit DeviceAudioInput(QByteArray deviceId = {});
    ~DeviceAudioInput() override;
    bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) override;
    QByteArray readAll() override;
    bool failed() const override;
    void close() override;

private:
    QByteArray id_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* in_ = nullptr;
};

// Collects what is played. With a clock it plays in real (station) time: it
// takes `bufferMs` ahead and is drained once the clock has passed the end;
// without one it takes everything at once and is drained at once.
class BufferAudioOutput : public AudioOutput {
public:
    struct Write {
        qint64 atMs;       // station time of the write
        QByteArray bytes;
    };

    explicit BufferAudioOutput(Clock* clock = nullptr, int bufferMs = 100) : clock_(clock), bufferMs_(bufferMs) {}
    bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) override;
    qint64 bytesFree() const override;
    qint64 write(const QByteArray& bytes) override;
    bool drained() const override;
    bool failed() const override { return failNow; }
    void close() override { open_ = false; ++closes; }
    void setVolume(double level) override { volumes.push_back(level); }

    // The device's own format (invalid: it takes whatever is asked).
    QAudioFormat deviceFormat;
    bool failOpen = false;
    bool failNow = false;
    // Called after each accepted write (tests note what else happened by then).
    std::function<void()> onWrite;

    QAudioFormat format;            // as opened
    std::vector<Write> writes;
    std::vector<double> volumes;
    int opens = 0, closes = 0;
    QByteArray all() const;
    bool isOpen() const { return open_; }

private:
    qint64 playedBytes() const;
    Clock* clock_;
    int bufferMs_;
    bool open_ = false;
    qint64 written_ = 0;
    qint64 openedAt_ = 0;
};

// Hands out prepared bytes in the format it was given, `chunkMs` per read.
class BufferAudioInput : public AudioInput {
public:
    BufferAudioInput(QAudioFormat deviceFormat, QByteArray bytes, int chunkMs = 50)
        : deviceFormat_(deviceFormat), bytes_(std::move(bytes)), chunkMs_(chunkMs) {}
    bool open(const QAudioFormat& wanted, QAudioFormat& actual, QString* error) override;
    QByteArray readAll() override;
    bool failed() const override { return failNow; }
    void close() override { open_ = false; }

    bool failOpen = false;
    bool failNow = false;

private:
    QAudioFormat deviceFormat_;
    QByteArray bytes_;
    int chunkMs_;
    qsizetype pos_ = 0;
    bool open_ = false;
};

}  // namespace zent
