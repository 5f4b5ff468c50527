#pragma once
// Building the contact that Log It appends.
#include "LogbookSchema.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace zent::log2 {

// The entry fields of the LOG page.
struct EntryFields {
    QString callsign, name, city, remarks, sent, rcvd, qth, grid, state, county, tenTen, iota;
    QString cqZone, ituZone, prefix; // from the country look-up
};

// What came from the radio program.
struct RadioState {
    bool haveFrequency = false; // a frequency item has arrived (and the link still stands);
                                // without one the band field and mode are typed
    QString freqDisplay;        // "14.205"
    QString mode;               // "USB"
    QString bandField;          // "20"
};

struct StationSettings {
    QString ownCall;
    QString power = QStringLiteral("100");
    bool ssbAsPsk = false;
    int utcOffsetHours = 0;
};

struct LogItOutcome {
    std::optional<TQsoRecord> record; // empty when refused
    QString refusal;                  // why, for the screen and the voice
};

// Builds the contact. `direct` is logging without the question ("Cnfm Log"):
// the band comes from the band field and grid, county, Ten-Ten and IOTA are
// not written. Date and time come from one UTC moment.
LogItOutcome buildContact(const EntryFields& f, const RadioState& radio, const StationSettings& s,
                          const QDateTime& localNow, qint64 nextId, bool direct);

// The running number of the next contact: one more than the highest ID of
// the whole logbook (1 for a logbook without numbers).
qint64 nextContactId(std::optional<qint64> highestId);

// A name as the contact keeps it: upper case, cut to 19 characters when it has 20 or more.
QString loggedName(const QString& name);

} // namespace zent::log2
