#include "RecordingVoice.h"
#include "SapiMarkup.h"

namespace zent {

bool RecordingVoice::speak(const QString& text)
{
    if (!available_)
        return false;
    const QString heard = sapiToPlainText(text);
    raw_ << text;
    spoken_ << heard;
    queue_ << heard;
    events_ << QStringLiteral("speak:") + heard;
    return true;
}

void RecordingVoice::cancelAll()
{
    ++cancels_;
    queue_.clear();
    events_ << QStringLiteral("cancel");
}

void RecordingVoice::setRate(int rate)
{
    rate_ = clampSpeechRate(rate);
    events_ << QStringLiteral("rate:%1").arg(rate_);
}

void RecordingVoice::pause()
{
    paused_ = true;
    events_ << QStringLiteral("pause");
}

void RecordingVoice::resume()
{
    paused_ = false;
    events_ << QStringLiteral("resume");
}

bool RecordingVoice::finishOne()
{
    if (paused_ || queue_.isEmpty())
        return false;
    finished_ << queue_.takeFirst();
    return true;
}

void RecordingVoice::finishAll()
{
    while (finishOne()) {
    }
}

void RecordingVoice::clear()
{
    paused_ = false;
    cancels_ = 0;
    spoken_.clear();
    raw_.clear();
    queue_.clear();
    finished_.clear();
    events_.clear();
}

} // namespace zent
