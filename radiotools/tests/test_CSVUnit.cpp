// The repeater sheet's sort: rows below the titles by one column, letter case
// ignored, ties settled by the rest of the row.
#include "CSVUnit.h"
#include "StringGrid.h"
#include "TestApp.h"

#include <gtest/gtest.h>

using namespace radiotools;

namespace {

// The application object must exist before any widget is built, so testApp() comes first. The grid
// is returned as a bare pointer, which each test hands to a unique_ptr. The column count is fixed
// at 3, so the rows passed in should have three texts.
zent::StringGrid* sheet(const std::vector<QStringList>& rows) {
    testApp();
    auto* g = new zent::StringGrid(QStringLiteral("StringGrid4"));
    g->setColCount(3);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) g->setRowTexts(r, rows[size_t(r)]);
    return g;
}

// Reads back the title row too, so comparing the result also proves that row 0 stayed in place.
std::vector<QStringList> rowsOf(const zent::StringGrid& g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g.rowCount(); ++r) out.push_back(g.rowTexts(r));
    return out;
}

} // namespace

TEST(SortStringGrid, SortsBelowTheTitlesIgnoringCase) {
    std::unique_ptr<zent::StringGrid> g(sheet({{"Mem.", "Name", "RX Freq"},
                                               {"1", "zulu", "146.94"},
                                               {"2", "Alpha", "147.00"},
                                               {"3", "bravo", "145.11"},
                                               {"4", "alpha", "145.00"}}));
    SortStringGrid(*g, 1);
    // The two "alpha" rows are equal in the column; their row texts decide ("2@..." before "4@...").
    EXPECT_EQ(rowsOf(*g), (std::vector<QStringList>{{"Mem.", "Name", "RX Freq"},
                                                    {"2", "Alpha", "147.00"},
                                                    {"4", "alpha", "145.00"},
                                                    {"3", "bravo", "145.11"},
                                                    {"1", "zulu", "146.94"}}));
    // Sorts the already sorted grid again, now by frequency. cells takes the column first, then
    // the row, so cells(2, 1) is the RX Freq of the first row under the titles.
    SortStringGrid(*g, 2);
    EXPECT_EQ(g->cells(2, 1), "145.00");
    EXPECT_EQ(g->cells(2, 4), "147.00");
    EXPECT_EQ(g->cells(0, 0), "Mem.");
}

TEST(SortStringGrid, ShorterCellsComeFirstAndEmptyCellsLead) {
    std::vector<QStringList> rows = {{"1", "ab"}, {"2", ""}, {"3", "abc"}, {"4", "AB"}};
    // SortRows has no title row to spare and orders all the rows it gets. "ab" and "AB" tie, so
    // the row texts put row 1 before row 4.
    SortRows(rows, 1);
    EXPECT_EQ(rows, (std::vector<QStringList>{{"2", ""}, {"1", "ab"}, {"4", "AB"}, {"3", "abc"}}));
}

TEST(SortStringGrid, AColumnOutsideTheGridChangesNothing) {
    // The rows start out of order ("b" before "a"), so an unwanted sort would show. Valid columns
    // are 0 to 2, which makes 3 and -1 the nearest values outside.
    const std::vector<QStringList> before = {{"t", "t", "t"}, {"b", "", ""}, {"a", "", ""}};
    std::unique_ptr<zent::StringGrid> g(sheet(before));
    SortStringGrid(*g, 3);
    SortStringGrid(*g, -1);
    EXPECT_EQ(rowsOf(*g), before);
}
