#pragma once
// The program's voice.
//
// speak() returns at once; texts are spoken one after another in the order
// given. cancelAll() stops the current text and empties the queue. The rate
// runs from -10 (slowest) to 10 (fastest), 0 being the voice's normal pace.
// Texts may carry the markup of SapiMarkup.h; each voice turns it into what
// its engine understands.
#include <QString>
#include <memory>

namespace zent {

// Shown when no voice can be had.
inline constexpr const char* kCouldNotCreateVoice = "could not create SpVoice";

inline constexpr int kMinSpeechRate = -10;
inline constexpr int kMaxSpeechRate = 10;

class Voice {
public:
    virtual ~Voice() = default;

    // False once the engine is gone (a speech daemon that went away); then
    // speak() does nothing.
    virtual bool isAvailable() const = 0;
    // Queues a text; false when it could not be queued.
    virtual bool speak(const QString& text) = 0;
    virtual void cancelAll() = 0;
    // Holds the speaking where it is; texts given meanwhile wait. resume()
    // goes on from there. A cancel empties the queue but leaves a pause on.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    // Clamped to -10..10.
    virtual void setRate(int rate) = 0;
    virtual int rate() const = 0;
};

// The voice for this desktop: the speech daemon the screen reader uses when
// one answers, else espeak-ng speaking to the sound device. Null when neither
// can be had (no daemon, and espeak-ng without voice data or without a sound
// device), with *error starting with kCouldNotCreateVoice and giving the reason
// in brackets. Never ends the process.
std::unique_ptr<Voice> createVoice(QString* error = nullptr);

int clampSpeechRate(int rate);
// The speech daemon's rate scale (-100..100) for our rate.
int speechDispatcherRate(int rate);
// espeak-ng's words per minute for our rate: each step is a tenth of a
// tripling, so -10 is a third and 10 three times the normal 175, kept
// within the engine's 80..450.
int espeakWordsPerMinute(int rate);

} // namespace zent
