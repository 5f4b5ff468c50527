#pragma once
// The staging grid between an ADIF file and a new logbook: reading ADIF
// contacts into rows of 27 texts, and turning the rows into contacts.
//
// Columns: 0 Date (yyyymmdd), 1 Time (hhmm), 2 QSOnr, 3 Station, 4 Band (metres),
// 5 QTH, 6 RST, 7 NrSent, 8 NrRcvd, 9 Name, 10 Mode, 11 State, 12 CQzone,
// 13 ITUzone, 14 Ten10, 15 QSLs, 16 QSLr, 17 City, 18 Remarks, 19 Freq.,
// 20 County, 21 Contest, 22 Grid, 23 IOTA, 24 TX Pwr, 25 Opr, 26 Prefix.
#include "LogbookSchema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zent::log2 {

inline constexpr int kStagingColumns = 27;
using StagingRow = std::array<QString, kStagingColumns>;

enum StagingColumn : int {
    sDate, sTime, sQsoNr, sStation, sBand, sQth, sRst, sNrSent, sNrRcvd, sName, sMode, sState, sCqZone,
    sItuZone, sTen10, sQslS, sQslR, sCity, sRemarks, sFreq, sCounty, sContest, sGrid, sIota, sTxPwr, sOpr,
    sPrefix
};

// The captions of row 0.
const QStringList& stagingCaptions();

// The logbook's band number for an ADIF band name: metres for "160m" ... "2m"
// (a plain number of metres is taken too), 0 for the bands above 148 MHz;
// nothing for anything else.
std::optional<qint64> logbookBandOfName(std::string_view name);

// What one ADIF file gave.
struct StagedFile {
    std::vector<StagingRow> rows;
    int skippedNoCall = 0;  // contacts left out because they carry no call
    QString rawText;   // the text after the header, decoded
    QString problem;   // empty when all is well; else what went wrong (rows may still be given)
};

// Reads the contacts of one file. A binary file or one without a single
// record gives no rows and a problem. A last contact without <eor> is read
// and the problem says so; a file cut short inside a value gives its complete
// records and says how the rest was lost. Contacts without a call are left
// out and counted. `noHeader` reads a file that has no header (its first line
// is then not dropped).
StagedFile stageAdif(const QByteArray& bytes, const QString& fileName, bool noHeader);

// The entity of a call as the country file gives it.
struct CallEntity {
    QString name, cq, itu, prefix;
};
using EntityOfCall = std::function<std::optional<CallEntity>(const QString& call)>;
// Fills the QTH, prefix and zone cells a contact's file left empty from its call.
void fillEntitiesFromCalls(std::vector<StagingRow>& rows, const EntityOfCall& entityOf);

// The contacts of the grid rows, in order. All or nothing: the first row that
// does not convert stops the build and is named (1-based, as the grid counts).
struct StagingBuild {
    std::vector<TQsoRecord> records;
    int failedRow = 0;            // 0 when all rows converted
    QString failure;              // why that row failed
    std::vector<int> unknownBand; // rows (1-based) whose band is known neither by frequency nor by band
};
StagingBuild contactsOfStaging(const std::vector<StagingRow>& rows);

// Writes the contacts as a new logbook file at `path` in one transaction; an
// existing file there is replaced only once the new one is complete. On
// failure nothing is left behind and *error says why.
bool writeNewLogbook(const QString& path, const std::vector<TQsoRecord>& records, QString* error = nullptr);

// The logbook name for an ADIF file: its file name without ".adi" or ".txt".
QString logbookNameOfAdif(const QString& adifPath);

} // namespace zent::log2
