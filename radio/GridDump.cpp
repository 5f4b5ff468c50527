#include "GridDump.h"

#include <charconv>

namespace radio {

namespace {

// A count: digits only (blanks around allowed), within 1..max.
std::optional<int> count(const std::string& line, int max) {
    size_t b = line.find_first_not_of(' ');
    size_t e = line.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    const char* first = line.data() + b;
    const char* last = line.data() + e + 1;
    for (const char* p = first; p < last; ++p)
        if (*p < '0' || *p > '9') return std::nullopt;
    if (last - first > 9) return std::nullopt;
    int v = 0;
    std::from_chars(first, last, v);
    if (v < 1 || v > max) return std::nullopt;
    return v;
}

} // namespace

GridDumpRead ParseGridDump(const std::vector<std::string>& lines, std::optional<int> rows,
                           const GridDumpLimits& limits) {
    GridDumpRead r;
    if (lines.size() < 2) {
        r.error = "The file is too short to be a grid file.";
        return r;
    }
    const auto c = count(lines[0], limits.maxCols);
    if (!c) {
        r.error = "The column count in line 1 is not a number from 1 to " + std::to_string(limits.maxCols) + ".";
        return r;
    }
    const auto n = count(lines[1], limits.maxRows);
    if (!n) {
        r.error = "The row count in line 2 is not a number from 1 to " + std::to_string(limits.maxRows) + ".";
        return r;
    }
    const int R = rows ? *rows : *n;
    const size_t needed = 2 + size_t(*c) * size_t(R);
    if (lines.size() < needed) {
        r.error = "The file ends after " + std::to_string(lines.size()) + " lines; its counts promise " +
                  std::to_string(needed) + ".";
        return r;
    }
    GridDump g(*c, R);
    for (size_t i = 0; i < g.cells.size(); ++i) g.cells[i] = lines[2 + i];
    r.grid = std::move(g);
    return r;
}

std::vector<std::string> GridDumpLines(const GridDump& grid) {
    std::vector<std::string> out;
    out.reserve(2 + grid.cells.size());
    out.push_back(std::to_string(grid.cols));
    out.push_back(std::to_string(grid.rows));
    for (std::string cell : grid.cells) {
        for (char& ch : cell)
            if (ch == '\r' || ch == '\n') ch = ' ';
        out.push_back(std::move(cell));
    }
    return out;
}

} // namespace radio
