// A dataset as a table model for the logbook grids: one column per field,
// one row per record the dataset shows. Rows are found on demand, a chunk
// at a time as the view scrolls, and only the records a view asks for are
// read (through a small cache), so a large log never sits in memory whole.
//
// In the order of an index tag over every record (no filter, no FOR
// condition) the rows are known to be as many as the table's records, less
// the deleted ones when those are hidden. The model then has that many rows
// at once and finds each from whichever end of the order is nearer, so a
// grid standing on the newest contact reads a screen from the end instead
// of walking the whole order. Hidden deleted records are counted only when
// the walks from the two ends meet: their rows then go, in one step.
//
// Cells are edited through the dataset: a cell of a browsed record is
// written at once (Edit, the field, Post, under the record lock); while the
// dataset is already editing or inserting, the field goes into its buffer
// until the dataset posts. A record being inserted shows as one more row
// at the end. The vertical header tells each row's state for the indicator
// column (RowStateRole).
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

#include "Zediriz6db.h"

namespace zent::dbf {

class ZedirizTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The dataset must outlive the model.
    explicit ZedirizTableModel(TZedirizDataSet* dataset, QObject* parent = nullptr);
    ~ZedirizTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Record number shown in a row, 0 for none.
    int32_t recordAt(int row) const;
    // Row of a record among the rows found so far, -1 when not (yet) found.
    int rowOf(int32_t record) const;
    // Rows found by the first fetch (later ones take more); records kept
    // in the cache.
    int fetchChunk = 256;
    int cacheSize = 512;
    // Whether rows map straight to record numbers (natural order, nothing
    // hidden): then every row is known at once without reading.
    bool directRows() const { return Direct; }
    // Whether the rows are counted from the table in index order (see above).
    bool countedRows() const { return Counted; }
    // Records read from the table so far (rows found and cells shown).
    int64_t recordsRead() const { return Reads; }

    // Starts again from the dataset's current order and filter.
    void reload();

    // What the indicator column shows for a row (headerData, vertical,
    // RowStateRole): nothing, the current record while browsing, editing
    // or inserting.
    enum RowState { NotCurrent = 0, CurrentBrowse = 1, CurrentEdit = 2, CurrentInsert = 3 };
    static constexpr int RowStateRole = Qt::UserRole + 1;
    // Row of the dataset's current record (the insert row while
    // inserting), fetching on until it is found; -1 when there is none.
    int currentRow();
    // The current record or the dataset's state changed: the indicator
    // column is drawn again.
    void currentMoved();
    // The dataset starts or ends an insert: the row of the new record comes
    // or goes at the end, the rows found so far stay. `op` switches the
    // dataset's state; its failure passes through.
    void insertRow(const std::function<void()>& op);
    void dropInsertRow(const std::function<void()>& op);
    // Why the last setData failed (the engine's message).
    const QString& lastError() const { return LastError; }

    // Windows-1252 text as the dataset gives it, as a QString, and back
    // (characters the code page lacks become "?").
    static QString FromAnsi(const std::string& text);
    static std::string ToAnsi(const QString& text);
    // A float field's stored text as a number is written: trailing zeros
    // after the point dropped, and the point when nothing follows it
    // ("10.0000" -> "10", "7.1250" -> "7.125"); other texts unchanged.
    static QString NumberText(const QString& stored);

private:
    TZedirizDataSet* DataSet;
    size_t ListenerSlot = 0;
    bool Direct = false;
    bool AtEnd = true;
    int Fetches = 0;
    int32_t DirectRows = 0;
    mutable std::vector<int32_t> Rows;  // found from the top
    // Counted rows: how many the view has, those found from the bottom
    // (Tail[0] is the last row), and whether the two walks met.
    bool Counted = false;
    int32_t CountedRows = 0;
    mutable std::vector<int32_t> Tail;
    mutable bool Joined = false;
    mutable int64_t Reads = 0;
    bool Posting = false;  // our own post: the rows stay, only the cell changes
    QString LastError;
    mutable std::list<std::pair<int32_t, QStringList>> Cache;  // most recent first
    mutable std::unordered_map<int32_t, std::list<std::pair<int32_t, QStringList>>::iterator> CacheIndex;

    const QStringList& Texts(int32_t record) const;
    int baseRows() const { return Direct ? DirectRows : Counted ? CountedRows : static_cast<int>(Rows.size()); }
    int32_t countedRecord(int row) const;
    // Finds up to `steps` more rows from the top or the bottom.
    void walkCounted(bool fromTop, size_t steps) const;
    // Once the walks met, the rows of hidden deleted records go.
    void dropUnfoundRows();
    bool inserting() const;
    void forget(int32_t record);
    void Recount();
};

}  // namespace zent::dbf
