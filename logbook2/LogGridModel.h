#pragma once
// The rows of the open logbook as the log grids show them: in the chosen sort
// order, narrowed by one filter at a time (the callsign typed on the LOG page,
// Find Call, or the band filter; each replaces the other). Filters are typed
// predicates over the rows, never expression text.
#include "LogIt.h"
#include "LogbookStore.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace zent::log2 {

class LogGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogGridModel(LogbookStore& store, QObject* parent = nullptr);

    // The grid's columns: field position, or -1 for NUMBER (names no field).
    static const std::vector<std::pair<QString, int>>& gridColumns();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit in a grid is written to the logbook file at once.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // After the store opened, closed or was changed other than by rowAppended().
    void reload();
    // After the store appended one row.
    void rowAppended();
    // Deletes the contact shown at a grid row (written at once).
    bool removeGridRow(int row, QString* error = nullptr);

    void setSortOrder(const QString& name);
    const QString& sortOrder() const { return sort_; }

    // Only contacts whose callsign equals `call` (exact) or begins with it.
    void setCallFilter(const QString& call, bool exact);
    // Only contacts on this band (metres).
    void setBandFilter(qint64 band);
    void clearFilter();
    bool filtered() const { return filter_.has_value(); }

    // Same callsign on the same band.
    bool isDuplicate(const QString& call, qint64 band) const;

    // The store row shown at a grid row, -1 when out of range.
    int storeRow(int gridRow) const;
    const CallIndex& callIndex() const { return index_; }

private:
    void reorder();
    void refilter();

    LogbookStore& store_;
    QString sort_ = QStringLiteral("DATE");
    std::vector<int> order_;   // store rows in sort order
    std::vector<int> rank_;    // position of each store row in order_
    std::vector<int> visible_; // store rows shown, in sort order
    struct Filter {
        QString call;
        bool exact = false;
        std::optional<qint64> band; // set: the band filter, the call is unused
    };
    void setFilter(std::optional<Filter> f);
    std::optional<Filter> filter_;
    CallIndex index_;
};

} // namespace zent::log2
