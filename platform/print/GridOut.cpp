#include "GridOut.h"

#include "StringGrid.h"

#include <QFontInfo>
#include <QPainter>

#include <cmath>
#include <vector>

namespace zent {

namespace {

// The screen grid's lines are one pixel wide.
constexpr int kGridLineWidth = 1;

// The grid's measures at one printed width. Column edges are rounded from the
// running total, so the columns and their lines add up to the width exactly.
class ScaledGrid {
public:
    ScaledGrid(const StringGrid& grid, int width) : grid_(grid) {
        int total = 0;
        for (int c = 0; c < grid.colCount(); ++c) total += grid.colWidth(c) + kGridLineWidth;
        if (total <= 0 || width < 1) return;
        scale_ = double(width) / total;
        line_ = std::max(1, scaled(kGridLineWidth));
        int running = 0;
        edges_.push_back(0);
        for (int c = 0; c < grid.colCount(); ++c) {
            running += grid.colWidth(c) + kGridLineWidth;
            edges_.push_back(scaled(running));
        }
    }

    bool valid() const { return scale_ > 0; }
    double scale() const { return scale_; }
    int scaled(double v) const { return int(std::lround(v * scale_)); }
    int line() const { return line_; }
    int cols() const { return grid_.colCount(); }
    // The cell box of column c, without its grid line.
    int colLeft(int c) const { return edges_[size_t(c)]; }
    int colWidth(int c) const { return std::max(0, edges_[size_t(c) + 1] - edges_[size_t(c)] - line_); }
    int width() const { return edges_.back(); }
    int rowHeight(int r) const { return scaled(grid_.rowHeight(r)); }
    // A row with the grid line below it.
    int rowStep(int r) const { return rowHeight(r) + line_; }

private:
    const StringGrid& grid_;
    double scale_ = 0;
    int line_ = 1;
    std::vector<int> edges_;
};

struct Look {
    QFont font;
    QBrush brush;
    QPen pen;
    QColor text;
};

void applyLook(QPainter& canvas, const Look& look) {
    canvas.setFont(look.font);
    canvas.setBrush(look.brush);
    canvas.setPen(look.pen);
}

// One block of rows from `top`; the rows go down without gaps.
void printBlock(PrintJob& job, StringGrid& grid, const ScaledGrid& s, const std::vector<int>& rows, const QPoint& at,
                bool showGrid, bool showData, const Look& look) {
    QPainter* canvas = job.pageCanvas();
    if (!canvas) return;
    const int inset = s.scaled(2);
    int y = at.y();
    for (const int r : rows) {
        const int h = s.rowHeight(r);
        for (int c = 0; c < s.cols(); ++c) {
            const QRect cell(at.x() + s.colLeft(c), y, s.colWidth(c), h);
            const bool fixed = r < grid.fixedRows() || c < grid.fixedCols();
            canvas->fillRect(cell, fixed ? grid.fixedColor() : grid.color());
            if (showData && grid.defaultDrawing()) {
                const QString text = grid.cells(c, r);
                if (!text.isEmpty()) {
                    canvas->save();
                    canvas->setClipRect(cell);
                    canvas->setPen(look.text);
                    const QFontMetrics fm(canvas->font());
                    canvas->drawText(QPoint(cell.left() + inset, cell.top() + inset + fm.ascent()), text);
                    canvas->restore();
                }
            }
            if (grid.OnDrawCell) {
                job.drawList = DrawList{&grid, canvas};
                canvas->save();
                grid.OnDrawCell(c, r, cell, *canvas);
                canvas->restore();
                job.drawList = DrawList{};
            }
        }
        y += s.rowStep(r);
    }
    if (!showGrid) return;
    const QColor lineColour = look.pen.color();
    for (int c = 0; c < s.cols(); ++c)
        canvas->fillRect(QRect(at.x() + s.colLeft(c) + s.colWidth(c), at.y(), s.line(), y - at.y()), lineColour);
    int lineY = at.y();
    for (const int r : rows) {
        lineY += s.rowHeight(r);
        canvas->fillRect(QRect(at.x(), lineY, s.width(), s.line()), lineColour);
        lineY += s.line();
    }
}

} // namespace

int getgridHeight(const StringGrid& grid, int newWidth) {
    const ScaledGrid s(grid, newWidth);
    if (!s.valid()) return 0;
    int height = 0;
    for (int r = 0; r < grid.rowCount(); ++r) height += s.rowStep(r);
    return height;
}

void StringGridOut(PrintJob& job, StringGrid& grid, int scaledPixelWidth, const QPoint& origin, bool showGrid,
                   bool showData, int& returnedHeight) {
    returnedHeight = 0;
    QPainter* canvas = job.pageCanvas();
    const ScaledGrid s(grid, scaledPixelWidth);
    if (!canvas || !s.valid()) return;

    const QFont savedFont = canvas->font();
    const QBrush savedBrush = canvas->brush();
    const QPen savedPen = canvas->pen();

    Look look;
    look.font = grid.font();
    look.font.setPixelSize(std::max(1, s.scaled(QFontInfo(grid.font()).pixelSize())));
    look.brush = QBrush(grid.color());
    look.pen = QPen(grid.palette().color(QPalette::WindowText), s.line());
    look.text = grid.palette().color(QPalette::Text);
    applyLook(*canvas, look);

    const QRect margin = job.marginRect();
    const int bottom = margin.bottom() + 1;
    const int fixedRows = std::min(grid.fixedRows(), grid.rowCount());
    QPoint at = margin.topLeft() + origin;
    std::vector<int> block;
    bool blockHasData = false;
    bool freshPage = false; // a page this routine added: every row on it makes progress
    int y = at.y();
    for (int r = 0; r < grid.rowCount(); ++r) {
        const bool data = r >= fixedRows;
        if (data && y + s.rowStep(r) > bottom && (blockHasData || !freshPage)) {
            // A block of title rows alone is not worth a page of its own.
            if (blockHasData) printBlock(job, grid, s, block, at, showGrid, showData, look);
            if (job.newPage() == 0) break;
            applyLook(*job.pageCanvas(), look);
            freshPage = true;
            at = QPoint(margin.left() + origin.x(), margin.top());
            block.clear();
            blockHasData = false;
            y = at.y();
            for (int f = 0; f < fixedRows; ++f) {
                block.push_back(f);
                y += s.rowStep(f);
            }
        }
        block.push_back(r);
        blockHasData = blockHasData || data;
        y += s.rowStep(r);
    }
    printBlock(job, grid, s, block, at, showGrid, showData, look);
    returnedHeight = y - at.y();

    if (QPainter* last = job.pageCanvas()) {
        last->setFont(savedFont);
        last->setBrush(savedBrush);
        last->setPen(savedPen);
    }
}

} // namespace zent
