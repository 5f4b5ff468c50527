// The PSK terminal in a process of its own, for the tests that end it from
// outside: memory audio, and a PTT line that reports each change on standard
// output ("key", "unkey", "close") the moment it happens.
//
//   psk_child FOLDER      starts an over at once and keeps transmitting
#include "AudioPort.h"
#include "Dialogs.h"
#include "EndSignals.h"
#include "PskEndings.h"
#include "PttLine.h"
#include "TP31Fm.h"
#include "TPskModemX.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

class PrintingPttLine : public zent::PttLine {
public:
    bool open(QString*) override { return true; }
    void setKeyed(bool on) override {
        if (on == keyed_) return;
        keyed_ = on;
        say(on ? "key" : "unkey");
    }
    bool keyed() const override { return keyed_; }
    void close() override {
        setKeyed(false);
        say("close");
    }

private:
    static void say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }
    bool keyed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zent::EndSignals endings;
    if (argc < 2) return 2;
    zent::ScriptedDialogs dialogs;
    zent::TP31Fm form(QString::fromLocal8Bit(argv[1]), dialogs);
    zent::TPskModemX* modem = form.PskModemX1;
    modem->setAudioFactory([] { return std::make_unique<zent::BufferAudioPort>(); });
    modem->setPttFactory([](const QString&) { return std::make_unique<PrintingPttLine>(); });
    modem->setPttTiming(0, 600);
    zent::leaveOnEndings(form, endings);
    form.FormCreate();
    form.Start();
    form.show();
    if (!modem->SetPttPort(3, true)) return 3;
    QTimer::singleShot(100, &form, [modem] {
        modem->QueueText(QString(2000, QLatin1Char('e')));
        modem->StartTransmit(0);
    });
    return app.exec();
}
