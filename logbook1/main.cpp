// zentLog: the logbook on dBase tables.
#include "ADIFForm.h"
#include "CTConvert.h"
#include "DXStuff.h"
#include "LogProgram.h"
#include "LogReferenceTables.h"
#include "NewLogForm.h"
#include "PSKUnit1.h"
#include "RACForm.h"
#include "qrLogPrint.h"

#include "Dialogs.h"
#include "InstanceEndpoint.h"
#include "StationFolder.h"
#include "UCTYSupport.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>

namespace {
struct QuitWithMainWindow : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZENT Log"));
    zent::QtDialogs dialogs;

    // One copy at a time; the radio program asks it to close before it
    // starts the other logbook.
    zent::InstanceEndpoint instance(QString::fromLatin1(zent::log1::kProgramService));
    if (!zent::log1::claimOneCopy(instance, dialogs)) return 1;

    // The logbook's files are addressed by bare names: its folder is the
    // current folder.
    zent::StationFolder station;
    QString error;
    if (!station.ensure(&error)) {
        dialogs.error(QString(), error);
        return 1;
    }
    const QString folder = station.logbook1Dir();
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    const QString cty = QFile::decodeName(zent::DefaultCtyPath(QFile::encodeName(folder + QLatin1Char('/')).toStdString()).c_str());
    QString tablesError;
    QStringList tablesRebuilt;
    const bool tablesMade = zent::log1::ensureReferenceTables(QString(), cty, &tablesError, &tablesRebuilt);

    zent::log1::Log1Services services;
    services.dialogs = &dialogs;
    zent::log1::TForm1 form(services);
    dialogs.setParent(&form);
    zent::log1::TPrintForm printForm(form);
    form.windows.PrintForm = &printForm;
    zent::log1::TADIFform adifForm(form, dialogs);
    form.windows.ADIFform = &adifForm;
    zent::log1::TDXStuff dxStuff(form);
    form.windows.DXStuff = &dxStuff;
    zent::log1::TCTConvert ctConvert(form, cty);
    form.windows.CTConvert = &ctConvert;
    // The callbook folder starts as "callbook" in the station folder.
    zent::log1::TRAC rac(form, nullptr, station.file(QStringLiteral("callbook")));
    form.windows.RAC = &rac;
    zent::log1::TqrLogPrintForm logPrintForm(form, dialogs);
    // Without the tallies' tables the log still works; the reason goes to
    // the program's output rather than a box in the way of every start.
    if (!tablesMade) qWarning("%s", qPrintable(tablesError));
    // A damaged tally table was made anew: the operator hears of it once the
    // window is up (the marks it held are counted again by the next tally).
    if (!tablesRebuilt.isEmpty())
        QTimer::singleShot(0, &form, [&dialogs, tablesRebuilt] {
            dialogs.warning(QString(), QStringLiteral("%1 was damaged and has been rebuilt.")
                                           .arg(tablesRebuilt.join(QStringLiteral(" and "))));
        });
    QObject::connect(&instance, &zent::InstanceEndpoint::closeRequested, &form, &QWidget::close);
    // Closing the main window ends the program, also with the new-log
    // window open.
    QuitWithMainWindow quit;
    form.installEventFilter(&quit);
    form.show();
    return app.exec();
}
