#pragma once
// One logbook file: an SQLite database holding one table of contacts with the
// 27 fields in record order, with an index for each named sort order.
//
// Nothing is read ahead: opening counts the contacts and makes sure the
// indexes exist, and every reader asks for the contacts it shows (a window
// of a view, one contact by its id, or one pass in an order), so the cost of
// opening and showing does not grow with the logbook. Every append, edit and
// delete is its own transaction, written to the file at once, so nothing
// waits for the program to close and a crash loses nothing already logged.
// A file that is not such a database (an older binary logbook, any other
// file) is refused and left exactly as it was.
#include "LogbookSchema.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zent::log2 {

class LogbookStore {
public:
    enum class OpenResult { Opened, Missing, NotALogbook, Damaged, Failed };
    enum class Access { ReadWrite, ReadOnly }; // read only: every write fails, the file is never changed

    LogbookStore() = default;
    ~LogbookStore();
    LogbookStore(const LogbookStore&) = delete;
    LogbookStore& operator=(const LogbookStore&) = delete;

    // Makes a new, empty logbook file. Refuses (false) when the path exists.
    static bool create(const QString& path, QString* error = nullptr);
    // True when the file starts with the database header (says nothing of its tables).
    static bool looksLikeDatabase(const QString& path);

    // Closes any open logbook first. On anything but Opened no logbook is
    // open and *error says why; the file is never changed by a refusal.
    OpenResult open(const QString& path, QString* error = nullptr, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // The contacts in file order (the order they were logged in), by position.
    int count() const { return count_; }
    TQsoRecord row(int row) const;
    // One field of a row, as TQsoRecord::value gives it.
    QVariant value(int row, int field) const;
    // The highest contact number of the logbook; nothing when no row has one.
    std::optional<qint64> highestId() const;

    // Each writes one transaction. The record's texts are cut to their sizes.
    // On failure nothing changes in memory or in the file.
    bool append(const TQsoRecord& record, QString* error = nullptr);
    // Many contacts in one transaction (building a logbook from an import):
    // all are written or none.
    bool appendMany(const std::vector<TQsoRecord>& records, QString* error = nullptr);
    bool update(int row, const TQsoRecord& record, QString* error = nullptr);
    bool remove(int row, QString* error = nullptr);

    // ---- contacts by their id (the database's row id, never reused while the file lives)
    using ContactId = qint64;
    // The id of the contact appended last by this store (0 before any).
    ContactId lastAppended() const { return lastAppended_; }
    std::optional<TQsoRecord> contact(ContactId id) const;
    bool updateContact(ContactId id, const TQsoRecord& record, QString* error = nullptr);
    bool removeContact(ContactId id, QString* error = nullptr);

    // ---- views: an order and at most one filter
    // The named sort orders: "DATE" (date, then time), "BAND", "STATION",
    // "STATE", "QTH", "GRIDSQR", "ID", "TENTEN"; "NUMBER" is the ID order.
    // Ties keep file order; an unknown name gives file order.
    static const QStringList& sortOrderNames();
    struct Filter {
        enum class Kind { Call, CallPrefix, Band };
        Kind kind = Kind::Call;
        QString call;   // Call: the whole callsign; CallPrefix: callsigns beginning with it
        qint64 band = 0; // Band: metres
        bool matches(const TQsoRecord& r) const;
    };
    // Contacts with this callsign on this band exist.
    bool hasContact(const QString& call, qint64 band) const;
    // The contacts a filter lets through, in an order.
    std::vector<ContactId> ids(const QString& order, const Filter& filter) const;
    // `limit` contacts of the whole logbook in an order from position `from`
    // (read from whichever end is nearer).
    std::vector<std::pair<ContactId, TQsoRecord>> window(const QString& order, int from, int limit) const;
    // How many contacts of the whole logbook come after (before) this one in
    // an order. Counting steps over each of them, so a caller that can do
    // without a large answer gives `limit`: nothing comes back when there
    // are more (or when the contact is not there).
    std::optional<int> countAfter(const QString& order, ContactId id, int limit = 0) const;
    std::optional<int> countBefore(const QString& order, ContactId id, int limit = 0) const;
    // One pass over the contacts in an order, optionally filtered, reading
    // only `fields` (all when empty). Stops early when `visit` returns false.
    // False when the file could not be read to the end (*error says why).
    bool forEach(const QString& order, const std::optional<Filter>& filter, const std::vector<int>& fields,
                 const std::function<bool(ContactId, const TQsoRecord&)>& visit, QString* error = nullptr) const;
    // Positions in file order, sorted by an order (for small logbooks: reads every id).
    std::vector<int> sortedRows(const QString& orderName) const;

private:
    // Tells a sound logbook of ours (Opened: go on) from one of ours that is
    // damaged and from a file that is no logbook of ours, without writing.
    static OpenResult checkBeforeOpening(const QString& path, QString* error);
    bool exec(const char* sql, QString* error);
    bool fail(QString* error, const QString& what) const;
    void changed();
    // The id at a position of file order, 0 when out of range.
    ContactId idAt(int row) const;
    sqlite3_stmt* byIdStatement() const;
    std::optional<int> countBeside(const QString& order, ContactId id, bool after, int limit) const;

    sqlite3* db_ = nullptr;
    QString path_;
    int count_ = 0;
    ContactId lastAppended_ = 0;
    mutable sqlite3_stmt* byId_ = nullptr; // one contact by id, prepared once
    // Pages of file order read by the positional readers, for as long as nothing is written.
    struct FilePage {
        std::vector<std::pair<ContactId, TQsoRecord>> rows;
        quint64 used = 0;
    };
    mutable std::map<int, FilePage> filePages_;
    mutable quint64 pageUse_ = 0;
    const FilePage& filePage(int page) const;
};

// The message that refuses a file that is not a logbook of this program.
QString notALogbookMessage(const QString& fileName);
QString damagedLogbookMessage(const QString& fileName, const QString& reason);

} // namespace zent::log2
