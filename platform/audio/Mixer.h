#pragma once
// The master volume of the sound card, 0-100 %. The ALSA mixer of the
// "default" card is used, element "Master" (else "PCM", else "Speaker"); with
// a sound server that is the default sink. Without one the mixer says why.
#include <QString>

#include <optional>
#include <vector>

namespace zent {

class MasterMixer {
public:
    virtual ~MasterMixer() = default;
    // Why there is no volume to set; empty when there is one.
    virtual QString problem() const = 0;
    bool available() const { return problem().isEmpty(); }
    virtual std::optional<int> volumePercent() = 0;
    virtual bool setVolumePercent(int percent) = 0;
};

class AlsaMixer : public MasterMixer {
public:
    explicit AlsaMixer(QString card = QStringLiteral("default"));
    ~AlsaMixer() override;
    QString problem() const override { return problem_; }
    std::optional<int> volumePercent() override;
    bool setVolumePercent(int percent) override;

private:
    struct Handle;
    Handle* h_ = nullptr;
    QString problem_;
};

// For tests: a level that can be read, and every write recorded.
class FakeMixer : public MasterMixer {
public:
    QString problem() const override { return missing; }
    std::optional<int> volumePercent() override { ++reads; return level; }
    bool setVolumePercent(int percent) override {
        writes.push_back(percent);
        level = percent;
        return true;
    }
    QString missing;  // non-empty: no mixer, with this reason
    int level = 50;
    int reads = 0;
    std::vector<int> writes;
};

}  // namespace zent
