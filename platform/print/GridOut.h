#pragma once
// Printing a string grid onto the pages of a print job.
//
// The grid is scaled so that its whole width (every column plus one grid line
// per column) becomes the width asked for; row heights, the font and the grid
// lines scale with it, a grid line staying at least one printer pixel wide.
// Rows go down the page from `origin`, taken relative to the margin rectangle
// as memoOut() takes its rectangle. When the next row would pass the bottom of
// the margin rectangle, a page is added and the grid's title rows are printed
// again at the top of the margin rectangle before the rows that follow.
//
// Cells are filled with the grid's title colour or its own colour; their text
// is written two scaled pixels in from the cell's top-left corner when
// `showData` is set and the grid draws its cells' text itself
// (StringGrid::defaultDrawing()). A grid with its own cell drawing
// (StringGrid::OnDrawCell) has it called for every printed cell, with the
// page's canvas, while job.drawList holds the grid and that canvas.
//
//   int height = 0;
//   StringGridOut(job, grid, job.xInch(6.5), QPoint(0, 0), true, true, height);
//   // the next output goes `height` pixels below the top of the last page's block
#include "PrintJob.h"

#include <QPoint>

namespace zent {

// The height all rows of `grid` take when the grid is scaled to `newWidth`:
// each row's scaled height plus a scaled grid line of at least one pixel.
// 0 for a grid without columns or a width below 1.
int getgridHeight(const StringGrid& grid, int newWidth);

// Prints `grid` as described above. `returnedHeight` receives the height of
// the block printed on the last page (0 when nothing was printed: no current
// page, a finished job, a grid without columns or a width below 1). The
// canvas's font, brush and pen are as they were before when it returns.
void StringGridOut(PrintJob& job, StringGrid& grid, int scaledPixelWidth, const QPoint& origin, bool showGrid,
                   bool showData, int& returnedHeight);

} // namespace zent
