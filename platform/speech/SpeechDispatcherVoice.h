#pragma once
// The voice of the desktop's speech daemon (speech-dispatcher), which the
// screen reader shares: our texts join its queue, in the user's chosen voice
// and synthesizer. Texts go as SSML so that spelled runs are spelled.
#include "Voice.h"

namespace zent {

class SpeechDispatcherVoice final : public Voice {
public:
    // Null when no daemon answers. The daemon is not started by us.
    static std::unique_ptr<SpeechDispatcherVoice> open(QString* error = nullptr);
    ~SpeechDispatcherVoice() override;

    bool isAvailable() const override { return conn_ != nullptr; }
    bool speak(const QString& text) override;
    void cancelAll() override;
    void setRate(int rate) override;
    int rate() const override { return rate_; }
    void pause() override;
    void resume() override;
    bool isPaused() const override { return paused_; }

private:
    explicit SpeechDispatcherVoice(void* c) : conn_(c) {}
    void lose();

    // The library's connection (an unnamed struct there, so it cannot be
    // declared here).
    void* conn_;
    int rate_ = 0;
    bool paused_ = false;
};

} // namespace zent
