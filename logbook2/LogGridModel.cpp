#include "LogGridModel.h"

#include <algorithm>

namespace zent::log2 {

const std::vector<std::pair<QString, int>>& LogGridModel::gridColumns() {
    static const std::vector<std::pair<QString, int>> cols = [] {
        std::vector<std::pair<QString, int>> c;
        const char* names[] = {"DATE",   "TIME",   "STATION", "BAND",   "MODE",   "SPARE1",  "QTH",
                               "CITY",   "STATE",  "RST",     "NRSENT", "NRRCVD", "QSLS",    "QSLR",
                               "PREFIX", "CQZONE", "ITUZONE", "FREQ",   "TENTEN", "REMARK",  "NUMBER",
                               "CONTEST", "GRIDSQR", "IOTA",  "OPERATR", "TXPWR"};
        for (const char* n : names) {
            const QString name = QString::fromLatin1(n);
            const QString title = name == QLatin1String("SPARE1")    ? QStringLiteral("NAME")
                                  : name == QLatin1String("OPERATR") ? QStringLiteral("OPERATOR")
                                                                     : name;
            c.emplace_back(title, fieldIndex(name));
        }
        return c;
    }();
    return cols;
}

LogGridModel::LogGridModel(LogbookStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

int LogGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(visible_.size()); }
int LogGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(gridColumns().size()); }

int LogGridModel::storeRow(int gridRow) const {
    return (gridRow >= 0 && gridRow < int(visible_.size())) ? visible_[gridRow] : -1;
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const int row = storeRow(index.row());
    if (row < 0 || index.column() < 0 || index.column() >= columnCount()) return {};
    const int field = gridColumns()[index.column()].second;
    if (field < 0) return {};
    const QVariant v = store_.value(row, field);
    if (field == fDATE && role == Qt::DisplayRole)
        return v.isValid() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : QString();
    return v;
}

QVariant LogGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role == Qt::DisplayRole && o == Qt::Horizontal && section >= 0 && section < columnCount())
        return gridColumns()[section].first;
    return {};
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && gridColumns()[index.column()].second >= 0) f |= Qt::ItemIsEditable;
    return f;
}

bool LogGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    const int row = storeRow(index.row());
    if (row < 0) return false;
    const int field = gridColumns()[index.column()].second;
    if (field < 0) return false;
    TQsoRecord r = store_.row(row);
    if (field == fDATE) {
        const QString t = value.toString().trimmed();
        QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
        if (!d.isValid()) d = value.toDate();
        if (!t.isEmpty() && !d.isValid()) return false;
        r.DATE = d;
    } else if (logbookFields()[field].type == FieldType::Number) {
        const QString t = value.toString().trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!t.isEmpty() && !ok) return false;
        r.setValue(field, t.isEmpty() ? QVariant() : QVariant(n));
    } else {
        r.setValue(field, value.toString().toUpper());
    }
    if (!store_.update(row, r)) return false;
    if (field == fSTATION) {
        reload();
    } else {
        emit dataChanged(index, index);
    }
    return true;
}

void LogGridModel::reorder() {
    order_ = store_.sortedRows(sort_);
    rank_.assign(order_.size(), 0);
    for (int i = 0; i < int(order_.size()); ++i) rank_[order_[i]] = i;
}

void LogGridModel::reload() {
    beginResetModel();
    reorder();
    std::vector<CallIndex::Contact> contacts;
    contacts.reserve(store_.count());
    for (int i = 0; i < store_.count(); ++i)
        contacts.push_back({store_.text(i, fSTATION).toString(), store_.number(i, fBAND)});
    index_.rebuild(std::move(contacts));
    refilter();
    endResetModel();
}

void LogGridModel::rowAppended() {
    const int row = store_.count() - 1;
    if (row < 0) return;
    index_.appended({store_.text(row, fSTATION).toString(), store_.number(row, fBAND)}, row);
    // A new contact is nearly always the latest; only then can it simply go last.
    bool last = order_.empty();
    if (!last && sort_ == QLatin1String("DATE")) {
        const int prev = order_.back();
        last = store_.date(prev) < store_.date(row) ||
               (store_.date(prev) == store_.date(row) && store_.text(prev, fTIME) <= store_.text(row, fTIME));
    }
    if (!last) {
        reload();
        return;
    }
    beginResetModel();
    order_.push_back(row);
    rank_.push_back(int(order_.size()) - 1);
    refilter();
    endResetModel();
}

bool LogGridModel::removeGridRow(int gridRow, QString* error) {
    const int row = storeRow(gridRow);
    if (row < 0 || !store_.remove(row, error)) return false;
    reload();
    return true;
}

void LogGridModel::setSortOrder(const QString& name) {
    if (name == sort_) return;
    sort_ = name;
    // The rows did not change: only their order (the callsign index stays).
    beginResetModel();
    reorder();
    refilter();
    endResetModel();
}

void LogGridModel::setFilter(std::optional<Filter> f) {
    beginResetModel();
    filter_ = std::move(f);
    refilter();
    endResetModel();
}

void LogGridModel::setCallFilter(const QString& call, bool exact) { setFilter(Filter{call, exact, std::nullopt}); }
void LogGridModel::setBandFilter(qint64 band) { setFilter(Filter{QString(), false, band}); }
void LogGridModel::clearFilter() { setFilter(std::nullopt); }

void LogGridModel::refilter() {
    if (!filter_) {
        visible_ = order_;
        return;
    }
    if (filter_->band) {
        visible_.clear();
        for (int row : order_)
            if (store_.number(row, fBAND) == filter_->band) visible_.push_back(row);
        return;
    }
    visible_ = index_.matches(filter_->call, filter_->exact);
    if (visible_.size() == order_.size()) {
        visible_ = order_;
        return;
    }
    std::sort(visible_.begin(), visible_.end(), [this](int a, int b) { return rank_[a] < rank_[b]; });
}

bool LogGridModel::isDuplicate(const QString& call, qint64 band) const {
    return index_.isDuplicate(call, band);
}

} // namespace zent::log2
