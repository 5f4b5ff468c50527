/*
 * Turns a call or entity name into a row of the country table, and from that row takes the zones,
 * the target position and the bearing and distance from the station. Button5Click runs the whole
 * path: find picks the row, the position goes into Edit33 and Edit44, and Button7Click reads those
 * two fields back to compute the result. Button1Click does the same sum for the callbook position
 * but writes only to the status bar. The table and the look-up by call are loaded from one file,
 * because rows are matched by the prefix both share.
 */
#include "CTConvert.h"

#include "PSKUnit1.h"
#include "RACForm.h"
#include "EntityPrefixes.h"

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
    // The look-up by call is loaded only after the table was read, so a failed read leaves neither
    // of them with entries from this file.
    if (table.load(QFile::encodeName(ctyPath).toStdString(), &error)) {
        cty_.LoadCtyPath(QFile::encodeName(ctyPath).toStdString());
    } else {
        // Reported once the program runs, so the box never stands in the
        // way of a close request.
        const QString message = QStringLiteral("The country file %1 could not be read: %2")
                                    .arg(ctyPath, QString::fromLocal8Bit(error.c_str()));
        // The message is captured by value because it is gone once the constructor returns. With
        // this as context object, Qt drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this, message] { form_.reportError(message); });
    }
}

// Reports a bad station position itself, so callers just return on false and must not use lat or
// lon then.
bool TCTConvert::home(double& lat, double& lon) {
    const LogSettings& s = form_.settings();
    if (ParseDecimal(s.HomeLatitude, lat) && ParseDecimal(s.HomeLongitude, lon)) return true;
    form_.reportError(QStringLiteral("The station position in ConfigLog.cfg is not a number."));
    return false;
}

// The first row with the prefix wins, whatever its letter case. An empty prefix gives -1 at once,
// so a failed library look-up cannot match a row whose prefix cell is empty.
int TCTConvert::rowOfPrefix(const std::string& prefix) const {
    if (prefix.empty()) return -1;
    for (std::size_t i = 0; i < table.rows().size(); ++i)
        if (QString::fromLatin1(table.cell(i, CountryTable::Prefix)).compare(QString::fromLatin1(prefix),
                                                                           Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TCTConvert::forgetEntity() {
    matchedPrefix.clear();
    Label1->setText(QString());
    Label3->setText(QString());
    form_.Edit10->setText(QString());
    form_.Edit11->setText(QString());
}

// Trims and upper-cases the call as find does, so " k1abc " is looked up as "K1ABC".
QString TCTConvert::entityNameOfCall(const QString& call) const {
    const auto m = cty_.Find(ansiBytes(call.trimmed().toUpper()));
    return m ? ansiText(m->entry.Name) : QString();
}

std::optional<TCTConvert::Match> TCTConvert::find(const QString& callText, const QString& entityName) const {
    const std::string call = ansiBytes(callText.trimmed().toUpper());
    std::string cq, itu;
    int row = -1;
    if (const auto m = call.empty() ? std::nullopt : cty_.Find(call)) {
        row = rowOfPrefix(m->entry.Prefix);
        cq = m->entry.CQ;   // with the zones the file gives this call's area
        itu = m->entry.ITU;
    }
    // Zones taken from the call are dropped when its prefix has no row, since the row found by
    // name may be another entity.
    if (row < 0) {
        cq.clear();
        itu.clear();
        row = rowOfPrefix(LookupEntityPrefix(ansiBytes(entityName)).Prefix);
    }
    if (row < 0) row = table.findEntity(ansiBytes(entityName));
    if (row < 0) return std::nullopt;
    const auto r = static_cast<std::size_t>(row);
    // The row's own zones are used only when both are empty; if the call gave just one, the other
    // stays empty.
    if (cq.empty() && itu.empty()) {
        cq = table.cell(r, CountryTable::CQ);
        itu = table.cell(r, CountryTable::ITU);
    }
    return Match{r, cq, itu};
}

bool TCTConvert::Button5Click() {
    const auto m = find(form_.LogEdit3->text(), form_.Edit8->text());
    if (!m) {
        forgetEntity();
        return false;
    }
    const std::size_t r = m->row;
    const std::string& cq = m->cq;
    const std::string& itu = m->itu;
    // Set before the longitude is checked; forgetEntity clears it again if that check fails.
    matchedPrefix = ansiText(table.cell(r, CountryTable::Prefix)).toUpper();
    Edit33->setText(ansiText(table.cell(r, CountryTable::Lat)));
    double west = 0;
    if (!Number(ansiText(table.cell(r, CountryTable::Lon)), west)) {
        forgetEntity();
        form_.reportError(QStringLiteral("The longitude of %1 in the country file is not a number.")
                              .arg(form_.Edit8->text()));
        return false;
    }
    // The country file counts west positive; the target counts east positive.
    Edit44->setText(QLocale::c().toString(west == 0 ? 0.0 : -west, 'g', QLocale::FloatingPointShortest));
    form_.Edit10->setText(ansiText(cq));
    form_.Edit11->setText(ansiText(itu));
    if (Button7Click()) return true;
    // The zones are this entity's; only the bearing could not be had.
    Label1->setText(QString());
    Label3->setText(QString());
    return false;
}

bool TCTConvert::Button7Click() {
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!home(lat1, lon1)) return false;
    if (!Number(Edit33->text(), lat2) || !Number(Edit44->text(), lon2)) {
        form_.reportError(QStringLiteral("The target position is not a number."));
        return false;
    }
    // Home goes in first because the bearing shown is the one at the station, looking towards the
    // target.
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
    // Label15 holds the latitude and Label14 the longitude counted west positive, hence the minus
    // sign in the call below.
    if (!Number(rac->Label15->text(), lat2) || !Number(rac->Label14->text(), west)) {
        form_.StatusBar1->setPanelText(4, QStringLiteral("Cannot determine."));
        return;
    }
    const GeodesicResult g = GeodesicInverse(lat1, lon1, lat2, -west);
    form_.StatusBar1->setPanelText(4, QString::asprintf("%.1f deg. at %.1f km.", g.Az12, g.DistKm));
}

}  // namespace zent::log1
