#include "Tally.h"

#include <algorithm>
#include <unordered_map>

namespace zent::log2 {

ModeClass modeClassOf(const QString& mode) {
    const QString m = mode.trimmed().toUpper();
    // The radio program gives the first three characters of its mode ("CW-" for CW-R, "FSK").
    if (m == QLatin1String("CW") || m.startsWith(QLatin1String("CW-")) || m == QLatin1String("CWR")) return ModeClass::Cw;
    if (m == QLatin1String("SSB") || m == QLatin1String("USB") || m == QLatin1String("LSB") || m == QLatin1String("AM") ||
        m == QLatin1String("FM"))
        return ModeClass::Ssb;
    for (const char* d : {"RTTY", "RTT", "TTY", "FSK", "PSK"})
        if (m.startsWith(QLatin1String(d))) return ModeClass::Digital;
    return ModeClass::None;
}

int tallyBandColumn(std::optional<qint64> band) {
    if (!band) return -1;
    const auto it = std::find(kTallyBands.begin(), kTallyBands.end(), *band);
    return it == kTallyBands.end() ? -1 : int(it - kTallyBands.begin());
}

namespace {
bool workedMark(const QString& m) { return m == QLatin1String("W") || m == QLatin1String("O") || m == QLatin1String("C"); }
} // namespace

bool TallyRow::worked() const { return workedMark(cw) || workedMark(ssb) || workedMark(digital); }
bool TallyRow::confirmed() const {
    return cw == QLatin1String("C") || ssb == QLatin1String("C") || digital == QLatin1String("C");
}

TallyContact TallyContact::from(const TQsoRecord& r) {
    return {r.STATE, r.PREFIX, r.MODE, r.QSLS, r.QSLR, r.BAND};
}

void markRow(TallyRow& row, const TallyContact& c) {
    QString mark = QStringLiteral("W");
    if (!c.qsls.trimmed().isEmpty()) mark = QStringLiteral("O");
    if (!c.qslr.trimmed().isEmpty()) mark = QStringLiteral("C");
    QString* column = nullptr;
    switch (modeClassOf(c.mode)) {
    case ModeClass::Cw: column = &row.cw; break;
    case ModeClass::Ssb: column = &row.ssb; break;
    case ModeClass::Digital: column = &row.digital; break;
    case ModeClass::None: break;
    }
    // "C" < "O" < "W" in character order: the smaller mark is the better one.
    if (column && (*column == QLatin1String("-") || mark < *column)) *column = mark;
    const int b = tallyBandColumn(c.band);
    if (b >= 0) row.bands[b] = QStringLiteral("YES");
}

namespace {
template <typename KeyOf>
TallyResult tally(const std::vector<TallyRow>& reference, const std::vector<TallyContact>& contacts, KeyOf keyOf) {
    TallyResult r;
    r.rows = reference;
    for (TallyRow& row : r.rows) row = TallyRow(row.key, row.name); // no mark of an earlier run survives
    std::unordered_map<QString, std::size_t> byKey;
    byKey.reserve(r.rows.size());
    for (std::size_t i = 0; i < r.rows.size(); ++i) byKey.emplace(r.rows[i].key, i);
    for (const TallyContact& c : contacts) {
        const QString key = keyOf(c);
        if (key.isEmpty()) continue;
        const auto it = byKey.find(key);
        if (it != byKey.end()) markRow(r.rows[it->second], c); // not in the table: skipped
    }
    for (const TallyRow& row : r.rows) {
        if (row.worked()) r.worked << row.key;
        if (row.confirmed()) r.confirmed << row.key;
    }
    r.worked.sort();
    r.confirmed.sort();
    return r;
}
} // namespace

TallyResult tallyStates(const std::vector<TallyRow>& reference, const std::vector<TallyContact>& contacts) {
    return tally(reference, contacts, [](const TallyContact& c) { return c.state.trimmed().toUpper().left(2); });
}

TallyResult tallyDxcc(const std::vector<TallyRow>& reference, const std::vector<TallyContact>& contacts) {
    return tally(reference, contacts, [](const TallyContact& c) { return c.prefix.trimmed().toUpper(); });
}

} // namespace zent::log2
