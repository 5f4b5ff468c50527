// Live typing in the PSK terminal: the time from a key pressed in the
// transmit window to its character waiting in the modem's transmit queue,
// through the window's key handling (target: well under one 10 ms audio
// block, and so under 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "AudioPort.h"
#include "Dialogs.h"
#include "PttLine.h"
#include "TP31Fm.h"
#include "TPskModemX.h"

namespace {

void BM_TypedKeyReachesTheTransmitQueue(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_psk_typing";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QTemporaryDir dir;
    zent::ScriptedDialogs dialogs;
    zent::TP31Fm form(dir.path(), dialogs);
    form.PskModemX1->setAudioFactory([] { return std::make_unique<zent::BufferAudioPort>(); });
    form.PskModemX1->setPttFactory([](const QString&) { return std::make_unique<zent::FakePttLine>(); });
    form.FormCreate();
    form.Start();
    zent::Memo* memo = form.Memo2;
    for (auto _ : state) {
        const int before = form.PskModemX1->TXCharsRemaining();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
        QCoreApplication::sendEvent(memo, &press);
        if (form.PskModemX1->TXCharsRemaining() != before + 1) state.SkipWithError("the key did not reach the queue");
        state.PauseTiming();
        if (before > 1000) {
            form.PskModemX1->ClearTransmitBuffer();
            memo->clear();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypedKeyReachesTheTransmitQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
