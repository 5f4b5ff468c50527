// ZENTpsk: the PSK31 terminal.
#include <QApplication>

#include "Dialogs.h"
#include "EndSignals.h"
#include "PskEndings.h"
#include "StationFolder.h"
#include "TP31Fm.h"

int main(int argc, char* argv[]) {
    // First of all: an ending signal while the application is being made
    // must not end the program on the spot.
    zent::EndSignals::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(zent::TP31Fm::kAppTitle));
    zent::EndSignals endings;

    zent::QtDialogs dialogs;
    zent::StationFolder station;
    QString error;
    if (!station.ensure(&error)) dialogs.error({}, error);
    if (!station.notices().isEmpty()) dialogs.warning({}, station.notices().join(QLatin1Char('\n')));

    zent::TP31Fm form(station.pskDir(), dialogs);
    dialogs.setParent(&form);
    zent::leaveOnEndings(form, endings);
    form.FormCreate();
    if (endings.firstSignal() != 0) return 0;  // ended while a start-up message was up
    form.Start();
    form.show();
    return app.exec();
}
