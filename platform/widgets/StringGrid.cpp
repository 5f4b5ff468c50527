#include "StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zent {

namespace {

// Draws a cell as the grid is set to: its look (without the text while the
// grid leaves the text to its handler), then the grid's own cell drawing.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (grid_->defaultDrawing()) {
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            QStyleOptionViewItem bare = option;
            initStyleOption(&bare, index);
            bare.text.clear();
            const QWidget* w = bare.widget;
            (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &bare, painter, w);
        }
        if (grid_->OnDrawCell) {
            painter->save();
            grid_->OnDrawCell(index.column(), index.row(), option.rect, *painter);
            painter->restore();
        }
    }

private:
    StringGrid* grid_;
};

} // namespace

StringGrid::StringGrid(const QString& name, QWidget* parent) : QTableWidget(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    verticalHeader()->setDefaultSectionSize(24);
    setItemDelegate(new CellDelegate(this));
    QTableWidget::setColumnCount(5);
    QTableWidget::setRowCount(5);
    styleFixed();
    connect(this, &QTableWidget::currentCellChanged, this, &StringGrid::operatorMoved);
    connect(this, &QTableWidget::cellClicked, this, [this] {
        if (OnClick) OnClick();
    });
}

QString StringGrid::cells(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= columnCount() || row >= QTableWidget::rowCount()) return;
    if (QTableWidgetItem* it = item(row, col)) {
        it->setText(text);
        return;
    }
    auto* it = new QTableWidgetItem(text);
    styleItem(it, row < fixedRows_ || col < fixedCols_);
    setItem(row, col, it);
}

QStringList StringGrid::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < columnCount(); ++c) out << cells(c, row);
    return out;
}

void StringGrid::setRowTexts(int row, const QStringList& texts) {
    for (int c = 0; c < columnCount(); ++c) setCells(c, row, c < texts.size() ? texts[c] : QString());
}

void StringGrid::setColCount(int n) {
    QTableWidget::setColumnCount(std::max(n, 0));
    styleFixed();
}

void StringGrid::setRowCount(int n) {
    QTableWidget::setRowCount(std::max(n, 0));
    styleFixed();
}

void StringGrid::setFixedRows(int n) {
    fixedRows_ = std::max(n, 0);
    styleFixed();
}

void StringGrid::setFixedCols(int n) {
    fixedCols_ = std::max(n, 0);
    styleFixed();
}

void StringGrid::setDefaultColWidth(int width) {
    defaultColWidth_ = width;
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
}

void StringGrid::setEditing(bool on) {
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setDefaultDrawing(bool on) {
    if (defaultDrawing_ == on) return;
    defaultDrawing_ = on;
    viewport()->update();
}

void StringGrid::styleFixed() {
    // Title cells need an item to carry their look; create them where missing.
    for (int r = 0; r < QTableWidget::rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                if (!fixed) continue;
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            styleItem(it, fixed);
        }
}

void StringGrid::styleItem(QTableWidgetItem* it, bool fixed) {
    it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    it->setBackground(fixed ? palette().button() : QBrush());
}

void StringGrid::moveTo(int col, int row) {
    if (col < fixedCols_ || row < fixedRows_ || col >= columnCount() || row >= QTableWidget::rowCount()) return;
    if (col == currentColumn() && row == currentRow()) return;
    bool can = true;
    if (OnSelectCell) OnSelectCell(col, row, can);
    if (!can) return;
    moving_ = true;
    QTableWidget::setCurrentCell(row, col);
    moving_ = false;
}

void StringGrid::operatorMoved(int row, int col, int prevRow, int prevCol) {
    if (moving_ || row < 0 || col < 0) return;
    bool can = true;
    if (OnSelectCell) OnSelectCell(col, row, can);
    if (can) return;
    moving_ = true;
    QTableWidget::setCurrentCell(prevRow, prevCol);
    moving_ = false;
}

} // namespace zent
