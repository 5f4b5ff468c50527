#include "RadioItems.h"

#include <QLocale>

#include <cmath>

namespace zent::log2 {

std::optional<double> frequencyMHz(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {
struct BandRow { int from, to; const char* band; };
constexpr BandRow kBands[] = {
    {1, 2, "160"}, {3, 4, "80"},   {7, 8, "40"},   {10, 11, "30"}, {14, 15, "20"},  {18, 19, "17"},
    {21, 22, "15"}, {24, 25, "12"}, {28, 30, "10"}, {50, 54, "6"},  {144, 148, "2"},
};

std::optional<QString> band(const QString& freqText, bool withUhf) {
    const auto mhz = frequencyMHz(freqText);
    if (!mhz || *mhz < 0 || *mhz > 1e6) return std::nullopt;
    const int n = int(std::trunc(*mhz));
    for (const auto& b : kBands)
        if (n >= b.from && n <= b.to) return QString::fromLatin1(b.band);
    // The top of the table is 1300 MHz itself: 1300.5 is past every band.
    if (withUhf && n >= 149 && *mhz <= 1300.0) return QStringLiteral("0");
    return std::nullopt;
}
} // namespace

std::optional<QString> bandOfFrequency(const QString& freqText) { return band(freqText, false); }
std::optional<QString> logBandOfFrequency(const QString& freqText) { return band(freqText, true); }

std::optional<FrequencyItem> parseFrequencyItem(const QString& item) {
    const int colon = item.indexOf(QLatin1Char(':'));
    FrequencyItem f;
    f.text = (colon >= 0 ? item.mid(colon + 1) : item).left(15);
    if (f.text.isEmpty()) return std::nullopt;
    const auto mhz = frequencyMHz(f.text);
    if (!mhz) return std::nullopt;
    // A number no radio tunes (1e300) is shown as it came, not as 300 digits.
    f.display = (*mhz >= 0 && *mhz < 1e6) ? QString::number(*mhz, 'f', 3) : f.text;
    f.band = bandOfFrequency(f.text);
    return f;
}

ModeItem parseModeItem(const QString& item) {
    ModeItem m;
    m.mode = item.left(3).trimmed();
    const QString first = item.section(QLatin1Char(','), 0, 0).trimmed();
    m.report = first == QLatin1String("CW") ? QStringLiteral("599") : QStringLiteral("59");
    return m;
}

QDateTime utcMoment(const QDateTime& local, int offsetHours) {
    // The local reading is taken as a plain calendar time: adding the offset
    // must not be bent by the machine's own zone rules.
    QDateTime plain(local.date(), local.time(), Qt::UTC);
    return plain.addSecs(qint64(offsetHours) * 3600);
}

QString clockText(const QDateTime& utc) { return utc.toString(QStringLiteral("hh:mm")); }

QString statusClockText(const QDateTime& utc) { return utc.toString(QStringLiteral("MM/dd/yyyy    hh:mm")); }

} // namespace zent::log2
