#pragma once
// A logbook written as ADIF text: a four-line header, then one line per
// contact in file order with 25 items each (RST and CITY are not written).
//
// The text is Windows-1252, as the logbook's other text files; every length
// counts bytes, and a character the code page cannot hold is written as "?"
// (never half a character).
#include "LogbookStore.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zent::log2 {

// The BAND item of a contact: the ADIF band of its frequency ("20M", "70CM"),
// else its band in metres ("40M"); nothing when neither is known (band empty or 0).
std::optional<QString> adifBandOfContact(const QString& freq, std::optional<qint64> bandMetres);

// One contact's line without its line end: "<STX:1>1<QSO_DATE:8>...<EOR>".
QByteArray adifRecordOf(const TQsoRecord& r);

// The whole file for a logbook; `logbookFileName` goes into the header's free-text line.
// `progress(done)` is called after each contact when given. Empty when the
// logbook could not be read to its end (*error says why).
QByteArray adifOfLogbook(const LogbookStore& store, const QString& logbookFileName,
                         const std::function<void(int done)>& progress = {}, QString* error = nullptr);

// The export's file name for a logbook file: the name before its first ".",
// cut to 8 characters (`*truncated` says so), with ".txt" or ".adi".
QString adifExportName(const QString& logbookFileName, bool asText, bool* truncated = nullptr);

} // namespace zent::log2
