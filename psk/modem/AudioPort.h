#pragma once
// Sound in and out for the modem, always as 8 kHz mono float samples. Used
// only on the modem's worker thread.
#include <QAudioDevice>
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

#include "Resampler.h"

class QAudioSource;
class QAudioSink;
class QIODevice;

namespace zent {

class AudioPort {
public:
    virtual ~AudioPort() = default;
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;
    // Received audio now available, at most `max` samples.
    virtual std::size_t read(float* out, std::size_t max) = 0;
    // Samples the output can take now.
    virtual std::size_t writable() = 0;
    virtual void write(const float* in, std::size_t n) = 0;
    // Everything written has been played.
    virtual bool drained() = 0;
    // A device failed since start.
    virtual bool failed() { return false; }
    // Whether there is a sound output to transmit on (a station may listen
    // with no output device at all).
    virtual bool canTransmit() const { return true; }
};

// The input and output devices named by their ids (an id that is empty or
// not listed: the system's default), at 8 kHz if they offer it, else at a
// multiple of it through a resampler, as 16-bit or float samples. Without a
// usable output the port still receives; canTransmit() then says no.
class QtAudioPort : public AudioPort {
public:
    QtAudioPort(const QByteArray& inputId = {}, const QByteArray& outputId = {});
    ~QtAudioPort() override;
    bool start(QString* error) override;
    void stop() override;
    std::size_t read(float* out, std::size_t max) override;
    std::size_t writable() override;
    void write(const float* in, std::size_t n) override;
    bool drained() override;
    bool failed() override;
    bool canTransmit() const override { return out_ != nullptr; }

private:
    QByteArray inputId_, outputId_;
    bool inFloat_ = false, outFloat_ = false;
    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* in_ = nullptr;
    QIODevice* out_ = nullptr;
    int inFactor_ = 1, outFactor_ = 1, inChannels_ = 1, outChannels_ = 1;
    std::unique_ptr<psk::Resampler> down_, up_;
    std::vector<float> pending_;  // received, already at 8 kHz
    QByteArray outBytes_;         // converted, not yet accepted by the sink
};

// Audio from and to memory, for tests and file work: input is handed out
// as fast as it is asked for, output is collected.
class BufferAudioPort : public AudioPort {
public:
    bool start(QString*) override { started = true; return !failStart; }
    void stop() override { started = false; }
    std::size_t read(float* out, std::size_t max) override;
    std::size_t writable() override { return 1024; }
    void write(const float* in, std::size_t n) override;
    bool drained() override { return true; }
    bool failed() override { return failNow; }
    bool canTransmit() const override { return !noOutput; }

    void feed(const std::vector<float>& samples);
    std::vector<float> written() const;

    bool started = false;
    bool failStart = false;
    bool failNow = false;
    bool noOutput = false;

private:
    mutable QMutex mutex_;
    std::vector<float> input_, output_;
    std::size_t inPos_ = 0;
};

}  // namespace zent
