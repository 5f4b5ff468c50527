#pragma once
// The texts a voice has handed to an engine that cannot pause, kept sentence
// by sentence so that a pause can stop the engine and a resume hand it again
// what it had not finished, from the start of the sentence it stopped in.
//
// Texts are cut into sentences (sapiSentences) and each goes to the engine as
// SSML through `submit`, which returns false while the engine's queue is full
// and gives the engine's number for the text; numbers rise with each text and
// the engine finishes texts in order. The voice reports the last finished
// number with finishedUpTo(). Texts the engine did not take wait here, at most
// `maxWaiting`, and go out on drain().
#include <QStringList>

#include <deque>
#include <functional>

namespace zent {

class SentenceQueue {
public:
    using Submit = std::function<bool(const QString& ssml, unsigned* id)>;
    SentenceQueue(Submit submit, int maxWaiting);

    // False when the text could not be queued (too much already waiting).
    bool speak(const QString& sapiText);
    // Hands over what waits; true when nothing is left waiting.
    bool drain();
    void finishedUpTo(unsigned id);

    // Takes back every sentence not yet finished; the caller then stops the
    // engine. Texts given while paused wait for resume().
    void pause();
    // Hands the held sentences to the engine again, in their order.
    void resume();
    // Forgets everything, held sentences too; a pause stays a pause.
    void cancel();

    bool paused() const { return paused_; }
    // Sentences not yet taken by the engine (held while paused, or waiting).
    const QStringList& waiting() const { return waiting_; }

private:
    struct Sent {
        unsigned id;
        QString ssml;
    };
    bool push(const QString& ssml);
    void forgetFinished();

    Submit submit_;
    int maxWaiting_;
    bool paused_ = false;
    bool anyFinished_ = false;
    unsigned finished_ = 0;
    std::deque<Sent> sent_;
    QStringList waiting_;
};

} // namespace zent
