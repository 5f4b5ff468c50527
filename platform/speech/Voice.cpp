#include "Voice.h"
#include "EspeakVoice.h"
#include "SpeechDispatcherVoice.h"

#include <algorithm>
#include <cmath>

namespace zent {

int clampSpeechRate(int rate)
{
    return std::clamp(rate, kMinSpeechRate, kMaxSpeechRate);
}

int speechDispatcherRate(int rate)
{
    return clampSpeechRate(rate) * 10;
}

int espeakWordsPerMinute(int rate)
{
    const double wpm = 175.0 * std::pow(3.0, clampSpeechRate(rate) / 10.0);
    return std::clamp(int(std::lround(wpm)), 80, 450);
}

std::unique_ptr<Voice> createVoice(QString* error)
{
    QString daemon, engine;
    if (auto v = SpeechDispatcherVoice::open(&daemon))
        return v;
    if (auto v = EspeakVoice::open(&engine))
        return v;
    if (error) {
        *error = QString::fromLatin1(kCouldNotCreateVoice);
        const QString why = engine.isEmpty() ? daemon : engine;
        if (!why.isEmpty())
            *error += QStringLiteral(" (") + why + QLatin1Char(')');
    }
    return nullptr;
}

} // namespace zent
