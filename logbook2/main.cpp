// zentLog2: the logbook program.
#include "LogCountry.h"
#include "PSKUnit1.h"
#include "PrintLog.h"
#include "freqinput.h"
#include "orderit.h"
#include "parlancelog.h"
#include "QOR_ADIF.h"
#include "qorCallBTelnet.h"

#include "PrevPrint.h"
#include "PrntPrev.h"

#include "Dialogs.h"
#include "InstanceEndpoint.h"
#include "StationFolder.h"
#include "Voice.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZENT Log 2"));
    zent::QtDialogs dialogs;

    // One copy at a time; the radio program asks it to close before it starts the other logbook.
    zent::InstanceEndpoint instance(QStringLiteral("zentLog2"));
    // A failed claim means either another copy or an error in setting up the endpoint. Both end
    // the program before the station folder is touched.
    if (!instance.claim()) {
        dialogs.information(QString(), instance.isTaken() ? QStringLiteral("ZENT Log II is already running.")
                                                          : instance.errorString());
        return 1;
    }

    zent::StationFolder station;
    QString error;
    if (!station.ensure(&error)) {
        dialogs.error(QString(), error);
        return 1;
    }
    // Notices do not stop the start; only a failed ensure() does.
    if (!station.notices().isEmpty()) dialogs.warning(QString(), station.notices().join(QLatin1Char('\n')));
    // The trailing slash is part of the value: the announcement window appends its file name
    // directly to the program folder.
    const QString programDir = station.logbook2Dir() + QLatin1Char('/');
    QDir().mkpath(programDir);
    QDir::setCurrent(programDir);

    QString voiceError;
    std::unique_ptr<zent::Voice> voice = zent::createVoice(&voiceError);

    zent::log2::Log2Services services;
    services.programDir = programDir;
    services.dialogs = &dialogs;
    services.voice = voice.get();
    QString ctyError;
    // A country file that fails to load does not stop the start. The text is kept until the main
    // window exists and can own the warning.
    services.country = zent::log2::loadCountryLookup(zent::log2::countryFilePath(programDir), &ctyError);

    // Order matters from here. The windows built on form keep a reference to it, and several are
    // also its Qt children although they live on the stack. Declared after form, they are
    // destroyed before it, so form never tries to delete them. The voice and dialogs, declared
    // earlier, outlive them all.
    zent::log2::TForm1 form(services);
    zent::log2::TADIFform adifForm(programDir, dialogs);
    form.setAdifWindow(&adifForm);
    zent::log2::TPrintLogbook printLogbook(form, dialogs);
    zent::log2::TPrintForm printForm(form); // new logbook
    zent::log2::TFreqForm freqForm(form);   // large-print input
    zent::log2::TOrderItfm orderForm(form); // announcement list
    radiotools::TPrtFm prtFm(dialogs);      // address labels
    radiotools::TPrintpreview printpreview(dialogs);
    prtFm.setPreview(&printpreview);
    if (auto* callbook = form.CallbookForm())
        callbook->setPrintList([&prtFm] { prtFm.showList(); },
                               [&prtFm](const QStringList& lines) { prtFm.addAddress(lines); });
    dialogs.setParent(&form);
    form.setStyleName(QStringLiteral("Carbon"));
    if (!ctyError.isEmpty()) dialogs.warning(QString(), ctyError);
    // A request from outside takes the same path as the operator closing the window, close event
    // included.
    QObject::connect(&instance, &zent::InstanceEndpoint::closeRequested, &form, &QWidget::close);
    form.show();
    return app.exec();
}
