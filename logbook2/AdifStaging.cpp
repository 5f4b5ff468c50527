#include "AdifStaging.h"

#include "AdifBands.h"
#include "AdifReader.h"
#include "LogbookStore.h"
#include "RadioItems.h"

#include "AnsiText.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace zent::log2 {

const QStringList& stagingCaptions() {
    static const QStringList c = {"Date",    "Time",  "QSOnr", "Station", "Band",     "QTH",    "RST",
                                  "NrSent",  "NrRcvd", "Name", "Mode",    "State",    "CQzone", "ITUzone",
                                  "Ten10",   "QSLs",  "QSLr",  "City",    "Remarks",  "Freq.",  "County",
                                  "Contest", "Grid",  "IOTA",  "TX Pwr",  "Opr",      "Prefix"};
    return c;
}

std::optional<qint64> logbookBandOfName(std::string_view name) {
    bool ok = false;
    const QString text = QString::fromLatin1(name.data(), qsizetype(name.size())).trimmed().toLower();
    const qint64 plain = text.toLongLong(&ok);
    if (ok) return plain > 0 ? std::optional<qint64>(plain) : std::nullopt;
    if (!adif::isBandName(name)) return std::nullopt;
    if (text.endsWith(QLatin1String("cm")) || text.endsWith(QLatin1String("mm"))) return 0;
    const double metres = text.chopped(1).toDouble(&ok);
    if (!ok) return std::nullopt;
    return metres < 2 ? 0 : qint64(metres);
}

namespace {

struct Tag {
    const char* name;
    int column;
};
// The items read into the grid; the first of a name in a contact counts.
constexpr Tag kTags[] = {
    {"QSO_DATE", sDate},     {"TIME_ON", sTime},    {"STX", sQsoNr},       {"CALL", sStation},
    {"BAND", sBand},         {"QTH", sQth},         {"RST_SENT", sNrSent}, {"RST_RCVD", sNrRcvd},
    {"NAME", sName},         {"MODE", sMode},       {"STATE", sState},     {"CQZ", sCqZone},
    {"ITUZ", sItuZone},      {"TEN_TEN", sTen10},   {"TEN-TEN", sTen10},   {"QSL_SENT", sQslS},
    {"QSL_RCVD", sQslR},     {"CITY", sCity},       {"COMMENT", sRemarks}, {"FREQ", sFreq},
    {"CNTY", sCounty},       {"CONTEST_ID", sContest}, {"GRIDSQUARE", sGrid}, {"IOTA", sIota},
    {"TX_PWR", sTxPwr},      {"OPERATOR", sOpr},    {"DXBPFX", sPrefix},
};

// What a column holds when the contact lacks its item.
QString absentValue(int column) {
    switch (column) {
    case sDate: return QStringLiteral("20000101");
    case sTime: return QStringLiteral("0000");
    case sQsoNr:
    case sTen10: return QStringLiteral("0");
    case sNrSent:
    case sNrRcvd: return QStringLiteral("1");
    default: return {};
    }
}

QString decode(std::string_view v, bool utf8) {
    if (utf8) {
        const std::string_view whole = adif::withoutCutCharacter(v);
        return QString::fromUtf8(whole.data(), qsizetype(whole.size()));
    }
    return decodeCp1252(QByteArray::fromRawData(v.data(), qsizetype(v.size())));
}

StagingRow rowOf(std::span<const adif::Field> record, bool utf8) {
    StagingRow row;
    std::array<bool, kStagingColumns> have{};
    for (const adif::Field& f : record) {
        for (const Tag& t : kTags) {
            if (!adif::equalsNoCase(f.name, t.name)) continue;
            if (!have[t.column]) {
                if (t.column == sBand) {
                    const auto band = logbookBandOfName(f.value);
                    row[sBand] = band ? QString::number(*band) : QString();
                } else {
                    row[t.column] = decode(f.value, utf8);
                }
                have[t.column] = true;
            }
            break;
        }
    }
    for (int c = 0; c < kStagingColumns; ++c)
        if (!have[c]) row[c] = absentValue(c);
    row[sTime].truncate(4); // seconds are not kept
    row[sStation] = row[sStation].toUpper();
    row[sOpr] = row[sOpr].toUpper();
    row[sRst] = row[sNrRcvd];
    return row;
}

} // namespace

StagedFile stageAdif(const QByteArray& bytes, const QString& fileName, bool noHeader) {
    StagedFile out;
    const std::string_view data(bytes.constData(), std::size_t(bytes.size()));
    if (adif::looksBinary(data)) {
        out.problem = QStringLiteral("%1 is not an ADIF file: it holds binary data.").arg(fileName);
        return out;
    }
    const adif::Document doc = adif::parse(data, noHeader);
    out.rawText = decode(doc.body, doc.utf8);
    if (doc.recordCount() == 0 && doc.trailingFields == 0) {
        out.problem = QStringLiteral("%1 holds no ADIF contacts.").arg(fileName);
        return out;
    }
    // A last contact whose <eor> is missing is whole when its values are:
    // it is read like the others. One cut inside a value is not.
    const bool unterminated = doc.trailingFields > 0 && !doc.lengthPastEnd;
    out.rows.reserve(doc.recordCount() + 1);
    auto take = [&](std::span<const adif::Field> record) {
        StagingRow row = rowOf(record, doc.utf8);
        // A contact without a call is no contact: nothing to log it under.
        if (row[sStation].trimmed().isEmpty()) ++out.skippedNoCall;
        else out.rows.push_back(std::move(row));
    };
    for (std::size_t i = 0; i < doc.recordCount(); ++i) take(doc.record(i));
    if (unterminated) take(doc.trailing);
    QStringList said;
    if (unterminated)
        said << QStringLiteral("%1 ended without <eor>: its last contact was read as it stands.").arg(fileName);
    else if (doc.trailingFields > 0 || doc.lengthPastEnd)
        said << QStringLiteral("%1 ends inside a contact: its %2 complete contacts were read, the unfinished "
                               "one at the end was left out.")
                    .arg(fileName)
                    .arg(doc.recordCount());
    if (out.skippedNoCall > 0)
        said << QStringLiteral("%1: %2 contact(s) without a call were skipped.").arg(fileName).arg(out.skippedNoCall);
    if (out.rows.empty() && said.isEmpty()) said << QStringLiteral("%1 holds no ADIF contacts.").arg(fileName);
    out.problem = said.join(QLatin1Char('\n'));
    return out;
}

void fillEntitiesFromCalls(std::vector<StagingRow>& rows, const EntityOfCall& entityOf) {
    if (!entityOf) return;
    for (StagingRow& row : rows) {
        const bool needed = row[sQth].trimmed().isEmpty() || row[sPrefix].trimmed().isEmpty() ||
                            row[sCqZone].trimmed().isEmpty() || row[sItuZone].trimmed().isEmpty();
        if (!needed) continue;
        const auto e = entityOf(row[sStation].trimmed());
        if (!e) continue;
        // Only what the file did not carry: its own values stand.
        auto fill = [](QString& cell, const QString& v) {
            if (cell.trimmed().isEmpty()) cell = v;
        };
        fill(row[sQth], e->name);
        fill(row[sPrefix], e->prefix);
        fill(row[sCqZone], e->cq);
        fill(row[sItuZone], e->itu);
    }
}

namespace {

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !s.isEmpty();
}

// A report as the logbook keeps it: its whole number, "0" when it is none, empty when empty.
QString reportNumber(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

std::optional<qint64> integerOf(const QString& cell) {
    bool ok = false;
    const qint64 n = cell.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The cells copied as they are into text fields (cut to size afterwards).
constexpr std::pair<int, int> kTextCells[] = {
    {sStation, fSTATION}, {sRst, fRST},         {sState, fSTATE},     {sName, fSPARE1},   {sCity, fCITY},
    {sQth, fQTH},         {sMode, fMODE},       {sFreq, fFREQ},       {sRemarks, fREMARK}, {sCqZone, fCQZONE},
    {sItuZone, fITUZONE}, {sQslS, fQSLS},       {sQslR, fQSLR},       {sCounty, fCOUNTY}, {sContest, fCONTEST},
    {sGrid, fGRIDSQR},    {sIota, fIOTA},       {sTxPwr, fTXPWR},     {sOpr, fOPERATR},   {sPrefix, fPREFIX},
};

// One row; a non-empty text is the reason it does not convert.
QString convertRow(const StagingRow& row, TQsoRecord& r, bool& bandKnown) {
    const QString date = row[sDate].trimmed();
    if (!date.isEmpty()) {
        r.DATE = allDigits(date) && date.size() == 8 ? QDate::fromString(date, QStringLiteral("yyyyMMdd")) : QDate();
        if (!r.DATE.isValid()) return QStringLiteral("the date \"%1\" is not a date (yyyymmdd)").arg(date);
    }
    const QString time = row[sTime].trimmed();
    if (!time.isEmpty()) {
        const int hh = time.left(2).toInt(), mm = time.mid(2).toInt();
        if (time.size() != 4 || !allDigits(time) || hh > 23 || mm > 59)
            return QStringLiteral("the time \"%1\" is not a time (hhmm)").arg(time);
        r.TIME = time.left(2) + QLatin1Char(':') + time.mid(2);
    }
    r.ID = integerOf(row[sQsoNr]);
    r.NRSENT = reportNumber(row[sNrSent]);
    r.NRRCVD = reportNumber(row[sNrRcvd]);
    r.BAND = std::nullopt;
    if (const auto mhz = frequencyMHz(row[sFreq]))
        if (const auto name = adif::bandOfFrequency(*mhz)) r.BAND = logbookBandOfName(*name);
    if (!r.BAND) r.BAND = integerOf(row[sBand]);
    bandKnown = r.BAND.has_value();
    if (!row[sTen10].trimmed().isEmpty()) {
        r.TENTEN = integerOf(row[sTen10]);
        if (!r.TENTEN) return QStringLiteral("the 10-10 number \"%1\" is not a number").arg(row[sTen10]);
    }
    for (const auto& [column, field] : kTextCells) *r.text(field) = row[column];
    r.fitToSizes();
    return {};
}

} // namespace

StagingBuild contactsOfStaging(const std::vector<StagingRow>& rows) {
    StagingBuild b;
    b.records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TQsoRecord r;
        bool bandKnown = false;
        const QString why = convertRow(rows[i], r, bandKnown);
        if (!why.isEmpty()) {
            b.records.clear();
            b.failedRow = int(i) + 1;
            b.failure = why;
            return b;
        }
        if (!bandKnown) b.unknownBand.push_back(int(i) + 1);
        b.records.push_back(std::move(r));
    }
    return b;
}

bool writeNewLogbook(const QString& path, const std::vector<TQsoRecord>& records, QString* error) {
    const QFileInfo target(path);
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".building");
    QFile::remove(temp);
    if (!LogbookStore::create(temp, error)) return false;
    bool ok;
    {
        LogbookStore store;
        ok = store.open(temp, error) == LogbookStore::OpenResult::Opened && store.appendMany(records, error);
    }
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp).toStdString()),
                                std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
        if (ec) {
            ok = false;
            if (error) *error = QStringLiteral("Could not save logbook %1: %2")
                                    .arg(target.fileName(), QString::fromLocal8Bit(ec.message().c_str()));
        }
    }
    if (!ok) QFile::remove(temp);
    return ok;
}

QString logbookNameOfAdif(const QString& adifPath) {
    QString name = QFileInfo(adifPath).fileName();
    if (name.endsWith(QLatin1String(".adi"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

} // namespace zent::log2
