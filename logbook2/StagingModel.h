#pragma once
// The staging grid of an ADIF import as a table model: rows of 27 texts the
// operator may edit, with the importing window's column titles. Both
// logbook programs show their staging rows through it.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zent::log2 {

class StagingModel : public QAbstractTableModel {
public:
    using Row = std::array<QString, 27>;
    explicit StagingModel(QStringList titles, QObject* parent = nullptr)
        : QAbstractTableModel(parent), titles_(std::move(titles)) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const std::vector<Row>& rows() const { return rows_; }
    void clear();
    void append(std::vector<Row> rows);

private:
    QStringList titles_;
    std::vector<Row> rows_;
};

} // namespace zent::log2
