// The country table of the logbooks: one row per entity line of the country
// file, cut at its separators rather than at fixed columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "GridGeometry.h"   // GeodesicInverse lives with the other distance routines

namespace zent {

// Splits one entity line into trimmed cells at every character that is not a
// letter, digit, blank or one of "_/?.-()&,'" (in practice the ":" after each
// field). Text after the last separator is dropped; a run of blanks between
// two separators gives an empty cell. The row grows as needed, so a line with
// more than eight cells keeps them all.
std::vector<std::string> ParseCtyLine(std::string_view line);

class CountryTable {
public:
    // Columns of a row.
    enum Column { Name = 0, CQ, ITU, Continent, Lat, Lon, UtcOffset, Prefix };

    // Reads the country file: keeps every line whose first two characters
    // are not two blanks, and parses each kept line whose first three are
    // not three blanks into the row of the same index. False when the file
    // cannot be read (the table is then empty).
    bool load(const std::string& path, std::string* error = nullptr);
    void loadText(std::string_view text);

    const std::vector<std::string>& lines() const { return lines_; }   // the kept lines
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    // Cell text; empty for a cell the row does not have.
    std::string cell(std::size_t row, std::size_t column) const;
    // The first row whose entity name equals `name` exactly; -1 when none, or
    // when the name has two characters or fewer.
    int findEntity(std::string_view name) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace zent
