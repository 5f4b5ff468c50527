#pragma once
// The repeater CSV import tool's unit: the routines that also serve other
// windows (the repeater sheet's sort, the tab-delimited loader of the ADIF
// import), the line rules of the repeater lists, and turning a repeater row
// into a memory channel.
#include "MemoryChannel.h"
#include "TabDelimited.h"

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

// ---- list files -------------------------------------------------------------------

// The lines of a list file (Windows-1252 text), or why it is no list: missing
// or unreadable, larger than `maxBytes`, holding control characters (a binary
// file), or a line longer than `maxLineLength`.
struct ListFile {
    QStringList lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
inline constexpr int kMaxListLineLength = 4096;
ListFile ReadListFile(const QString& path, int maxLineLength = kMaxListLineLength,
                      qint64 maxBytes = 16 * 1024 * 1024);

// A CSV line cut into cells: a cell that begins with a double quote runs to
// its closing quote (a comma inside stays in the cell, two quotes stand for
// one); any other cell runs to the next comma; cells are trimmed.
QStringList SplitCsvLine(const QString& line);
// The inverse, for saving an edited list: cells holding a comma or a quote
// are quoted, quotes doubled.
QString JoinCsvLine(const QStringList& cells);

// Loads a tab-delimited text file into `grid`, line i into row i from column
// 0 (the grid gets one row per line and at least as many columns as it
// already has). On a file that is no list the grid is left as it was and the
// reason is returned; empty on success.
QString ProcessTabDelimitedFile(const QString& fileName, zent::StringGrid& grid);

// ---- repeater rows to memory channels --------------------------------------------

// Column numbers of the four repeater fields in the CSV grid; a number
// outside the grid's columns means "none".
struct RepeaterColumns {
    int rx = 15, tx = 15, tone = 15, name = 15;
};

// A repeater row as the memory channel `channel` (0-99) of bank 0: FM, the
// receive frequency, offset 5 MHz from 400 MHz up else 600 kHz, shift from the
// TX cell ("" simplex, "+", "-", anything else E-type), the tone as tone
// number, the name's first 7 characters. `error` says why a row cannot be a
// channel (frequency, unknown tone, a name the radio cannot take).
struct RepeaterChannel {
    TMemoryChannel channel;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
RepeaterChannel RepeaterToChannel(const QStringList& cells, const RepeaterColumns& cols, int channel);

} // namespace radiotools
