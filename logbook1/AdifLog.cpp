#include "AdifLog.h"

#include "LogSchema.h"
#include "LogTable.h"

#include "AdifBands.h"
#include "AdifReader.h"
#include "AdifWriter.h"
#include "AnsiText.h"

#include "zd6_tool.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace zent::log1 {

using namespace zent::dbf;

namespace {

std::string Trim(std::string s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Text(const TFieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return NumberText(v);
}

std::string DateText(const TFieldValue& v) {
    const auto* d = std::get_if<TDateValue>(&v);
    if (!d) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->Year, d->Month, d->Day);
    return buf;
}

}  // namespace

std::string NumberText(const TFieldValue& v) {
    double x = 0;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) x = *d;
    else return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", x == 0 ? 0.0 : x);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string AdifBandOf(const std::string& freq, const TFieldValue& bandMetres) {
    auto upper = [](std::string_view name) {
        std::string s(name);
        for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return s;
    };
    double mhz = 0;
    if (zdParseNumber(freq, mhz))
        if (const auto name = adif::bandOfFrequency(mhz)) return upper(*name);
    const std::string metres = NumberText(bandMetres);
    if (!metres.empty() && metres != "0" && adif::isBandName(metres + "m")) return metres + "M";
    return {};
}

std::string LogToAdif(TZedirizDataSet& log) {
    std::string out;
    adif::Writer w(out);
    w.line("QORlog Version 1.01");
    w.line(kAdifNotice);
    w.line("ADIF_VER:4>1.00");
    w.endHeader();
    for (log.First(); !log.Eof() && !log.IsEmpty(); log.Next()) {
        auto v = [&log](const char* field) { return log.FieldValue(field); };
        auto text = [&v](const char* field) { return Text(v(field)); };
        auto trimmed = [&text](const char* field) { return Trim(text(field)); };
        std::string time = text("TIME");
        // "hh:mm" leaves as hhmm; a time typed into the grid without its
        // colon keeps every digit.
        if (time.size() >= 3 && time[2] == ':') time.erase(2, 1);
        w.field("STX", text("NUMBER"));
        const std::string date = DateText(v("DATE"));
        if (!date.empty()) w.field("QSO_DATE", date);
        w.field("TIME_ON", time);
        w.field("CALL", text("STATION"));
        w.field("RST_SENT", text("NRSENT"));
        w.field("RST_RCVD", text("NRRCVD"));
        const std::string freq = text("FREQ");
        w.field("FREQ", freq);
        w.field("MODE", text("MODE"));
        w.field("QTH", trimmed("QTH"));
        w.field("NAME", trimmed("SPARE1"));
        w.field("CITY", trimmed("CITY"));
        const std::string band = AdifBandOf(freq, v("BAND"));
        if (!band.empty()) w.field("BAND", band);
        w.field("STATE", trimmed("STATE"));
        w.field("DXBPFX", trimmed("PREFIX"));
        w.field("CQZ", trimmed("CQZONE"));
        w.field("ITUZ", trimmed("ITUZONE"));
        w.field("TEN_TEN", trimmed("TENTEN"));
        w.field("QSL_SENT", trimmed("QSLS"));
        w.field("QSL_RCVD", trimmed("QSLR"));
        w.field("COMMENT", trimmed("REMARK"));
        w.field("CNTY", text("COUNTY"));
        w.field("CONTEST_ID", text("CONTEST"));
        w.field("GRIDSQUARE", text("GRIDSQR"));
        w.field("IOTA", text("IOTA"));
        w.field("TX_PWR", text("TXPWR"));
        w.field("OPERATOR", text("OPERATR"));
        w.line({});
        w.endRecord();
    }
    return out;
}

QString AdifExportName(const QString& logFileName, bool txt, bool* truncated) {
    QString base = logFileName.section(QLatin1Char('.'), 0, 0);
    if (truncated) *truncated = base.size() > 8;
    base.truncate(8);
    return base + (txt ? QStringLiteral(".txt") : QStringLiteral(".adi"));
}

// ---------------------------------------------------------------- import

const QStringList& StagingTitles() {
    static const QStringList t = {"QSO_DATE", "TIME_ON", "STX",       "CALL",       "BAND",     "QTH",
                                  "RST (raw)", "RST_SENT", "RST_RCVD", "NAME",       "MODE",     "PFX",
                                  "STATE",    "CQZ",     "ITUZ",      "TEN-TEN",    "QSL_SENT", "QSL_RCVD",
                                  "CITY",     "COMMENT", "FREQ",      "CNTY",       "CONTEST_ID", "GRIDSQUARE",
                                  "IOTA",     "TX_PWR",  "OPERATOR"};
    return t;
}

QString CleanReport(QString report) {
    for (const char* mark : {"???", "??", "?", "---", "--"}) report.replace(QLatin1String(mark), QLatin1String("11"));
    report.remove(QLatin1Char('/'));
    report.remove(QLatin1Char('\\'));
    if (report.isEmpty()) report = QStringLiteral("22");
    // Digital modes report signal-to-noise in dB: "-10" keeps its sign.
    const QString t = report.trimmed();
    QString digits = t.size() > 1 && t[0] == QLatin1Char('-') && t[1].isDigit() ? QStringLiteral("-") : QString();
    for (QChar c : report)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

namespace {

QString Decode(std::string_view v, bool utf8) {
    if (utf8) {
        const std::string_view whole = adif::withoutCutCharacter(v);
        return QString::fromUtf8(whole.data(), qsizetype(whole.size()));
    }
    return decodeCp1252(QByteArray::fromRawData(v.data(), qsizetype(v.size())));
}

// The plain columns: the first field of any of the names fills the column.
struct Plain {
    int column;
    std::initializer_list<const char*> names;
};
const Plain kPlain[] = {
    {sStx, {"STX"}},           {sCall, {"CALL"}},         {sQth, {"QTH"}},           {sName, {"NAME"}},
    {sMode, {"MODE"}},         {sPrefix, {"PFX", "DXBPFX"}}, {sState, {"STATE"}},    {sCqz, {"CQZ"}},
    {sItuz, {"ITUZ"}},         {sTenTen, {"TEN_TEN", "TEN-TEN"}}, {sQslSent, {"QSL_SENT"}},
    {sQslRcvd, {"QSL_RCVD"}},  {sCity, {"CITY"}},         {sComment, {"COMMENT"}},   {sFreq, {"FREQ"}},
    {sCounty, {"CNTY"}},       {sContest, {"CONTEST_ID"}}, {sGrid, {"GRIDSQUARE"}},  {sIota, {"IOTA"}},
    {sTxPwr, {"TX_PWR"}},      {sOperator, {"OPERATOR"}},
};

// Special items beside the plain columns.
enum Special : int { kDate = kStagingColumns, kTime, kBand, kSent, kRcvd, kDxcc, kSlots };

// Which slot a field name fills and with what priority (lower wins), found
// among the names of the same length: one pass over a record's fields
// instead of a search of the record per name.
struct NameSlot {
    const char* name;
    int slot, rank;
};
const std::vector<NameSlot>& NamesOfLength(std::size_t length) {
    static const std::vector<std::vector<NameSlot>> byLength = [] {
        std::vector<std::vector<NameSlot>> t(17);
        auto add = [&t](const char* name, int slot, int rank) { t[std::strlen(name)].push_back({name, slot, rank}); };
        for (const Plain& p : kPlain) {
            int rank = 0;
            for (const char* name : p.names) add(name, p.column, rank++);
        }
        add("QSO_DATE", kDate, 0);
        add("TIME_ON", kTime, 0);
        add("BAND", kBand, 0);
        add("RST_SENT", kSent, 0);
        add("RST_RCVD", kRcvd, 0);
        add("DXCC", kDxcc, 0);
        return t;
    }();
    static const std::vector<NameSlot> none;
    return length < byLength.size() ? byLength[length] : none;
}

StagingRow RowOf(std::span<const adif::Field> record, bool utf8, bool xmlog) {
    StagingRow row;
    std::array<const adif::Field*, kSlots> found{};
    std::array<int, kSlots> rank;
    rank.fill(INT_MAX);
    for (const adif::Field& f : record)
        for (const NameSlot& n : NamesOfLength(f.name.size()))
            if (adif::equalsNoCase(f.name, n.name)) {
                if (n.rank < rank[std::size_t(n.slot)]) {
                    rank[std::size_t(n.slot)] = n.rank;
                    found[std::size_t(n.slot)] = &f;
                }
                break;
            }
    auto value = [&](int slot) -> std::optional<QString> {
        if (const adif::Field* f = found[std::size_t(slot)]) return Decode(f->value, utf8).trimmed();
        return std::nullopt;
    };
    for (const Plain& p : kPlain)
        if (auto v = value(p.column)) row[p.column] = *v;
    if (auto v = value(kDate)) row[sDate] = *v;
    if (auto v = value(kTime)) row[sTime] = v->left(4);
    if (auto v = value(kBand)) row[sBand] = v->chopped(v->isEmpty() ? 0 : 1);
    if (row[sStx].isEmpty()) row[sStx] = QStringLiteral("0");
    if (row[sTenTen].isEmpty()) row[sTenTen] = QStringLiteral("0");
    const auto sent = value(kSent), rcvd = value(kRcvd);
    row[sRawReport] = rcvd ? rcvd->left(3) : QString();
    row[sRstSent] = sent ? CleanReport(*sent) : QStringLiteral("1");
    row[sRstRcvd] = rcvd ? CleanReport(*rcvd) : QStringLiteral("1");
    if (xmlog) {
        QString digits;
        for (QChar c : value(kDxcc).value_or(QString()))
            if (c.isDigit()) digits += c;
        row[sPrefix] = digits.rightJustified(3, QLatin1Char('0'));
    }
    return row;
}

}  // namespace

StagedAdif StageAdif(const QByteArray& bytes, const QString& fileName, bool xmlog, bool noHeader) {
    StagedAdif out;
    const std::string_view data(bytes.constData(), std::size_t(bytes.size()));
    if (adif::looksBinary(data)) {
        out.problem = QStringLiteral("%1 is not an ADIF file: it holds binary data.").arg(fileName);
        return out;
    }
    const adif::Document doc = adif::parse(data, noHeader);
    // A last record whose <eor> is missing is read like the others when its
    // values are whole; a file cut inside a value is not read.
    const bool unterminated = doc.trailingFields > 0 && !doc.lengthPastEnd;
    if (doc.recordCount() == 0 && !unterminated) {
        out.problem = QStringLiteral("%1 holds no ADIF records.").arg(fileName);
        return out;
    }
    if (doc.lengthPastEnd) {
        out.problem = QStringLiteral("%1 is cut short: it ends inside a record after %2 complete records. "
                                     "Nothing was imported.")
                          .arg(fileName)
                          .arg(doc.recordCount());
        return out;
    }
    out.headerText = Decode(doc.headerText, doc.utf8);
    const std::span<const adif::Field> last(doc.trailing);
    const auto first = doc.recordCount() > 0 ? doc.record(0) : last;
    if (!first.empty()) {
        const char* from = first.front().name.data() - 1;
        const char* to = first.back().value.data() + first.back().value.size();
        out.firstRecord = Decode(std::string_view(from, std::size_t(to - from)), doc.utf8);
    }
    out.rows.reserve(doc.recordCount() + 1);
    auto take = [&](std::span<const adif::Field> record) {
        StagingRow row = RowOf(record, doc.utf8, xmlog);
        // A record without a call is no contact: it is left out and counted.
        if (row[sCall].isEmpty()) ++out.skippedNoCall;
        else out.rows.push_back(std::move(row));
    };
    for (std::size_t i = 0; i < doc.recordCount(); ++i) take(doc.record(i));
    if (unterminated) take(last);
    QStringList notes;
    if (unterminated) notes << QStringLiteral("%1 ended without <eor>: its last record was read as it stands.").arg(fileName);
    if (out.skippedNoCall > 0)
        notes << QStringLiteral("%1 record(s) without a call were skipped.").arg(out.skippedNoCall);
    if (out.rows.empty()) {
        out.problem = notes.isEmpty() ? QStringLiteral("%1 holds no ADIF records.").arg(fileName) : notes.join(u' ');
        return out;
    }
    out.notice = notes.join(u' ');
    return out;
}

void FillEntitiesFromCalls(std::vector<StagingRow>& rows, const CallEntityLookup& entityOf) {
    if (!entityOf) return;
    for (StagingRow& row : rows) {
        QString* cells[] = {&row[sQth], &row[sPrefix], &row[sCqz], &row[sItuz]};
        if (std::none_of(std::begin(cells), std::end(cells), [](const QString* c) { return c->trimmed().isEmpty(); }))
            continue;
        const auto e = entityOf(row[sCall].trimmed().toUpper());
        if (!e) continue;
        // Only what the file did not carry: its own values stand.
        const QString values[] = {e->name, e->prefix, e->cq, e->itu};
        for (int i = 0; i < 4; ++i)
            if (cells[i]->trimmed().isEmpty()) *cells[i] = values[i];
    }
}

std::optional<CountryCode> FindCountryCode(const std::vector<QStringList>& rows, const QString& dxcc) {
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const QStringList& c = rows[r];
        if (c.size() >= 6 && c[5] == dxcc) return CountryCode{c[0], c[1], c[3], c[4]};
    }
    return std::nullopt;
}

namespace {

bool AllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The log's numbers are N(20,4): 15 digits before the point at most, and a
// fraction above the largest of them would round up to 16.
constexpr double kLogNumberLimit = 999999999999999.0;

// A plain decimal number ("12", "12.5") that a number field of the log
// holds; nothing else.
std::optional<double> Number(const QString& s) {
    QString t = s.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot), part = dot < 0 ? QString() : t.mid(dot + 1);
    if (!AllDigits(whole) || (dot >= 0 && !AllDigits(part))) return std::nullopt;
    const double v = t.toDouble();
    if (!(v <= kLogNumberLimit)) return std::nullopt;
    return negative ? -v : v;
}

// Windows-1252 bytes as the dataset takes them; characters that the log's
// code page (437 on disk) cannot hold come out as "?" and are counted.
std::string LogText(const QString& text, int& replaced) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) return text.toStdString();
    std::string bytes = encodeCp1252(text).toStdString();
    std::string back = bytes;
    AnsiToOem(back.data(), back.data(), back.size());
    OemToAnsi(back.data(), back.data(), back.size());
    const QString kept = decodeCp1252(QByteArray::fromStdString(back));
    if (kept.size() != text.size()) {
        ++replaced;
        return back;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (kept[i] != text[i]) {
            ++replaced;
            back[size_t(i)] = '?';
        }
    return back;
}

// The position of a field in the log's table.
int FieldPos(const char* field) {
    static const std::map<std::string, int> pos = [] {
        std::map<std::string, int> m;
        const std::vector<std::string>& lines = LogFieldLines();
        for (size_t i = 0; i < lines.size(); ++i) m[lines[i].substr(0, lines[i].find(';'))] = int(i);
        return m;
    }();
    return pos.at(field);
}

// One row; a non-empty text is why it does not convert.
QString ConvertRow(const StagingRow& row, int p, const std::vector<QStringList>* countries, LogRecord& r,
                   int& replaced) {
    r.assign(kStagingColumns, std::monostate{});
    auto put = [&](const char* field, TFieldValue v) { r[size_t(FieldPos(field))] = std::move(v); };
    auto text = [&](const char* field, const QString& value) {
        put(field, value.isEmpty() ? TFieldValue{} : TFieldValue{LogText(value, replaced)});
    };
    const QString date = row[sDate].trimmed();
    if (!date.isEmpty()) {
        const QDate d = AllDigits(date) && date.size() == 8 ? QDate::fromString(date, QStringLiteral("yyyyMMdd")) : QDate();
        if (!d.isValid()) return QStringLiteral("the date \"%1\" is not a date (yyyymmdd)").arg(date);
        put("DATE", TDateValue{d.year(), d.month(), d.day()});
    }
    const QString time = row[sTime].trimmed();
    if (!time.isEmpty()) {
        if (time.size() != 4 || !AllDigits(time) || time.left(2).toInt() > 23 || time.mid(2).toInt() > 59)
            return QStringLiteral("the time \"%1\" is not a time (hhmm)").arg(time);
        text("TIME", time.left(2) + QLatin1Char(':') + time.mid(2));
    }
    put("NUMBER", Number(row[sStx]).value_or(double(p)));
    text("STATION", row[sCall]);
    put("NRSENT", Number(row[sRstSent]).value_or(11.0));
    put("NRRCVD", Number(row[sRstRcvd]).value_or(11.0));
    text("STATE", row[sState]);
    put("BAND", AllDigits(row[sBand].trimmed()) ? Number(row[sBand]).value_or(0.0) : 0.0);
    text("SPARE1", row[sName]);
    text("CITY", row[sCity]);
    text("MODE", row[sMode]);
    text("FREQ", row[sFreq]);
    text("PREFIX", row[sPrefix]);
    text("COUNTY", row[sCounty]);
    text("REMARK", row[sComment]);
    text("QSLS", row[sQslSent]);
    text("QSLR", row[sQslRcvd]);
    text("QTH", row[sQth]);
    text("CQZONE", row[sCqz]);
    text("ITUZONE", row[sItuz]);
    put("TENTEN", Number(row[sTenTen]).value_or(0.0));
    if (countries) {
        text("CITY", row[sQth]);
        if (const auto c = FindCountryCode(*countries, row[sPrefix].trimmed())) {
            text("QTH", c->name);
            text("ITUZONE", c->itu);
            text("CQZONE", c->cq);
            text("PREFIX", c->prefix);
        } else {
            text("QTH", QStringLiteral("unknown"));
        }
    }
    text("CONTEST", row[sContest]);
    text("GRIDSQR", row[sGrid]);
    text("IOTA", row[sIota]);
    text("TXPWR", row[sTxPwr]);
    text("OPERATR", row[sOperator]);
    return {};
}

}  // namespace

StagingConversion ConvertStaging(const std::vector<StagingRow>& rows, const std::vector<QStringList>* countries) {
    StagingConversion out;
    out.records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LogRecord r;
        const QString why = ConvertRow(rows[i], int(i) + 1, countries, r, out.replaced);
        if (!why.isEmpty()) {
            out.records.clear();
            out.failedRow = int(i) + 1;
            out.failure = why;
            return out;
        }
        out.records.push_back(std::move(r));
    }
    return out;
}

bool WriteNewLog(TZedirizDataSet& dataset, const std::string& folder, const std::string& name,
                 const std::vector<LogRecord>& records, const std::function<void(int)>& progress,
                 std::string* error) {
    namespace fs = std::filesystem;
    const std::string base = LogBase(name);
    const std::string tempBase = "~adif-" + base;
    const std::string tempTable = folder + tempBase + ".dbf";
    const std::string tempIndex = folder + UpperStr(tempBase) + ".cdx";
    std::error_code ec;
    auto cleanUp = [&] {
        dataset.Close();
        fs::remove(tempTable, ec);
        fs::remove(tempIndex, ec);
    };
    try {
        cleanUp();
        dataset.TranslateASCII = true;
        if (!CreateLogFile(dataset, tempTable, true)) throw EZedirizError("The table could not be created.");
        if (!dataset.Active()) dataset.Open();
        int done = 0;
        for (const LogRecord& r : records) {
            dataset.Append();
            for (size_t i = 0; i < r.size(); ++i)
                if (!std::holds_alternative<std::monostate>(r[i])) dataset.SetFieldValue(int(i), r[i]);
            dataset.Post();
            if (++done % 250 == 0 && progress) progress(done);
        }
        CreateLogTags(dataset, tempIndex);
        dataset.Close();
    } catch (const std::exception& e) {
        cleanUp();
        if (error) *error = e.what();
        return false;
    }
    // The complete log replaces any spelling of the old one.
    const std::string table = folder + name, index = folder + UpperStr(base) + ".cdx";
    const std::string oldTable = FindAnyCase(folder, name), oldIndex = FindAnyCase(folder, UpperStr(base) + ".cdx");
    fs::rename(tempTable, table, ec);
    if (!ec) fs::rename(tempIndex, index, ec);
    if (ec) {
        cleanUp();
        if (error) *error = "The new log could not be put in place: " + ec.message();
        return false;
    }
    for (const std::string& old : {oldTable, oldIndex})
        if (!old.empty() && old != table && old != index) fs::remove(old, ec);
    dataset.SetTableName(table);
    return true;
}

}  // namespace zent::log1
