#pragma once
// A voice for tests: records what would have been said.
//
// Each speak() records the raw text and the text as heard (markup turned into
// plain words, "<SPELL>SWR</SPELL>" as "S W R") and puts it in the queue;
// finishOne()/finishAll() play the queue; cancelAll() empties it. events()
// lists speak, cancel, rate, pause and resume calls in order ("speak:Band Up",
// "cancel", "rate:-3", "pause", "resume"), so a test can see that a rate change cancelled first.
#include "Voice.h"

#include <QStringList>

namespace zent {

class RecordingVoice final : public Voice {
public:
    bool isAvailable() const override { return available_; }
    bool speak(const QString& text) override;
    void cancelAll() override;
    void setRate(int rate) override;
    int rate() const override { return rate_; }
    // A pause holds the queue: finishOne() plays nothing until resume().
    void pause() override;
    void resume() override;
    bool isPaused() const override { return paused_; }

    void setAvailable(bool on) { available_ = on; }

    const QStringList& spoken() const { return spoken_; }   // as heard, every text ever queued
    const QStringList& rawTexts() const { return raw_; }    // as given
    const QStringList& queue() const { return queue_; }     // queued, not yet finished
    const QStringList& finished() const { return finished_; }
    const QStringList& events() const { return events_; }
    int cancelCount() const { return cancels_; }

    // Plays the oldest queued text (false when the queue is empty).
    bool finishOne();
    void finishAll();
    void clear();

private:
    bool available_ = true;
    bool paused_ = false;
    int rate_ = 0;
    int cancels_ = 0;
    QStringList spoken_, raw_, queue_, finished_, events_;
};

} // namespace zent
