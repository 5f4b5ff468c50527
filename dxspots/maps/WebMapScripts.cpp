/*
 * Turns edit texts into the script calls of the map page. Position texts pass through
 * parseDegrees() and scriptNumber(), other text through scriptString(), and only the results are
 * put into a call. A builder that takes a position gives nothing when either coordinate is not a
 * number. The remaining functions choose a zoom by entity name, judge single key presses and clean
 * captions.
 */
#include "WebMapScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace zent::webmap {

// Tries the C locale first, so "1.234" is 1.234 even where the point separates thousands. The
// range is not checked: 200 passes.
std::optional<double> parseDegrees(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok) v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// -77.0262 becomes "-77.02620000" and then "-77.0262"; 40 ends as "40." and then "40". The point,
// present because of the 8 decimals, stops the loop before it reaches the zeros of the whole part.
// A tiny negative value would otherwise end as "-0".
QString scriptNumber(double v) {
    QString s = QString::number(v, 'f', 8);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString scriptString(const QString& s) {
    // A one-element JSON array, without its brackets: a JSON string is a valid
    // script string literal. U+2028/9 end a line in older script engines.
    QString out = QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact));
    out = out.mid(1, out.size() - 2);
    out.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    // Keeps a text from ending a script element; inside a literal the escaped slash reads as a
    // plain one.
    out.replace(QLatin1String("</"), QLatin1String("<\\/"));
    return out;
}

namespace {

struct Position {
    QString lat, lon;
};

std::optional<Position> position(const QString& lat, const QString& lon) {
    const auto a = parseDegrees(lat), b = parseDegrees(lon);
    if (!a || !b) return std::nullopt;
    return Position{scriptNumber(*a), scriptNumber(*b)};
}

}  // namespace

std::optional<QString> createMapMarker(const QString& lat, const QString& lon, const QString& label) {
    const auto p = position(lat, lon);
    if (!p) return std::nullopt;
    // The three arguments go in together, so a %1 inside the label stays as it is.
    return QStringLiteral("createMapMarker(%1, %2, %3);")
        .arg(scriptString(p->lat), scriptString(p->lon), scriptString(label));
}

std::optional<QString> centerAndZoom(const QString& lat, const QString& lon, int zoom) {
    const auto p = position(lat, lon);
    if (!p) return std::nullopt;
    return QStringLiteral("map.centerAndZoom(new GLatLng(%1,%2),%3);").arg(p->lat, p->lon, QString::number(zoom));
}

std::optional<QString> panTo(const QString& lat, const QString& lon) {
    const auto p = position(lat, lon);
    if (!p) return std::nullopt;
    return QStringLiteral("map.panTo(new GLatLng(%1,%2));").arg(p->lat, p->lon);
}

std::optional<QString> addOverlay(const QString& lat, const QString& lon) {
    const auto p = position(lat, lon);
    if (!p) return std::nullopt;
    return QStringLiteral("map.addOverlay( new GMarker(new GLatLng(%1, %2)) );")
        .arg(scriptString(p->lat), scriptString(p->lon));
}

QString setEarthImage(const QString& dataUrl) { return QStringLiteral("setEarthImage(%1);").arg(scriptString(dataUrl)); }

// Positions carry meaning: zoomForEntity() derives the zoom from them and the window selects the
// same row, so a name added in the middle can change the zoom of those behind it.
const QStringList& zoomList() {
    static const QStringList list{
        "United States", "Canada", "Mexico", "European Russia", "Asiatic Russia", "Indonesia", "Australia",
        "China", "India", "Pakistan", "Afganistan", "Chile", "Argentina", "New Zealand", "Antartica",
        "South Africa", "Brazil", "Iran", "Mauritania", "England", "Germany", "Italy", "Spain", "Norway",
        "Sweden", "Vatican"};
    return list;
}

int zoomForEntity(const QString& name, int* position) {
    int found = -1;
    for (int i = 0; i < zoomList().size(); ++i)
        if (zoomList().at(i).compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (position) *position = found;
    const int p = found < 0 ? 23 : found;
    return p <= 19 ? 13 : p <= 24 ? 11 : 1;
}

std::optional<QString> refuseKey(QChar key, int cursorPosition, QChar decimalSeparator) {
    if (key.unicode() < 0x20 || key.unicode() == 0x7F) return std::nullopt;
    // isDigit() is also true for the digits of other scripts, hence the second test.
    if (key.isDigit() && key.unicode() < 0x80) return std::nullopt;
    if (key == decimalSeparator) return std::nullopt;
    if (key == QLatin1Char('-')) {
        if (cursorPosition == 0) return std::nullopt;
        return QStringLiteral("Only allowed at beginning of number: -");
    }
    return QStringLiteral("Invalid key: ") + key;
}

QString pageCaption(const QString& asked) {
    QString s;
    // Line breaks and other unprintable characters become blanks one for one; blanks at the ends
    // go before the cut to the limit.
    for (QChar c : asked) s += c.isPrint() ? c : QChar(QLatin1Char(' '));
    return s.trimmed().left(kMaxPageCaption);
}

}  // namespace zent::webmap
