#pragma once
// The grid-dump text that saves a string grid (the external memories, the
// repeater sheets): line 1 the column count C, line 2 the row count R, then
// C x R lines of cell text column by column (all rows of column 0 from the
// title row on, then column 1 ...), one cell per line, an empty cell an
// empty line. No Qt: lines in, lines out; the file side (code page, CR LF,
// atomic replace) is the station's text-file helpers' job.
//
// Such files are passed between operators, so a reader trusts nothing: the
// counts must be plain numbers within the limits and the file must hold every
// cell they promise, else the whole file is refused with a reason and the
// grid on screen stays as it was.
#include <optional>
#include <string>
#include <vector>

namespace radio {

struct GridDumpLimits {
    int maxCols = 64;
    int maxRows = 10000;
};

struct GridDump {
    int cols = 0;
    int rows = 0;
    std::vector<std::string> cells;  // column by column: cells[col * rows + row]

    GridDump() = default;
    GridDump(int c, int r) : cols(c), rows(r), cells(size_t(c) * size_t(r)) {}
    const std::string& cell(int col, int row) const { return cells[size_t(col) * size_t(rows) + size_t(row)]; }
    std::string& cell(int col, int row) { return cells[size_t(col) * size_t(rows) + size_t(row)]; }
};

struct GridDumpRead {
    std::optional<GridDump> grid;
    std::string error;  // why the file was refused
};

// Reads a dump. With `rows` given, line 2 must still be a count but the grid
// gets that many rows whatever it says (the external memories always have 151).
GridDumpRead ParseGridDump(const std::vector<std::string>& lines, std::optional<int> rows = std::nullopt,
                           const GridDumpLimits& limits = {});

// The lines of a dump. Line breaks inside a cell become blanks, so the file
// always reads back cell for cell.
std::vector<std::string> GridDumpLines(const GridDump& grid);

} // namespace radio
