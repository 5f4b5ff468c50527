#pragma once
// The one player of the programs' sounds: mono samples at any rate go to the
// chosen output device in the format it takes. It never blocks: the device is
// fed in small steps from the station clock, and `finished` comes when the
// last sample has been heard (not when playing starts).
#include "AudioIo.h"

#include <QObject>

#include <vector>

namespace zent {

class Clock;
struct WavData;

class PcmPlayer : public QObject {
    Q_OBJECT
public:
    PcmPlayer(Clock& clock, AudioOutputFactory factory, QObject* parent = nullptr);
    ~PcmPlayer() override;

    void setOutputFactory(AudioOutputFactory factory) { factory_ = std::move(factory); }

    // Stops what plays and starts these samples; false with a reason when no
    // device could be opened or the sound is longer than kMaxMs (nothing
    // plays then).
    bool play(const std::vector<float>& samples, int sampleRate, QString* error);
    bool play(const WavData& wav, QString* error);
    // Silences at once; no signal.
    void stop();
    bool isPlaying() const { return output_ != nullptr; }

    qint64 lengthMs() const { return lengthMs_; }
    qint64 positionMs() const;

    void setVolume(double level);
    double volume() const { return volume_; }

    static constexpr int kTickMs = 20;
    // Longer sounds are refused: everything is converted for the device
    // before playing starts, and beyond this that no longer fits in memory.
    static constexpr qint64 kMaxMs = 60 * 60 * 1000;

signals:
    void finished();
    void failed(const QString& error);

private:
    void tick();
    void feed();
    void schedule();

    Clock& clock_;
    AudioOutputFactory factory_;
    std::unique_ptr<AudioOutput> output_;
    QByteArray pending_;     // converted, not yet taken by the device
    qint64 lengthMs_ = 0;
    qint64 startedAt_ = 0;
    double volume_ = 1.0;
    quint64 generation_ = 0;
};

}  // namespace zent
