#pragma once
// Worked All States and DXCC tallies: which states and entities the logbook
// has worked and confirmed, per mode class and per band.
//
// A tally starts from fresh reference rows every time (nothing of an earlier
// run survives) and walks the contacts it is given once, in their order.
#include "LogbookSchema.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zent::log2 {

// The mode columns a contact can mark. Phone (SSB, and AM and FM with it)
// marks SSB; the teleprinter and keyboard modes (RTTY, FSK, PSK) share the
// "RTTY/PSK" column; a mode we do not know marks no mode column.
enum class ModeClass { None, Cw, Ssb, Digital };
ModeClass modeClassOf(const QString& mode);

// The band columns in table order, and the column of a band in metres (-1: none).
inline constexpr std::array<int, 11> kTallyBands{160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2};
int tallyBandColumn(std::optional<qint64> band);

// One row of a reference table with its marks. A mode mark is "-" (nothing),
// "W" (worked), "O" (worked, QSL sent) or "C" (confirmed); a band mark is
// "---" or "YES".
struct TallyRow {
    QString key;  // "TX", or the entity's whole primary prefix "VP2E"
    QString name; // "Texas", "Montserrat"
    QString cw = QStringLiteral("-"), ssb = QStringLiteral("-"), digital = QStringLiteral("-");
    std::array<QString, kTallyBands.size()> bands;
    TallyRow() { bands.fill(QStringLiteral("---")); }
    TallyRow(QString k, QString n) : TallyRow() { key = std::move(k); name = std::move(n); }
    bool worked() const;
    bool confirmed() const;
};

// What one contact contributes.
struct TallyContact {
    QString state, prefix, mode, qsls, qslr;
    std::optional<qint64> band;
    static TallyContact from(const TQsoRecord& r);
};

// Marks the row for one contact: the better mark wins ("C" over "O" over "W").
void markRow(TallyRow& row, const TallyContact& c);

struct TallyResult {
    std::vector<TallyRow> rows;
    QStringList worked, confirmed; // keys, sorted
};

// States: a contact counts for the state of the first two characters of its STATE.
TallyResult tallyStates(const std::vector<TallyRow>& reference, const std::vector<TallyContact>& contacts);
// DXCC: a contact counts for the entity whose primary prefix equals its PREFIX
// whole (VP2E and VP2V are different entities).
TallyResult tallyDxcc(const std::vector<TallyRow>& reference, const std::vector<TallyContact>& contacts);

} // namespace zent::log2
