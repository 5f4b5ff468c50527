#pragma once
// A grid of texts addressed as the original's Cells[col][row]: column first.
//
// Fixed rows and columns are ordinary rows and columns of the grid (row 0 is
// the title row when fixedRows() is 1), drawn as titles and never selected.
// New grids start as the original's: 5 x 5 cells, one fixed row and column,
// columns 64 pixels wide, no editing.
//
// Cells outside the grid read as empty text; writes to them are ignored.
// Moving the current cell from code (moveTo, setCol, setRow) asks
// OnSelectCell first, as an operator's move does; the handler may refuse.
#include "Controls.h"

#include <QTableWidget>

namespace zent {

class StringGrid : public QTableWidget, public CommonEvents {
public:
    explicit StringGrid(const QString& name, QWidget* parent = nullptr);

    std::function<void()> OnClick;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // The grid's own cell drawing: called for each cell after its background
    // (and its text, while defaultDrawing() is on) is drawn, with the cell's
    // box on the canvas it is drawn on: the screen, or a page being printed.
    std::function<void(int col, int row, const QRect& rect, QPainter& canvas)> OnDrawCell;

    QString cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);

    int colCount() const { return columnCount(); }
    int rowCount() const { return QTableWidget::rowCount(); }
    void setColCount(int n);
    void setRowCount(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    int colWidth(int col) const { return columnWidth(col); }
    void setColWidth(int col, int width) { setColumnWidth(col, width); }
    void setDefaultColWidth(int width);
    void setEditing(bool on);
    // Off: the grid draws only the cells' backgrounds and leaves their text to OnDrawCell.
    bool defaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on);
    // The background of the title cells and of the other cells.
    QColor fixedColor() const { return palette().color(QPalette::Button); }
    QColor color() const { return palette().color(QPalette::Base); }

    int col() const { return currentColumn(); }
    int row() const { return currentRow(); }
    void setCol(int c) { moveTo(c, row()); }
    void setRow(int r) { moveTo(col(), r); }
    // Column first, as everywhere in this class (Qt's setCurrentCell is row first).
    void moveTo(int col, int row);

private:
    void styleFixed();
    void styleItem(QTableWidgetItem* it, bool fixed);
    void operatorMoved(int row, int col, int prevRow, int prevCol);
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int defaultColWidth_ = 64;
    bool moving_ = false;
    bool defaultDrawing_ = true;
};

} // namespace zent
