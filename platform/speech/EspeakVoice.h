#pragma once
// espeak-ng speaking straight to the sound device, for desktops without a
// speech daemon. The engine queues texts on its own thread; when its queue is
// full our texts wait in a bounded queue of ours and follow in order.
//
// The engine cannot pause: pause() stops it and resume() hands it again what
// it had not finished, from the start of the sentence it stopped in.
//
// espeak-ng is one engine per process: every EspeakVoice shares it, so a
// cancel of one cancels what another queued.
#include "SentenceQueue.h"
#include "Voice.h"

#include <QStringList>
#include <QTimer>

namespace zent {

class EspeakVoice final : public Voice {
public:
    static std::unique_ptr<EspeakVoice> open(QString* error = nullptr);
    ~EspeakVoice() override;

    bool isAvailable() const override { return true; }
    bool speak(const QString& text) override;
    void cancelAll() override;
    void setRate(int rate) override;
    int rate() const override { return rate_; }
    void pause() override;
    void resume() override;
    bool isPaused() const override { return queue_.paused(); }

    // Texts held back while the engine's queue is full.
    static constexpr int kMaxWaiting = 500;

private:
    EspeakVoice();
    void drain();

    int rate_ = 0;
    SentenceQueue queue_;
    QTimer retry_;
};

} // namespace zent
