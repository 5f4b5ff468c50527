#pragma once
// The rows of the open logbook as the log grids show them: in the chosen sort
// order, narrowed by one filter at a time (the callsign typed on the LOG page,
// Find Call, or the band filter; each replaces the other). Filters are typed
// predicates, never expression text.
//
// Rows are read on demand: the model knows how many rows the view has and
// reads the window a grid shows, in the view's order, from the logbook's
// indexes, so opening, sorting and scrolling cost what the screen shows. A
// filtered view keeps the ids of the contacts it lets through (as many as
// the filter finds). A contact appended or deleted goes in or out at its
// place without reading the view again.
#include "LogbookStore.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zent::log2 {

class LogGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using ContactId = LogbookStore::ContactId;

    explicit LogGridModel(LogbookStore& store, QObject* parent = nullptr);

    // The grid's columns: field position, or -1 for NUMBER (names no field).
    static const std::vector<std::pair<QString, int>>& gridColumns();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit in a grid is written to the logbook file at once. An edit of
    // the sort key or of the filtered field puts the contact in its new place.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // After the store opened, closed or was changed other than through this
    // model or rowAppended(); the rows read so far are forgotten.
    void reload();
    // After the store appended one contact (its last): shown in its place.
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

    // Same callsign on the same band anywhere in the logbook.
    bool isDuplicate(const QString& call, qint64 band) const;

    // The contact shown at a grid row: its id (0 when out of range) and record.
    ContactId contactAt(int gridRow) const;
    std::optional<TQsoRecord> recordAt(int gridRow) const;
    // The grid row of a contact, -1 when it is not shown.
    int gridRowOf(ContactId id) const;
    // One pass over the rows shown, in grid order, reading `fields` (all when empty).
    bool forEachShown(const std::vector<int>& fields, const std::function<bool(ContactId, const TQsoRecord&)>& visit,
                      QString* error = nullptr) const;
    // The contacts shown whose callsign is `call` (exact) or begins with it, in grid order.
    std::vector<ContactId> shownWithCall(const QString& call, bool exact) const;

private:
    // Counts the view again (and finds the filtered contacts); no signals.
    void recount();
    void resetView(const std::function<void()>& change = {});
    void setFilter(std::optional<LogbookStore::Filter> f);
    bool keyOfView(int field) const;
    // The row of a contact in the unfiltered view; with `nearEndsOnly`
    // nothing when it is far from both ends.
    std::optional<int> unfilteredRowOf(ContactId id, bool nearEndsOnly) const;

    struct Page {
        std::vector<std::pair<ContactId, TQsoRecord>> rows;
        quint64 used = 0;
    };
    const std::pair<ContactId, TQsoRecord>* entry(int gridRow) const;
    void forgetPages() const;

    LogbookStore& store_;
    QString sort_ = QStringLiteral("DATE");
    std::optional<LogbookStore::Filter> filter_;
    int count_ = 0;
    std::vector<ContactId> ids_; // a filtered view: the contacts shown, in order
    mutable std::map<int, Page> pages_;
    mutable quint64 pageUse_ = 0;
};

} // namespace zent::log2
