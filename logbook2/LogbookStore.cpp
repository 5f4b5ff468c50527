#include "LogbookStore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace zent::log2 {

namespace {

// Marks our logbook files among other databases ("ZL2B").
constexpr int kApplicationId = 0x5A4C3242;
constexpr int kSchemaVersion = 1;
constexpr const char* kDateFormat = "yyyy-MM-dd";
// Logbooks up to this size (some 4,000 contacts) are checked whole before they are opened.
constexpr qint64 kWholeCheckBytes = 1024 * 1024;

QString sqlError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

const std::vector<int>& allFields() {
    static const std::vector<int> all = [] {
        std::vector<int> v(kFieldCount);
        for (int i = 0; i < kFieldCount; ++i) v[size_t(i)] = i;
        return v;
    }();
    return all;
}

// The column list, from our own table of fields (never from outside text).
QByteArray columnList(const std::vector<int>& fields = allFields()) {
    QByteArray cols;
    for (int i : fields) {
        if (!cols.isEmpty()) cols += ", ";
        cols += '"';
        cols += logbookFields()[size_t(i)].name;
        cols += '"';
    }
    return cols;
}

// The index of each named order (DATE orders by date and time), and the
// callsign and band filters in date order, the order the operator logs in:
// these list the contacts of a callsign or a band from the index alone.
QByteArray indexSql(bool ifMissing) {
    const QByteArray create = ifMissing ? "CREATE INDEX IF NOT EXISTS \"" : "CREATE INDEX \"";
    QByteArray sql = create + "DATE\" ON contacts(\"DATE\", \"TIME\");\n";
    for (const char* name : {"BAND", "STATION", "STATE", "QTH", "GRIDSQR", "ID", "TENTEN"})
        sql += create + name + "\" ON contacts(\"" + name + "\");\n";
    for (const char* name : {"STATION", "BAND"})
        sql += create + name + "_DATE\" ON contacts(\"" + name + "\", \"DATE\", \"TIME\");\n";
    return sql;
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
    sql += indexSql(false);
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

void bindText(sqlite3_stmt* st, int pos, const QString& text) {
    const QByteArray t = text.toUtf8();
    sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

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

// Reads `fields` from the statement's columns from `firstCol` on into a record.
void readFields(sqlite3_stmt* st, int firstCol, const std::vector<int>& fields, TQsoRecord& r) {
    for (size_t k = 0; k < fields.size(); ++k) {
        const int field = fields[k];
        const int col = firstCol + int(k);
        const bool null = sqlite3_column_type(st, col) == SQLITE_NULL;
        switch (logbookFields()[size_t(field)].type) {
        case FieldType::Date: {
            const auto* t = null ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            r.DATE = t ? parseDate(t, sqlite3_column_bytes(st, col)) : QDate();
            break;
        }
        case FieldType::Number:
            *r.number(field) = null ? std::nullopt : std::optional<qint64>(sqlite3_column_int64(st, col));
            break;
        case FieldType::Text: {
            const auto* t = null ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            const int n = t ? sqlite3_column_bytes(st, col) : 0;
            bool ascii = true;
            for (int i = 0; i < n && ascii; ++i) ascii = (unsigned char)t[i] < 0x80;
            QString text = ascii ? QString::fromLatin1(t, n) : QString::fromUtf8(t, n);
            const int size = logbookFields()[size_t(field)].size;
            if (text.size() > size) text.truncate(size);
            *r.text(field) = std::move(text);
            break;
        }
        }
    }
}

// A named order as SQL: the key columns, then the row id, so that ties keep
// file order and every contact has one place.
struct OrderSql {
    int key1 = -1, key2 = -1; // fields; none for file order
    QByteArray ascending, descending;
};

OrderSql orderSql(const QString& orderName) {
    OrderSql o;
    const QString name = orderName == QLatin1String("NUMBER") ? QStringLiteral("ID") : orderName;
    if (LogbookStore::sortOrderNames().contains(name)) {
        o.key1 = fieldIndex(name);
        if (o.key1 == fDATE) o.key2 = fTIME;
    }
    for (int f : {o.key1, o.key2}) {
        if (f < 0) continue;
        const QByteArray col = QByteArray("\"") + logbookFields()[size_t(f)].name + "\"";
        o.ascending += col + ", ";
        o.descending += col + " DESC, ";
    }
    o.ascending += "rowid";
    o.descending += "rowid DESC";
    return o;
}

// A filter as a WHERE condition; bindFilter binds its values.
QByteArray whereOf(const LogbookStore::Filter& f) {
    switch (f.kind) {
    case LogbookStore::Filter::Kind::Call: return "\"STATION\" = ?1";
    case LogbookStore::Filter::Kind::CallPrefix: return "\"STATION\" >= ?1 AND \"STATION\" < ?2";
    case LogbookStore::Filter::Kind::Band: return "\"BAND\" = ?1";
    }
    return "1";
}

void bindFilter(sqlite3_stmt* st, const LogbookStore::Filter& f) {
    switch (f.kind) {
    case LogbookStore::Filter::Kind::Call: bindText(st, 1, f.call); break;
    case LogbookStore::Filter::Kind::CallPrefix: {
        // Every UTF-8 text that begins with the prefix sorts below the prefix
        // followed by F4 90, which no UTF-8 text holds.
        const QByteArray low = f.call.toUtf8();
        const QByteArray high = low + "\xF4\x90";
        sqlite3_bind_text(st, 1, low.constData(), int(low.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, high.constData(), int(high.size()), SQLITE_TRANSIENT);
        break;
    }
    case LogbookStore::Filter::Kind::Band: sqlite3_bind_int64(st, 1, f.band); break;
    }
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
        } else if ((!columns.isEmpty() || ours) && QFileInfo(path).size() <= kWholeCheckBytes) {
            // A whole check reads every page of the file, which for a large
            // logbook costs far more than opening it; there damage shows
            // when the damaged part is read, and that reader reports it.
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

bool LogbookStore::Filter::matches(const TQsoRecord& r) const {
    switch (kind) {
    case Kind::Call: return r.STATION == call;
    case Kind::CallPrefix: return r.STATION.startsWith(call);
    case Kind::Band: return r.BAND == band;
    }
    return false;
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
    // Every order the grids offer reads through its index; a logbook that
    // lacks one (written by another program) gets it now, once. When all are
    // there this only looks them up.
    if (access == Access::ReadWrite && !exec(("BEGIN;\n" + indexSql(true) + "COMMIT;").constData(), error)) {
        exec("ROLLBACK", nullptr);
        close();
        return OpenResult::Failed;
    }
    Statement count(db_, "SELECT count(*) FROM contacts");
    const int rc = count ? sqlite3_step(count.st) : sqlite3_errcode(db_);
    if (rc != SQLITE_ROW) {
        const bool damaged = isCorruption(rc);
        if (damaged && error) *error = damagedLogbookMessage(name, sqlError(db_));
        else fail(error, QStringLiteral("Could not read %1").arg(name));
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    }
    count_ = int(std::clamp<sqlite3_int64>(sqlite3_column_int64(count.st, 0), 0, std::numeric_limits<int>::max()));
    path_ = path;
    return OpenResult::Opened;
}

void LogbookStore::close() {
    sqlite3_finalize(byId_);
    byId_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
    count_ = 0;
    lastAppended_ = 0;
    changed();
}

void LogbookStore::changed() { filePages_.clear(); }

bool LogbookStore::fail(QString* error, const QString& what) const {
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

namespace {
QByteArray insertSql() {
    QByteArray marks;
    for (int i = 0; i < kFieldCount; ++i) marks += i ? ", ?" : "?";
    return "INSERT INTO contacts (" + columnList() + ") VALUES (" + marks + ")";
}
} // namespace

bool LogbookStore::append(const TQsoRecord& record, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Cannot log"));
    TQsoRecord r = record;
    r.fitToSizes();
    Statement st(db_, insertSql());
    if (!st) return fail(error, QStringLiteral("Could not write the contact"));
    bindRecord(st.st, r);
    // One statement outside a transaction is its own transaction.
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not write the contact"));
    lastAppended_ = sqlite3_last_insert_rowid(db_);
    ++count_;
    changed();
    return true;
}

bool LogbookStore::appendMany(const std::vector<TQsoRecord>& records, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Cannot log"));
    Statement st(db_, insertSql());
    if (!st || !exec("BEGIN IMMEDIATE", error)) return fail(error, QStringLiteral("Could not write the contacts"));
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
    }
    const ContactId last = sqlite3_last_insert_rowid(db_);
    if (!exec("COMMIT", error)) {
        exec("ROLLBACK", nullptr);
        return false;
    }
    if (!records.empty()) lastAppended_ = last;
    count_ += int(records.size());
    changed();
    return true;
}

bool LogbookStore::updateContact(ContactId id, const TQsoRecord& record, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Could not change the contact"));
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
    sqlite3_bind_int64(st.st, kFieldCount + 1, id);
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not change the contact"));
    if (sqlite3_changes(db_) != 1) {
        if (error) *error = QStringLiteral("Could not change the contact: it is no longer in the logbook");
        return false;
    }
    changed();
    return true;
}

bool LogbookStore::removeContact(ContactId id, QString* error) {
    if (!db_) return fail(error, QStringLiteral("Could not delete the contact"));
    Statement st(db_, "DELETE FROM contacts WHERE rowid = ?");
    if (!st) return fail(error, QStringLiteral("Could not delete the contact"));
    sqlite3_bind_int64(st.st, 1, id);
    if (sqlite3_step(st.st) != SQLITE_DONE) return fail(error, QStringLiteral("Could not delete the contact"));
    if (sqlite3_changes(db_) != 1) {
        if (error) *error = QStringLiteral("Could not delete the contact: it is no longer in the logbook");
        return false;
    }
    --count_;
    changed();
    return true;
}

bool LogbookStore::update(int row, const TQsoRecord& record, QString* error) {
    const ContactId id = idAt(row);
    if (!id) return fail(error, QStringLiteral("Could not change the contact"));
    return updateContact(id, record, error);
}

bool LogbookStore::remove(int row, QString* error) {
    const ContactId id = idAt(row);
    if (!id) return fail(error, QStringLiteral("Could not delete the contact"));
    return removeContact(id, error);
}

sqlite3_stmt* LogbookStore::byIdStatement() const {
    if (!byId_ && db_) {
        const QByteArray sql = "SELECT " + columnList() + " FROM contacts WHERE rowid = ?";
        sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &byId_, nullptr);
    }
    return byId_;
}

std::optional<TQsoRecord> LogbookStore::contact(ContactId id) const {
    sqlite3_stmt* st = byIdStatement();
    if (!st) return std::nullopt;
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, id);
    std::optional<TQsoRecord> r;
    if (sqlite3_step(st) == SQLITE_ROW) readFields(st, 0, allFields(), r.emplace());
    sqlite3_reset(st);
    return r;
}

std::optional<qint64> LogbookStore::highestId() const {
    if (!db_) return std::nullopt;
    Statement st(db_, "SELECT max(\"ID\") FROM contacts");
    if (!st || sqlite3_step(st.st) != SQLITE_ROW || sqlite3_column_type(st.st, 0) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(st.st, 0);
}

bool LogbookStore::hasContact(const QString& call, qint64 band) const {
    if (!db_ || call.isEmpty()) return false;
    // Found through the callsign's index: a band has far more contacts than a callsign.
    Statement st(db_, "SELECT 1 FROM contacts WHERE \"STATION\" = ?1 AND +\"BAND\" = ?2 LIMIT 1");
    if (!st) return false;
    bindText(st.st, 1, call);
    sqlite3_bind_int64(st.st, 2, band);
    return sqlite3_step(st.st) == SQLITE_ROW;
}

const QStringList& LogbookStore::sortOrderNames() {
    static const QStringList names{QStringLiteral("DATE"),    QStringLiteral("BAND"), QStringLiteral("STATION"),
                                   QStringLiteral("STATE"),   QStringLiteral("QTH"),  QStringLiteral("GRIDSQR"),
                                   QStringLiteral("ID"),      QStringLiteral("TENTEN")};
    return names;
}

std::vector<LogbookStore::ContactId> LogbookStore::ids(const QString& order, const Filter& filter) const {
    std::vector<ContactId> out;
    if (!db_) return out;
    Statement st(db_, "SELECT rowid FROM contacts WHERE " + whereOf(filter) + " ORDER BY " + orderSql(order).ascending);
    if (!st) return out;
    bindFilter(st.st, filter);
    while (sqlite3_step(st.st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st.st, 0));
    return out;
}

std::vector<std::pair<LogbookStore::ContactId, TQsoRecord>> LogbookStore::window(const QString& order, int from,
                                                                                   int limit) const {
    std::vector<std::pair<ContactId, TQsoRecord>> out;
    if (!db_ || from < 0 || from >= count_ || limit <= 0) return out;
    limit = std::min(limit, count_ - from);
    // Stepping over rows costs one entry of the order's index each (the ids
    // come from the index alone): start from the nearer end, then read the
    // few contacts by id.
    const int fromEnd = count_ - from - limit;
    const bool backwards = fromEnd < from;
    const OrderSql o = orderSql(order);
    std::vector<ContactId> ids;
    ids.reserve(size_t(limit));
    {
        Statement st(db_, "SELECT rowid FROM contacts ORDER BY " + (backwards ? o.descending : o.ascending) +
                              " LIMIT ?1 OFFSET ?2");
        if (!st) return out;
        sqlite3_bind_int(st.st, 1, limit);
        sqlite3_bind_int(st.st, 2, backwards ? fromEnd : from);
        while (sqlite3_step(st.st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st.st, 0));
    }
    if (backwards) std::reverse(ids.begin(), ids.end());
    out.reserve(ids.size());
    for (ContactId id : ids) out.emplace_back(id, contact(id).value_or(TQsoRecord()));
    return out;
}

std::optional<int> LogbookStore::countAfter(const QString& order, ContactId id, int limit) const {
    return countBeside(order, id, true, limit);
}

std::optional<int> LogbookStore::countBefore(const QString& order, ContactId id, int limit) const {
    return countBeside(order, id, false, limit);
}

std::optional<int> LogbookStore::countBeside(const QString& order, ContactId id, bool after, int limit) const {
    if (!db_) return std::nullopt;
    const OrderSql o = orderSql(order);
    // count(*) of at most `limit` rows (none: all); nothing when there are more.
    auto count = [&](const QByteArray& where, auto bind) -> std::optional<int> {
        const QByteArray sql = limit > 0 ? "SELECT count(*) FROM (SELECT 1 FROM contacts WHERE " + where + " LIMIT ?9)"
                                         : "SELECT count(*) FROM contacts WHERE " + where;
        Statement st(db_, sql);
        if (!st) return std::nullopt;
        bind(st.st);
        if (limit > 0) sqlite3_bind_int(st.st, 9, limit + 1);
        if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
        const int n = int(sqlite3_column_int64(st.st, 0));
        if (limit > 0 && n > limit) return std::nullopt;
        return n;
    };
    const char* cmp = after ? " > " : " < ";
    if (o.key1 < 0)
        return count(QByteArray("rowid") + cmp + "?3", [id](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, id); });
    // The contact's own keys.
    const QByteArray k1 = QByteArray("\"") + logbookFields()[size_t(o.key1)].name + "\"";
    const QByteArray k2 = o.key2 >= 0 ? QByteArray("\"") + logbookFields()[size_t(o.key2)].name + "\"" : QByteArray();
    Statement anchor(db_, "SELECT " + k1 + (k2.isEmpty() ? QByteArray() : ", " + k2) + " FROM contacts WHERE rowid = ?1");
    if (!anchor) return std::nullopt;
    sqlite3_bind_int64(anchor.st, 1, id);
    if (sqlite3_step(anchor.st) != SQLITE_ROW) return std::nullopt;
    const bool keyNull = sqlite3_column_type(anchor.st, 0) == SQLITE_NULL;
    auto bindAnchor = [&](sqlite3_stmt* s) {
        sqlite3_bind_value(s, 1, sqlite3_column_value(anchor.st, 0));
        if (!k2.isEmpty()) sqlite3_bind_value(s, 2, sqlite3_column_value(anchor.st, 1));
        sqlite3_bind_int64(s, 3, id);
    };
    // Larger (smaller) keys, or equal keys and a larger (smaller) id. An
    // empty first key sorts before every value; only the first key can be
    // empty, and a comparison with an empty key is never true, so the empty
    // keys are counted on their own.
    const QByteArray rest = k2.isEmpty() ? QByteArray("rowid") + cmp + "?3" : "(" + k2 + ", rowid)" + cmp + "(?2, ?3)";
    if (keyNull) {
        const auto empties = count(k1 + " IS NULL AND " + rest, bindAnchor);
        if (!after || !empties) return empties;
        const auto valued = count(k1 + " IS NOT NULL", [](sqlite3_stmt*) {});
        if (!valued || (limit > 0 && *empties + *valued > limit)) return std::nullopt;
        return *empties + *valued;
    }
    const QByteArray keys = k2.isEmpty() ? "(" + k1 + ", rowid)" + cmp + "(?1, ?3)"
                                         : "(" + k1 + ", " + k2 + ", rowid)" + cmp + "(?1, ?2, ?3)";
    const auto valued = count(keys, bindAnchor);
    if (after || !valued) return valued;
    const auto empties = count(k1 + " IS NULL", [](sqlite3_stmt*) {});
    if (!empties || (limit > 0 && *empties + *valued > limit)) return std::nullopt;
    return *empties + *valued;
}

bool LogbookStore::forEach(const QString& order, const std::optional<Filter>& filter, const std::vector<int>& fields,
                           const std::function<bool(ContactId, const TQsoRecord&)>& visit, QString* error) const {
    if (!db_) return fail(error, QStringLiteral("No logbook is open"));
    const std::vector<int>& cols = fields.empty() ? allFields() : fields;
    Statement st(db_, "SELECT rowid, " + columnList(cols) + " FROM contacts" +
                          (filter ? " WHERE " + whereOf(*filter) : QByteArray()) + " ORDER BY " +
                          orderSql(order).ascending);
    if (!st) return fail(error, QStringLiteral("Could not read the logbook"));
    if (filter) bindFilter(st.st, *filter);
    TQsoRecord r;
    int rc;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
        readFields(st.st, 1, cols, r);
        if (!visit(sqlite3_column_int64(st.st, 0), r)) return true;
    }
    if (rc != SQLITE_DONE) return fail(error, QStringLiteral("Could not read the logbook"));
    return true;
}

std::vector<int> LogbookStore::sortedRows(const QString& orderName) const {
    std::unordered_map<ContactId, int> position;
    std::vector<int> out;
    forEach(QString(), std::nullopt, {fID}, [&](ContactId id, const TQsoRecord&) {
        position.emplace(id, int(position.size()));
        return true;
    });
    forEach(orderName, std::nullopt, {fID}, [&](ContactId id, const TQsoRecord&) {
        out.push_back(position[id]);
        return true;
    });
    return out;
}

// ---- file order by position

namespace {
constexpr int kFilePage = 64;
constexpr size_t kFilePagesKept = 64;
} // namespace

const LogbookStore::FilePage& LogbookStore::filePage(int page) const {
    auto it = filePages_.find(page);
    if (it == filePages_.end()) {
        if (filePages_.size() >= kFilePagesKept) {
            auto oldest = std::min_element(filePages_.begin(), filePages_.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            filePages_.erase(oldest);
        }
        it = filePages_.emplace(page, FilePage{window(QString(), page * kFilePage, kFilePage), 0}).first;
    }
    it->second.used = ++pageUse_;
    return it->second;
}

LogbookStore::ContactId LogbookStore::idAt(int row) const {
    if (row < 0 || row >= count_) return 0;
    const FilePage& p = filePage(row / kFilePage);
    const size_t at = size_t(row % kFilePage);
    return at < p.rows.size() ? p.rows[at].first : 0;
}

TQsoRecord LogbookStore::row(int row) const {
    if (row < 0 || row >= count_) return {};
    const FilePage& p = filePage(row / kFilePage);
    const size_t at = size_t(row % kFilePage);
    return at < p.rows.size() ? p.rows[at].second : TQsoRecord();
}

QVariant LogbookStore::value(int row, int field) const {
    if (field < 0 || field >= kFieldCount) return {};
    return this->row(row).value(field);
}

} // namespace zent::log2
