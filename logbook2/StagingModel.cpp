#include "StagingModel.h"

namespace zent::log2 {

int StagingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int StagingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(Row().size()); }

QVariant StagingModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rowCount())
        return {};
    return rows_[std::size_t(index.row())][std::size_t(index.column())];
}

QVariant StagingModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    return section >= 0 && section < titles_.size() ? titles_[section] : QVariant();
}

Qt::ItemFlags StagingModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool StagingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    rows_[std::size_t(index.row())][std::size_t(index.column())] = value.toString();
    emit dataChanged(index, index, {role});
    return true;
}

void StagingModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void StagingModel::append(std::vector<Row> rows) {
    if (rows.empty()) return;
    beginInsertRows({}, rowCount(), rowCount() + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

} // namespace zent::log2
