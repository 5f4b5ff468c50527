#pragma once
// Lists of memory-write lines: the .2k0 memory file and the spreadsheet's
// bank write. Every line is checked as a whole list before anything is sent,
// and a refused line is named by its number. Standard C++ only.
#include "MemoryChannel.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace radiotools {

// A line that cannot be written: its 1-based number in the list (or the
// sheet's channel) and why.
struct BadLine {
    int line;
    std::string reason;
};

// The checked commands of a list, in send order, or the lines that stop it.
struct CheckedWrite {
    std::vector<std::string> commands;
    std::vector<BadLine> bad;
    bool ok() const { return bad.empty(); }
};

// "line 7: Name: contains \";\"; line 9: ..." (at most `max` lines named, then "...").
std::string DescribeBadLines(const std::vector<BadLine>& bad, size_t max = 10);

// ---- .2k0 memory files ------------------------------------------------------------

inline constexpr std::string_view k2k0Header[] = {"COMMENT", "", "MEMORY DATA"};

// The lines of a .2k0 file holding the non-empty channels in channel order.
std::vector<std::string> Build2k0Lines(const std::map<int, TMemoryChannel>& channels);

// Whether the text lines look like a .2k0 memory file at all: a "MEMORY DATA"
// line, no control characters, no line longer than a memory line could be.
// Empty when they do, else the reason.
std::string Check2k0Shape(const std::vector<std::string>& lines);

// Every memory line after "MEMORY DATA" (blank lines skipped; each trimmed)
// as a checked MW command.
CheckedWrite Check2k0Write(const std::vector<std::string>& lines, zent::FreqRange range = zent::kTs2000CatRange);

// One line of the list written alone: the checked MW command or the refusal.
MwCommand MemoryLineCommand(std::string_view line, zent::FreqRange range = zent::kTs2000CatRange);

// "Channel: 22   Bank No. 0" for a line beginning 0022; empty for a line that
// is too short to be a memory line.
std::string MemoryLineInfo(std::string_view line);

// ---- the spreadsheet's bank write ---------------------------------------------------

// Rows of the sheet (16 cells each, cell 0 = side digit). Empty rows are left
// out; every other row must pass the check, its bank digit replaced by `bank`.
// With `protectLastTen` on bank 2, channels 90-99 are never written. Commands
// run from the highest channel down; a bad row is named by its sheet row.
CheckedWrite BankWrite(const std::vector<TMemoryChannel>& rows, int bank, bool protectLastTen,
                       zent::FreqRange range = zent::kTs2000CatRange);

// Whether the row holds nothing to write (every cell blank).
bool IsBlankRow(const TMemoryChannel& row);

} // namespace radiotools
