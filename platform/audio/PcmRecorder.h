#pragma once
// Records from the chosen input device into memory and saves it as the voice
// recordings are kept: 8000 Hz, 8-bit, mono WAV. Whatever format the device
// gives is converted. Reading is done in small steps from the station clock,
// so the GUI never waits for the device.
#include "AudioIo.h"

#include <QObject>

#include <vector>

namespace zent {

class Clock;

class PcmRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kRate = 8000;
    static constexpr int kTickMs = 50;
    // Ten minutes at most; a recording is cut there.
    static constexpr qint64 kMaxMs = 10 * 60 * 1000;

    PcmRecorder(Clock& clock, AudioInputFactory factory, QObject* parent = nullptr);
    ~PcmRecorder() override;

    void setInputFactory(AudioInputFactory factory) { factory_ = std::move(factory); }

    // Drops any earlier recording; false with a reason when no input opened.
    bool start(QString* error);
    void stop();
    bool isRecording() const { return input_ != nullptr; }
    // What was recorded, at 8000 Hz (complete once stopped).
    const std::vector<float>& samples() const { return samples_; }
    bool hasRecording() const { return !samples_.empty(); }
    // Empty text on success.
    QString save(const QString& path) const;

signals:
    void failed(const QString& error);

private:
    void tick();
    void take();

    Clock& clock_;
    AudioInputFactory factory_;
    std::unique_ptr<AudioInput> input_;
    QAudioFormat format_;
    std::vector<float> raw_;      // mono at the device's rate
    std::vector<float> samples_;  // 8000 Hz
    quint64 generation_ = 0;
};

}  // namespace zent
