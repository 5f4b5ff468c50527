#pragma once
// One logbook file: an SQLite database holding one table of contacts with the
// 27 fields in record order.
//
// All rows are kept in memory for the grids (file order), packed: one string
// per contact holding its texts, so a large logbook opens fast and stays
// small; row() unpacks a whole record. Every append, edit
// and delete is its own transaction, written to the file at once, so nothing
// waits for the program to close and a crash loses nothing already logged.
// A file that is not such a database (an older binary logbook, any other
// file) is refused and left exactly as it was.
#include "LogbookSchema.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct sqlite3;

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

    // Rows in file order.
    int count() const { return int(rows_.size()); }
    TQsoRecord row(int row) const;
    // One field of a row, as TQsoRecord::value gives it.
    QVariant value(int row, int field) const;
    QStringView text(int row, int field) const; // empty for a number or date field
    std::optional<qint64> number(int row, int field) const;
    QDate date(int row) const;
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

    // The named sort orders: "DATE" (date, then time), "BAND", "STATION",
    // "STATE", "QTH", "GRIDSQR", "ID", "TENTEN"; "NUMBER" is the ID order.
    // Returns row positions in that order (ties keep file order); an unknown
    // name gives file order.
    static const QStringList& sortOrderNames();
    std::vector<int> sortedRows(const QString& orderName) const;

private:
    // Tells a sound logbook of ours (Opened: go on) from one of ours that is
    // damaged and from a file that is no logbook of ours, without writing.
    static OpenResult checkBeforeOpening(const QString& path, QString* error);
    bool exec(const char* sql, QString* error);
    bool fail(QString* error, const QString& what);

    sqlite3* db_ = nullptr;
    QString path_;
    friend struct RowPacker;
    struct Packed {
        QString texts;                          // the text fields one after another
        std::array<quint16, 23> ends{};         // end of each text field in `texts`
        QDate date;
        std::array<qint64, 3> numbers{};        // ID, BAND, TENTEN
        quint8 hasNumber = 0;                   // bit per number
    };
    static Packed pack(const TQsoRecord& r);
    std::vector<Packed> rows_;
    std::vector<qint64> rowIds_; // database row ids, parallel to rows_
};

// The message that refuses a file that is not a logbook of this program.
QString notALogbookMessage(const QString& fileName);
QString damagedLogbookMessage(const QString& fileName, const QString& reason);

} // namespace zent::log2
