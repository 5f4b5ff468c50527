// ZENT2: radio control of the station.
//   ZENT2 [--port DEVICE]   DEVICE replaces the CAT port of zent2.ini for this run
#include "EndingDialogs.h"
#include "Program.h"
#include "QORpktMain.h"
#include "Station.h"

#include "Dialogs.h"
#include "EndSignals.h"
#include "InstanceEndpoint.h"
#include "ReleaseAtExit.h"
#include "Voice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char** argv) {
    // First of all, before anything that can take time (making the
    // application on a loaded machine, reaching the display): an ending
    // signal from here on is caught, and acted on once the window exists.
    zent::EndSignals::install();
    // The web map's engine shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    zent::EndSignals endings;
    // A message of the start still waiting for the operator must not hold
    // the program past an ending; the windows' own way out follows below.
    QObject::connect(&endings, &zent::EndSignals::received, &app, [] { zent::rejectOpenDialogs(); });
    QApplication::setApplicationName(QString::fromLatin1(radio::kApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serial device of the radio."),
                                  QStringLiteral("DEVICE"));
    args.addOption(port);
    args.process(app);

    // One running copy: a second start ends at once.
    std::unique_ptr<zent::InstanceEndpoint> instance;
    QString error;
    if (!radio::ClaimSingleInstance(instance, &error)) {
        if (!error.isEmpty()) QTextStream(stderr) << "ZENT2: " << error << '\n';
        return error.isEmpty() ? 0 : 1;
    }

    zent::RealClock clock;
    const auto ending = [&endings] { return endings.endRequested(); };
    radio::EndingDialogs dialogs(ending);
    QString voiceProblem;
    std::unique_ptr<zent::Voice> voice = zent::createVoice(&voiceProblem);
    radio::Station station{zent::StationFolder(), clock, dialogs};
    QString folderError;
    if (!station.folder.ensure(&folderError)) {
        QTextStream(stderr) << "ZENT2: " << folderError << '\n';
        return 1;
    }
    if (!station.folder.notices().isEmpty()) dialogs.warning({}, station.folder.notices().join(QLatin1Char('\n')));
    if (ending()) return 0; // ended while that message was up; nothing is open yet
    station.endRequested = ending;
    station.voice = voice.get();
    station.voiceProblem = voiceProblem;
    station.link = &instance->server();
    station.portOverride = args.value(port);

    std::unique_ptr<radio::Windows> windows = radio::CreateWindows(station);
    dialogs.setParent(windows->PktForm1);
    radio::LeaveOnEndings(*windows->PktForm1, &endings, instance.get());
    const auto releaseAtExit = radio::ReleaseWhenTheDisplayGoes(*windows->PktForm1);
    windows->PktForm1->show();
    const int rc = app.exec();
    windows->PktForm1->FormClose(); // stores and releases whatever way the loop ended
    return rc;
}
