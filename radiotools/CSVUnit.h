#pragma once
// The repeater CSV import tool's unit. Its sort serves the repeater sheet of
// the main window as well as the tool itself.
#include <QString>
#include <QStringList>

#include <vector>

namespace zent { class StringGrid; }

namespace radiotools {

// Sorts the grid's rows 1 to the last by the text of `column` (0-based),
// letter case ignored; row 0 (the titles) stays. Rows whose cells are equal
// keep the order of their whole row texts. A column outside the grid sorts
// nothing.
void SortStringGrid(zent::StringGrid& grid, int column);

// The same on rows of texts (every row as long as the widest is not needed).
void SortRows(std::vector<QStringList>& rows, int column);

} // namespace radiotools
