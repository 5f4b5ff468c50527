// ZENT2's windows in a process of their own, for the tests that end a
// program from outside: the main window on a real serial device (the
// simulator's pseudo-terminal), the real clock, the program's ending signals.
// Message boxes are answered by script and a recording voice stands in.
//
//   zent2_child DEVICE ACTION     ACTION: carrier (Xmit Carrier), ptt (a PTT toggle), idle
//
// Prints "acting" just before the action and "closed" when the close path
// has run.
#include "EndSignals.h"
#include "Program.h"
#include "QORpktMain.h"
#include "Station.h"

#include "Dialogs.h"
#include "RecordingVoice.h"
#include "ReleaseAtExit.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    zent::EndSignals::install();
    QApplication app(argc, argv);
    zent::EndSignals endings;
    if (argc < 3) {
        std::fprintf(stderr, "usage: zent2_child DEVICE carrier|ptt|idle\n");
        return 2;
    }
    const QString device = QString::fromLocal8Bit(argv[1]);
    const QByteArray action = argv[2];

    zent::RealClock clock;
    zent::ScriptedDialogs dialogs;
    zent::RecordingVoice voice;
    radio::Station station{zent::StationFolder(), clock, dialogs};
    QString error;
    if (!station.folder.ensure(&error)) {
        std::fprintf(stderr, "zent2_child: %s\n", qPrintable(error));
        return 1;
    }
    station.voice = &voice;
    station.portOverride = device;

    std::unique_ptr<radio::Windows> windows = radio::CreateWindows(station);
    radio::TPktForm1& form = *windows->PktForm1;
    form.show();
    radio::LeaveOnEndings(form, &endings, nullptr);
    const auto releaseAtExit = radio::ReleaseWhenTheDisplayGoes(form);

    QTimer::singleShot(200, &form, [&] {
        std::printf("acting\n");
        std::fflush(stdout);
        if (action == "carrier") form.SpeedButton1->click();
        else if (action == "ptt") form.Button135->click();
    });
    const int rc = app.exec();
    form.FormClose();
    std::printf("closed\n");
    std::fflush(stdout);
    return rc;
}
