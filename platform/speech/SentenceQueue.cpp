#include "SentenceQueue.h"
#include "SapiMarkup.h"

namespace zent {

SentenceQueue::SentenceQueue(Submit submit, int maxWaiting) : submit_(std::move(submit)), maxWaiting_(maxWaiting) {}

bool SentenceQueue::speak(const QString& sapiText)
{
    const QStringList sentences = sapiSentences(sapiText);
    if (waiting_.size() + sentences.size() > maxWaiting_)
        return false;
    for (const QString& s : sentences)
        push(sapiToSsml(s));
    return true;
}

bool SentenceQueue::push(const QString& ssml)
{
    if (paused_ || !waiting_.isEmpty()) {
        waiting_ << ssml;
        return false;
    }
    unsigned id = 0;
    if (!submit_(ssml, &id)) {
        waiting_ << ssml;
        return false;
    }
    forgetFinished();
    sent_.push_back({id, ssml});
    return true;
}

bool SentenceQueue::drain()
{
    if (paused_)
        return waiting_.isEmpty();
    while (!waiting_.isEmpty()) {
        unsigned id = 0;
        if (!submit_(waiting_.front(), &id))
            return false;
        sent_.push_back({id, waiting_.takeFirst()});
    }
    return true;
}

void SentenceQueue::finishedUpTo(unsigned id)
{
    if (!anyFinished_ || id > finished_)
        finished_ = id;
    anyFinished_ = true;
    forgetFinished();
}

void SentenceQueue::forgetFinished()
{
    while (anyFinished_ && !sent_.empty() && sent_.front().id <= finished_)
        sent_.pop_front();
}

void SentenceQueue::pause()
{
    if (paused_)
        return;
    forgetFinished();
    QStringList held;
    for (const Sent& s : sent_)
        held << s.ssml;
    sent_.clear();
    waiting_ = held + waiting_;
    paused_ = true;
}

void SentenceQueue::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    drain();
}

void SentenceQueue::cancel()
{
    sent_.clear();
    waiting_.clear();
}

} // namespace zent
