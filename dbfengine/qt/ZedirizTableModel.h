// A dataset as a table model for the logbook grids: one column per field,
// one row per record the dataset shows. Rows are found on demand, a chunk
// at a time as the view scrolls, and only the records a view asks for are
// read (through a small cache), so a large log never sits in memory whole.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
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
    // Records read from the table so far (rows found and cells shown).
    int64_t recordsRead() const { return Reads; }

    // Starts again from the dataset's current order and filter.
    void reload();

    // Windows-1252 text as the dataset gives it, as a QString.
    static QString FromAnsi(const std::string& text);

private:
    TZedirizDataSet* DataSet;
    size_t ListenerSlot = 0;
    bool Direct = false;
    bool AtEnd = true;
    int Fetches = 0;
    int32_t DirectRows = 0;
    std::vector<int32_t> Rows;
    mutable int64_t Reads = 0;
    mutable std::list<std::pair<int32_t, QStringList>> Cache;  // most recent first
    mutable std::unordered_map<int32_t, std::list<std::pair<int32_t, QStringList>>::iterator> CacheIndex;

    const QStringList& Texts(int32_t record) const;
    void Recount();
};

}  // namespace zent::dbf
