#include "LogbookStore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace zent::log2 {

namespace {

// Marks our logbook files among other databases ("ZL2B").
constexpr int kApplicationId = 0x5A4C3242;
constexpr int kSchemaVersion = 1;
constexpr const char* kDateFormat = "yyyy-MM-dd";

QString sqlError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The column list, from our own table of fields (never from outside text).
QByteArray columnList() {
    QByteArray cols;
    for (const auto& f : logbookFields()) {
        if (!cols.isEmpty()) cols += ", ";
        cols += '"';
        cols += f.name;
        cols += '"';
    }
    return cols;
}

QByteArray createSql() {
    QByteArray sql = "CREATE TABLE contacts (";
    bool first = true;
    for (const auto& f : logbookFields()) {
        if (!first) sql += ", ";
        first = false;
        sql += '"';
        sql += f.name;
        sql += '"';
        switch (f.type) {
        case FieldType::Date: sql += " TEXT"; break;
        case FieldType::Number: sql += " INTEGER"; break;
        case FieldType::Text: sql += " TEXT NOT NULL DEFAULT ''"; break;
        }
    }
    sql += ");\n";
    // The named orders; DATE orders by date and time.
    sql += "CREATE INDEX \"DATE\" ON contacts(\"DATE\", \"TIME\");\n";
    for (const char* name : {"BAND", "STATION", "STATE", "QTH", "GRIDSQR", "ID", "TENTEN"})
        sql += QByteArray("CREATE INDEX \"") + name + "\" ON contacts(\"" + name + "\");\n";
    sql += "PRAGMA application_id = " + QByteArray::number(kApplicationId) + ";\n";
    sql += "PRAGMA user_version = " + QByteArray::number(kSchemaVersion) + ";\n";
    return sql;
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const QByteArray& sql) { sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    explicit operator bool() const { return st != nullptr; }
};

void bindRecord(sqlite3_stmt* st, const TQsoRecord& r) {
    for (int i = 0; i < kFieldCount; ++i) {
        const QVariant v = r.value(i);
        const int pos = i + 1;
        switch (logbookFields()[i].type) {
        case FieldType::Date:
            if (v.isValid()) {
                const QByteArray d = v.toDate().toString(QLatin1String(kDateFormat)).toUtf8();
                sqlite3_bind_text(st, pos, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(st, pos);
            }
            break;
        case FieldType::Number:
            if (v.isValid()) sqlite3_bind_int64(st, pos, v.toLongLong());
            else sqlite3_bind_null(st, pos);
            break;
        case FieldType::Text: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

QString columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    const int n = sqlite3_column_bytes(st, col);
    return (p && n > 0) ? QString::fromUtf8(p, n) : QString();
}

// "yyyy-MM-dd" without the format parser (opening a large logbook reads one per row).
QDate parseDate(const char* p, int n) {
    if (n != 10 || p[4] != '-' || p[7] != '-') return {};
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = from[k]; i < from[k] + len[k]; ++i) {
            if (p[i] < '0' || p[i] > '9') return {};
            v[k] = v[k] * 10 + (p[i] - '0');
        }
    return QDate(v[0], v[1], v[2]);
}

// Where each field lives in a packed row: its text slot or number slot, -1 elsewhere.
struct Slots {
    std::array<int, kFieldCount> text{};
    std::array<int, kFieldCount> number{};
    Slots() {
        int t = 0, n = 0;
        for (int i = 0; i < kFieldCount; ++i) {
            const FieldType type = logbookFields()[i].type;
            text[i] = type == FieldType::Text ? t++ : -1;
            number[i] = type == FieldType::Number ? n++ : -1;
        }
    }
};
const Slots& slots_() {
    static const Slots s;
    return s;
}

} // namespace

QString damagedLogbookMessage(const QString& fileName, const QString& reason) {
    return QStringLiteral("%1 is a ZENT Log II logbook, but it is damaged (%2). It was not opened and was left "
                          "as it is; bring back a copy made before the damage, or try to recover its contacts "
                          "with SQLite's own tools.")
        .arg(fileName, reason);
}

namespace {

// The table definition each of our logbooks carries in its first page;
// found there although the file's header is damaged, it marks the file as
// one of ours.
bool carriesOurTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(65536);
    return head.contains(createSql().left(40));
}

// The database header's own size against the file's; empty when they
// agree or the header does not vouch for its size.
QString cutShort(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray h = f.read(100);
    const qint64 size = f.size();
    if (h.size() < 100) return QStringLiteral("it is cut short after %1 bytes").arg(size);
    auto be = [&](int at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | quint8(h[at + i]);
        return v;
    };
    const quint64 pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    const quint64 pages = be(28, 4);
    const bool sizeValid = be(24, 4) == be(92, 4);
    if (sizeValid && pageSize >= 512 && pages > 0 && quint64(size) < pages * pageSize)
        return QStringLiteral("it is cut short: %1 of %2 bytes").arg(size).arg(pages * pageSize);
    return {};
}

bool isCorruption(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

LogbookStore::OpenResult LogbookStore::checkBeforeOpening(const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName();
    const bool sqliteHeader = looksLikeDatabase(path);
    const bool ours = carriesOurTable(path);
    if (!sqliteHeader && !ours) {
        if (error) *error = notALogbookMessage(name);
        return OpenResult::NotALogbook;
    }
    if (!sqliteHeader) {
        if (error) *error = damagedLogbookMessage(name, QStringLiteral("its header is overwritten"));
        return OpenResult::Damaged;
    }
    // A database file cut short: its header names more pages than are left.
    if (const QString cut = cutShort(path); !cut.isEmpty()) {
        if (error) *error = damagedLogbookMessage(name, cut);
        return OpenResult::Damaged;
    }
    // A database file: read-only checks first, so that nothing is written
    // into a file that may be damaged.
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    QString reason;
    QStringList columns;
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        reason = db ? sqlError(db) : QStringLiteral("it cannot be read");
    } else {
        Statement st(db, "SELECT name FROM pragma_table_info('contacts') ORDER BY cid");
        int rc = st ? SQLITE_ROW : sqlite3_errcode(db);
        while (st && (rc = sqlite3_step(st.st)) == SQLITE_ROW) columns << columnText(st.st, 0);
        if (rc != SQLITE_DONE) {
            reason = sqlError(db);
            columns.clear();
        } else if (!columns.isEmpty() || ours) {
            Statement check(db, "PRAGMA quick_check(1)");
            const int crc = check ? sqlite3_step(check.st) : sqlite3_errcode(db);
            if (crc == SQLITE_ROW) {
                const QString verdict = columnText(check.st, 0);
                if (verdict != QLatin1String("ok")) reason = verdict;
            } else if (isCorruption(crc) || crc != SQLITE_DONE) {
                reason = sqlError(db);
            }
        }
    }
    sqlite3_close(db);
    QStringList expected;
    for (const auto& f : logbookFields()) expected << QString::fromLatin1(f.name);
    if (reason.isEmpty() && columns != expected && !ours) {
        // A sound database of some other program.
        if (error) *error = notALogbookMessage(name);
        return OpenResult::NotALogbook;
    }
    if (reason.isEmpty()) return OpenResult::Opened;  // sound and ours: the caller opens it
    if (error) *error = damagedLogbookMessage(name, reason.left(200));
    return OpenResult::Damaged;
}

QString notALogbookMessage(const QString& fileName) {
    return QStringLiteral("%1 is not a ZENT Log II logbook of this version and was left as it is. "
                          "Export it to an ADIF file with the program that wrote it, then bring it across "
                          "with \"Convert ADIF to ZENT Log II Logbook\".")
        .arg(fileName);
}

// Builds packed rows straight from the database's columns.
struct RowPacker {
    QString buffer;
    LogbookStore::Packed read(sqlite3_stmt* st, int firstCol) {
        LogbookStore::Packed p;
        buffer.resize(0);
        const Slots& sl = slots_();
        for (int i = 0; i < kFieldCount; ++i) {
            const int col = firstCol + i;
            const bool null = sqlite3_column_type(st, col) == SQLITE_NULL;
            switch (logbookFields()[i].type) {
            case FieldType::Date:
                if (!null) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    p.date = t ? parseDate(t, sqlite3_column_bytes(st, col)) : QDate();
                }
                break;
            case FieldType::Number:
                if (!null) {
                    p.numbers[sl.number[i]] = sqlite3_column_int64(st, col);
                    p.hasNumber |= quint8(1u << sl.number[i]);
                }
                break;
            case FieldType::Text: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                const int n = null || !t ? 0 : sqlite3_column_bytes(st, col);
                const qsizetype start = buffer.size();
                bool ascii = true;
                for (int k = 0; k < n && ascii; ++k) ascii = (unsigned char)t[k] < 0x80;
                if (ascii) buffer.append(QLatin1StringView(t, n));
                else buffer.append(QString::fromUtf8(t, n));
                const qsizetype limit = start + logbookFields()[i].size;
                if (buffer.size() > limit) buffer.truncate(limit);
                p.ends[sl.text[i]] = quint16(buffer.size());
                break;
            }
            }
        }
        p.texts = QString(buffer.constData(), buffer.size());
        return p;
    }
};

LogbookStore::Packed LogbookStore::pack(const TQsoRecord& record) {
    Packed p;
    const Slots& sl = slots_();
    QString all;
    for (int i = 0; i < kFieldCount; ++i) {
        if (sl.text[i] >= 0) {
            all += const_cast<TQsoRecord&>(record).text(i)->left(logbookFields()[i].size);
            p.ends[sl.text[i]] = quint16(all.size());
        } else if (sl.number[i] >= 0) {
            if (const auto& n = *const_cast<TQsoRecord&>(record).number(i)) {
                p.numbers[sl.number[i]] = *n;
                p.hasNumber |= quint8(1u << sl.number[i]);
            }
        }
    }
    p.date = record.DATE;
    p.texts = all;
    return p;
}

QStringView LogbookStore::text(int row, int field) const {
    if (row < 0 || row >= count() || field < 0 || field >= kFieldCount) return {};
    const int slot = slots_().text[field];
    if (slot < 0) return {};
    const Packed& p = rows_[row];
    const int start = slot ? p.ends[slot - 1] : 0;
    return QStringView(p.texts).mid(start, p.ends[slot] - start);
}

std::optional<qint64> LogbookStore::number(int row, int field) const {
    if (row < 0 || row >= count() || field < 0 || field >= kFieldCount) return std::nullopt;
    const int slot = slots_().number[field];
    if (slot < 0 || !(rows_[row].hasNumber & (1u << slot))) return std::nullopt;
    return rows_[row].numbers[slot];
}

QDate LogbookStore::date(int row) const { return (row >= 0 && row < count()) ? rows_[row].date : QDate(); }

QVariant LogbookStore::value(int row, int field) const {
    if (row < 0 || row >= count() || field < 0 || field >= kFieldCount) return {};
    switch (logbookFields()[field].type) {
    case FieldType::Date: return rows_[row].date.isValid() ? QVariant(rows_[row].date) : QVariant();
    case FieldType::Number: {
        const auto n = number(row, field);
        return n ? QVariant(*n) : QVariant();
    }
    case FieldType::Text: return text(row, field).toString();
    }
    return {};
}

TQsoRecord LogbookStore::row(int row) const {
    TQsoRecord r;
    if (row < 0 || row >= count()) return r;
    r.DATE = rows_[row].date;
    const Slots& sl = slots_();
    for (int i = 0; i < kFieldCount; ++i) {
        if (sl.text[i] >= 0) *r.text(i) = text(row, i).toString();
        else if (sl.number[i] >= 0) *r.number(i) = number(row, i);
    }
    return r;
}

std::optional<qint64> LogbookStore::highestId() const {
    std::optional<qint64> top;
    for (int i = 0; i < count(); ++i)
        if (const auto id = number(i, fID); id && (!top || *id > *top)) top = id;
    return top;
}

LogbookStore::~LogbookStore() { close(); }

bool LogbookStore::looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    static const QByteArray header("SQLite format 3\0", 16);
    return f.read(16) == header;
}

bool LogbookStore::create(const QString& path, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("%1 already exists.").arg(QFileInfo(path).fileName());
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                        nullptr) != SQLITE_OK) {
        if (error) *error = QStringLiteral("Could not create %1: %2").arg(path, db ? sqlError(db) : QString());
        sqlite3_close(db);
        return false;
    }
    const QByteArray sql = "BEGIN;\n" + createSql() + "COMMIT;";
    char* msg = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok && error) *error = QStringLiteral("Could not create %1: %2").arg(path, QString::fromUtf8(msg));
    sqlite3_free(msg);
    sqlite3_close(db);
    if (!ok) QFile::remove(path);
    return ok;
}

LogbookStore::OpenResult LogbookStore::open(const QString& path, QString* error, Access access) {
    close();
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("Could not find logbook");
        return OpenResult::Missing;
    }
    if (const OpenResult verdict = checkBeforeOpening(path, error); verdict != OpenResult::Opened) return verdict;
    const QByteArray p = QFile::encodeName(path);
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(p.constData(), &db_, mode, nullptr) != SQLITE_OK) {
        if (error) *error = QStringLiteral("Could not open %1: %2").arg(name, db_ ? sqlError(db_) : QString());
        sqlite3_close(db_);
        db_ = nullptr;
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);

    // The table must hold our fields in our order.
    QStringList columns;
    {
        Statement st(db_, "SELECT name FROM pragma_table_info('contacts') ORDER BY cid");
        while (st && sqlite3_step(st.st) == SQLITE_ROW) columns << columnText(st.st, 0);
    }
    QStringList expected;
    for (const auto& f : logbookFields()) expected << QString::fromLatin1(f.name);
    if (columns != expected) {
        close();
        if (error) *error = notALogbookMessage(name);
        return OpenResult::NotALogbook;
    }
    if (!exec("PRAGMA synchronous = FULL", error)) {
        close();
        return OpenResult::Failed;
    }
    {
        Statement count(db_, "SELECT count(*) FROM contacts");
        if (count && sqlite3_step(count.st) == SQLITE_ROW) {
            const auto n = size_t(std::max<sqlite3_int64>(0, sqlite3_column_int64(count.st, 0)));
            rows_.reserve(n);
            rowIds_.reserve(n);
        }
    }
    Statement st(db_, "SELECT rowid, " + columnList() + " FROM contacts ORDER BY rowid");
    if (!st) {
        fail(error, QStringLiteral("Could not read %1").arg(name));
        close();
        return OpenResult::Failed;
    }
    int rc;
    RowPacker packer;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
        rowIds_.push_back(sqlite3_column_int64(st.st, 0));
        rows_.push_back(packer.read(st.st, 1));
    }
    if (rc != SQLITE_DONE) {
        const bool damaged = isCorruption(rc);
        if (damaged && error) *error = damagedLogbookMessage(name, sqlError(db_));
        else fail(error, QStringLiteral("Could not read %1").arg(name));
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    }
    path_ = path;
    return OpenResult::Opened;
}

void LogbookStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
    rows_.clear();
    rowIds_.clear();
}

bool LogbookStore::fail(QString* error, const QString& what) {
    if (error) *error = what + QStringLiteral(": ") + (db_ ? sqlError(db_) : QStringLiteral("no logbook open"));
    return false;
}

bool LogbookStore::exec(const char* sql, QString* error) {
    char* msg = nullptr;
    const bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok && error) *error = QString::fromUtf8(msg ? msg : "database error");
    sqlite3_free(msg);
    return ok;
}

bool LogbookStore::append(const TQsoRecord& record, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Cannot log"));
    TQsoRecord r = record;
    r.fitToSizes();
    QByteArray marks;
    for (int i = 0; i < kFieldCount; ++i) marks += i ? ", ?" : "?";
    Statement st(db_, "INSERT INTO contacts (" + columnList() + ") VALUES (" + marks + ")");
    if (!st) return fail(error, QStringLiteral("Could not write the contact"));
    bindRecord(st.st, r);
    // One statement outside a transaction is its own transaction.
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not write the contact"));
    rowIds_.push_back(sqlite3_last_insert_rowid(db_));
    rows_.push_back(pack(r));
    return true;
}

bool LogbookStore::appendMany(const std::vector<TQsoRecord>& records, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Cannot log"));
    QByteArray marks;
    for (int i = 0; i < kFieldCount; ++i) marks += i ? ", ?" : "?";
    Statement st(db_, "INSERT INTO contacts (" + columnList() + ") VALUES (" + marks + ")");
    if (!st || !exec("BEGIN IMMEDIATE", error)) return fail(error, QStringLiteral("Could not write the contacts"));
    std::vector<Packed> added;
    std::vector<qint64> ids;
    added.reserve(records.size());
    ids.reserve(records.size());
    for (const TQsoRecord& record : records) {
        TQsoRecord r = record;
        r.fitToSizes();
        sqlite3_reset(st.st);
        bindRecord(st.st, r);
        if (sqlite3_step(st.st) != SQLITE_DONE) {
            fail(error, QStringLiteral("Could not write the contacts"));
            exec("ROLLBACK", nullptr);
            return false;
        }
        ids.push_back(sqlite3_last_insert_rowid(db_));
        added.push_back(pack(r));
    }
    if (!exec("COMMIT", error)) {
        exec("ROLLBACK", nullptr);
        return false;
    }
    rows_.insert(rows_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    rowIds_.insert(rowIds_.end(), ids.begin(), ids.end());
    return true;
}

bool LogbookStore::update(int row, const TQsoRecord& record, QString* error) {
    if (!db_ || row < 0 || row >= count()) return fail(error, QStringLiteral("Could not change the contact"));
    TQsoRecord r = record;
    r.fitToSizes();
    QByteArray set;
    for (const auto& f : logbookFields()) {
        if (!set.isEmpty()) set += ", ";
        set += QByteArray("\"") + f.name + "\" = ?";
    }
    Statement st(db_, "UPDATE contacts SET " + set + " WHERE rowid = ?");
    if (!st) return fail(error, QStringLiteral("Could not change the contact"));
    bindRecord(st.st, r);
    sqlite3_bind_int64(st.st, kFieldCount + 1, rowIds_[row]);
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not change the contact"));
    rows_[row] = pack(r);
    return true;
}

bool LogbookStore::remove(int row, QString* error) {
    if (!db_ || row < 0 || row >= count()) return fail(error, QStringLiteral("Could not delete the contact"));
    Statement st(db_, "DELETE FROM contacts WHERE rowid = ?");
    if (!st) return fail(error, QStringLiteral("Could not delete the contact"));
    sqlite3_bind_int64(st.st, 1, rowIds_[row]);
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not delete the contact"));
    rows_.erase(rows_.begin() + row);
    rowIds_.erase(rowIds_.begin() + row);
    return true;
}

const QStringList& LogbookStore::sortOrderNames() {
    static const QStringList names{QStringLiteral("DATE"),    QStringLiteral("BAND"), QStringLiteral("STATION"),
                                   QStringLiteral("STATE"),   QStringLiteral("QTH"),  QStringLiteral("GRIDSQR"),
                                   QStringLiteral("ID"),      QStringLiteral("TENTEN")};
    return names;
}

std::vector<int> LogbookStore::sortedRows(const QString& orderName) const {
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    const QString name = orderName == QLatin1String("NUMBER") ? QStringLiteral("ID") : orderName;
    if (!sortOrderNames().contains(name)) return order;
    const int field = fieldIndex(name);
    auto numberLess = [](const std::optional<qint64>& a, const std::optional<qint64>& b) {
        if (!a || !b) return !a && b.has_value();
        return *a < *b;
    };
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        switch (field) {
        case fDATE: {
            const QDate a = rows_[x].date, b = rows_[y].date;
            if (a != b) return a < b; // an empty date sorts first
            return text(x, fTIME) < text(y, fTIME);
        }
        case fBAND:
        case fID:
        case fTENTEN: return numberLess(number(x, field), number(y, field));
        default: return text(x, field) < text(y, field);
        }
    });
    return order;
}

} // namespace zent::log2
