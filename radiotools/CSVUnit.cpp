#include "CSVUnit.h"

#include "StringGrid.h"

#include <algorithm>

namespace radiotools {

void SortRows(std::vector<QStringList>& rows, int column) {
    // Each row is keyed by its cell, "@" and the whole row's text, so equal
    // cells fall back on the rest of the row.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(rows[i].value(column) + QLatin1Char('@') + rows[i].join(QStringLiteral("\r\n")), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
}

void SortStringGrid(zent::StringGrid& grid, int column) {
    if (column < 0 || column >= grid.colCount() || grid.rowCount() < 3) return;
    std::vector<QStringList> rows;
    for (int r = 1; r < grid.rowCount(); ++r) rows.push_back(grid.rowTexts(r));
    SortRows(rows, column);
    for (int r = 1; r < grid.rowCount(); ++r) grid.setRowTexts(r, rows[size_t(r - 1)]);
}

} // namespace radiotools
