#pragma once
// A log as ADIF text and ADIF text as a new log, without any window.
//
// Export: every record the dataset shows (records marked deleted are not
// among them), 25 fields per record in a fixed order, CR LF lines,
// Windows-1252 text with every length counted in bytes.
//
// Import: the shared ADIF reader cuts the file into records; each record
// becomes one row of 27 texts (the staging grid the operator may edit); the
// rows become records of the log schema, all of them checked before a byte
// is written; the log is built under a temporary name with its seven index
// tags and renamed into place only when complete.
#include "Zediriz6db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zent::log1 {

// ---------------------------------------------------------------- export

inline constexpr const char* kAdifNotice = "Written by ZENT Log, the logbook of the ZENT station suite";

// The file text of the log the dataset has open, from its first record on.
std::string LogToAdif(dbf::TZedirizDataSet& log);
// The ADIF band ("20M") of a record: by the frequency (MHz text) within the
// ADIF band edges, else by the band field in metres when that names an ADIF
// band; empty when neither does.
std::string AdifBandOf(const std::string& freq, const dbf::TFieldValue& bandMetres);
// A number of the log as text: 599, never 599.0000.
std::string NumberText(const dbf::TFieldValue& v);

// The export's file name: the log's name up to its first ".", cut to eight
// characters (*truncated says so), with ".txt" or ".adi".
QString AdifExportName(const QString& logFileName, bool txt, bool* truncated);

// ---------------------------------------------------------------- import

inline constexpr int kStagingColumns = 27;
// The same rows as the other logbook's staging grid, so one model shows both.
using StagingRow = std::array<QString, kStagingColumns>;

// The staging grid's columns.
enum StagingColumn : int {
    sDate, sTime, sStx, sCall, sBand, sQth, sRawReport, sRstSent, sRstRcvd, sName, sMode, sPrefix, sState,
    sCqz, sItuz, sTenTen, sQslSent, sQslRcvd, sCity, sComment, sFreq, sCounty, sContest, sGrid, sIota,
    sTxPwr, sOperator
};
// The column titles (the ADIF names they come from).
const QStringList& StagingTitles();

// A report as the log keeps it: "?" marks and dashes become 11, slashes go,
// an empty report is 22, and only the digits remain.
QString CleanReport(QString report);

struct StagedAdif {
    std::vector<StagingRow> rows;
    QString headerText;  // the text before <EOH>, decoded
    QString firstRecord; // the first record as written, decoded
    QString problem;     // empty when the file was read; no rows otherwise
    QString notice;      // what the operator should know of a file that was read
    int skippedNoCall = 0;  // records left out because they carry no call
};
// Reads the records of one file's bytes. A binary, empty, record-less or
// cut-short file gives no rows and says why. A last record without <eor> is
// read and the notice says so; records without a call are left out and
// counted. `xmlog`: the DXCC number goes into the prefix column. `noHeader`:
// the file has no header.
StagedAdif StageAdif(const QByteArray& bytes, const QString& fileName, bool xmlog, bool noHeader = false);

// The entity of a call: the name as the QTH keeps it, the prefix and zones.
struct CallEntity {
    QString name, prefix, cq, itu;
};
using CallEntityLookup = std::function<std::optional<CallEntity>(const QString& call)>;
// Fills the QTH, prefix and zone cells a record's file left empty from its call.
void FillEntitiesFromCalls(std::vector<StagingRow>& rows, const CallEntityLookup& entityOf);

// The entities of countrycodes2.txt (row 0 holds the titles).
struct CountryCode {
    QString prefix, name, itu, cq;
};
// Looks a three-digit DXCC number up in the rows; rows with fewer than six
// cells and row 0 never match.
std::optional<CountryCode> FindCountryCode(const std::vector<QStringList>& rows, const QString& dxcc);
inline constexpr const char* kCountryCodesFile = "countrycodes2.txt";

// The 27 field values of one record, in table order.
using LogRecord = std::vector<dbf::TFieldValue>;
struct StagingConversion {
    std::vector<LogRecord> records;
    int failedRow = 0;    // 1-based grid row that did not convert, 0 when all did
    QString failure;      // why
    int replaced = 0;     // characters the log's code page cannot hold, written as "?"
};
// All rows or none. `countries`: the loaded country codes for an XMLOG file
// (null otherwise).
StagingConversion ConvertStaging(const std::vector<StagingRow>& rows, const std::vector<QStringList>* countries);

// Writes the records as the new log `name` (a plain file name) in `folder`
// (ends with "/", or empty for the current folder) with its seven index tags.
// The table and its index are built under a temporary name and renamed into
// place when complete; an existing log of that name (any letter case) is
// replaced only then. `dataset` is left closed. `progress` gets the count of
// records written now and then. False, with *error, when nothing was made.
bool WriteNewLog(dbf::TZedirizDataSet& dataset, const std::string& folder, const std::string& name,
                 const std::vector<LogRecord>& records, const std::function<void(int)>& progress,
                 std::string* error);

}  // namespace zent::log1
