#include "CTConvert.h"

#include "PSKUnit1.h"
#include "RACForm.h"

#include "GridGeometry.h"

#include <QFile>
#include <QFormLayout>
#include <QLocale>
#include <QTimer>

namespace zent::log1 {

QString BearingText(double az) { return QString::asprintf("%.1f deg. ", az); }
QString DistanceText(double km) { return QString::asprintf("%.1f km.", km); }

namespace {
bool Number(const QString& text, double& out) { return ParseDecimal(ansiBytes(text), out); }
}  // namespace

TCTConvert::TCTConvert(TForm1& form, const QString& ctyPath) : form_(form) {
    setObjectName(QStringLiteral("CTConvert"));
    setWindowTitle(QStringLiteral("Country Table"));
    auto* layout = new QFormLayout(this);
    Edit33 = new Edit(QStringLiteral("Edit33"), this);
    Edit44 = new Edit(QStringLiteral("Edit44"), this);
    Edit33->setText(QStringLiteral("0"));
    Edit44->setText(QStringLiteral("0"));
    Edit33->setAccessibleName(QStringLiteral("Target latitude"));
    Edit44->setAccessibleName(QStringLiteral("Target longitude"));
    Label1 = new Label(QStringLiteral("Label1"), this);
    Label3 = new Label(QStringLiteral("Label3"), this);
    layout->addRow(QStringLiteral("Latitude"), Edit33);
    layout->addRow(QStringLiteral("Longitude"), Edit44);
    layout->addRow(QStringLiteral("Bearing"), Label1);
    layout->addRow(QStringLiteral("Distance"), Label3);
    std::string error;
    if (!table.load(QFile::encodeName(ctyPath).toStdString(), &error)) {
        // Reported once the program runs, so the box never stands in the
        // way of a close request.
        const QString message = QStringLiteral("The country file %1 could not be read: %2")
                                    .arg(ctyPath, QString::fromLocal8Bit(error.c_str()));
        QTimer::singleShot(0, this, [this, message] { form_.reportError(message); });
    }
}

bool TCTConvert::home(double& lat, double& lon) {
    const LogSettings& s = form_.settings();
    if (ParseDecimal(s.HomeLatitude, lat) && ParseDecimal(s.HomeLongitude, lon)) return true;
    form_.reportError(QStringLiteral("The station position in ConfigLog.cfg is not a number."));
    return false;
}

bool TCTConvert::Button5Click() {
    const int row = table.findEntity(ansiBytes(form_.Edit8->text()));
    if (row < 0) {
        Label1->setText(QString());
        Label3->setText(QString());
        return false;
    }
    const auto r = static_cast<std::size_t>(row);
    Edit33->setText(ansiText(table.cell(r, CountryTable::Lat)));
    double west = 0;
    if (!Number(ansiText(table.cell(r, CountryTable::Lon)), west)) {
        form_.reportError(QStringLiteral("The longitude of %1 in the country file is not a number.")
                              .arg(form_.Edit8->text()));
        return false;
    }
    // The country file counts west positive; the target counts east positive.
    Edit44->setText(QLocale::c().toString(west == 0 ? 0.0 : -west, 'g', QLocale::FloatingPointShortest));
    form_.Edit10->setText(ansiText(table.cell(r, CountryTable::CQ)));
    form_.Edit11->setText(ansiText(table.cell(r, CountryTable::ITU)));
    return Button7Click();
}

bool TCTConvert::Button7Click() {
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!home(lat1, lon1)) return false;
    if (!Number(Edit33->text(), lat2) || !Number(Edit44->text(), lon2)) {
        form_.reportError(QStringLiteral("The target position is not a number."));
        return false;
    }
    const GeodesicResult g = GeodesicInverse(lat1, lon1, lat2, lon2);
    Label1->setText(BearingText(g.Az12));
    Label3->setText(DistanceText(g.DistKm));
    return true;
}

void TCTConvert::Button1Click() {
    TRAC* rac = form_.windows.RAC;
    if (!rac || rac->Label14->text().isEmpty()) {
        form_.StatusBar1->setPanelText(4, QStringLiteral("Cannot determine."));
        return;
    }
    double lat1 = 0, lon1 = 0, lat2 = 0, west = 0;
    if (!home(lat1, lon1)) return;
    if (!Number(rac->Label15->text(), lat2) || !Number(rac->Label14->text(), west)) {
        form_.StatusBar1->setPanelText(4, QStringLiteral("Cannot determine."));
        return;
    }
    const GeodesicResult g = GeodesicInverse(lat1, lon1, lat2, -west);
    form_.StatusBar1->setPanelText(4, QString::asprintf("%.1f deg. at %.1f km.", g.Az12, g.DistKm));
}

}  // namespace zent::log1
