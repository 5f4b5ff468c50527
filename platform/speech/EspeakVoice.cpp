#include "EspeakVoice.h"
#include "SapiMarkup.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace zent {

namespace {

// Whether this desktop has anywhere to play sound: a sound server (PulseAudio
// or PipeWire's pulse socket) or an ALSA card. The engine itself cannot tell:
// without either it "speaks" into nothing and reports success.
bool soundOutputPresent()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native")))
        return true;
    QFile cards(QStringLiteral("/proc/asound/cards"));
    if (!cards.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = cards.read(4096).trimmed();
    return !text.isEmpty() && !text.contains("no soundcards");
}

// The number of the last text the engine finished speaking, set from the
// engine's own thread as the sound plays.
std::atomic<unsigned> lastFinished {0};
std::atomic<bool> anyFinished {false};

int onSynth(short*, int, espeak_EVENT* events)
{
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_MSG_TERMINATED) {
            lastFinished.store(e->unique_identifier);
            anyFinished.store(true);
        }
    }
    return 0;
}

bool submitToEngine(const QString& ssml, unsigned* id)
{
    const QByteArray utf8 = ssml.toUtf8();
    const espeak_ERROR r = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8 | espeakSSML, id, nullptr);
    return r == EE_OK;
}

struct Engine {
    int rate = -1;   // sample rate once started
    QString problem; // why it could not start
};

// Started once per process. The engine's own one-call start ends the whole
// process when its voice data is missing; its parts are started one by one
// here, so a missing voice is an error we report, never an exit.
const Engine& startEngine()
{
    static std::once_flag once;
    static Engine engine;
    std::call_once(once, [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK) {
            char why[256] = {};
            espeak_ng_GetStatusCodeMessage(status, why, sizeof why);
            engine.problem = QStringLiteral("espeak-ng has no voice data (%1)").arg(QString::fromLocal8Bit(why));
            return;
        }
        if (!soundOutputPresent()) {
            engine.problem = QStringLiteral("espeak-ng found no sound device");
            return;
        }
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr);
        if (status != ENS_OK) {
            engine.problem = QStringLiteral("espeak-ng could not open the sound device");
            return;
        }
        if (espeak_SetVoiceByName("en") != EE_OK) {
            engine.problem = QStringLiteral("espeak-ng has no English voice");
            return;
        }
        espeak_SetSynthCallback(onSynth);
        engine.rate = espeak_ng_GetSampleRate();
    });
    return engine;
}

} // namespace

std::unique_ptr<EspeakVoice> EspeakVoice::open(QString* error)
{
    const Engine& engine = startEngine();
    if (engine.rate <= 0) {
        if (error)
            *error = engine.problem;
        return nullptr;
    }
    return std::unique_ptr<EspeakVoice>(new EspeakVoice);
}

EspeakVoice::EspeakVoice()
    : queue_(submitToEngine, kMaxWaiting)
{
    retry_.setInterval(100);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { drain(); });
    setRate(0);
}

EspeakVoice::~EspeakVoice()
{
    espeak_Cancel();
}

bool EspeakVoice::speak(const QString& text)
{
    if (anyFinished.load())
        queue_.finishedUpTo(lastFinished.load());
    const bool ok = queue_.speak(text);
    if (!queue_.paused() && !queue_.waiting().isEmpty())
        retry_.start();
    return ok;
}

void EspeakVoice::drain()
{
    if (queue_.drain())
        retry_.stop();
}

void EspeakVoice::cancelAll()
{
    queue_.cancel();
    retry_.stop();
    espeak_Cancel();
}

void EspeakVoice::pause()
{
    if (queue_.paused())
        return;
    if (anyFinished.load())
        queue_.finishedUpTo(lastFinished.load());
    queue_.pause();
    retry_.stop();
    espeak_Cancel();
}

void EspeakVoice::resume()
{
    queue_.resume();
    if (!queue_.waiting().isEmpty())
        retry_.start();
}

void EspeakVoice::setRate(int rate)
{
    rate_ = clampSpeechRate(rate);
    espeak_SetParameter(espeakRATE, espeakWordsPerMinute(rate_), 0);
}

} // namespace zent
