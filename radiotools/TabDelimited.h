#pragma once
// Tab-delimited text files read into rows of cells, as the repeater tool's
// tab-delimited import and the logbook's country-code list take them.
//
// The split of a line: characters of code 1 to 32 (tab, blank, other control
// characters) before a cell are skipped; a cell that starts with a double
// quote runs to the closing double quote (two double quotes inside stand for
// one) and may hold blanks and tabs; any other cell runs up to the next
// character of code 32 or below. So blanks separate cells as well as tabs,
// and a run of separators makes no empty cell.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace radiotools {

QStringList SplitTabDelimitedLine(const QString& line);

// One row per line of the Windows-1252 file; nullopt when it is missing or
// cannot be read.
std::optional<std::vector<QStringList>> ProcessTabDelimitedFile(const QString& path);

} // namespace radiotools
