#pragma once
// What a log of the logbook is: the 27 fields of a contact in table order
// (readers address fields by position), the seven index tags, the grids'
// columns, and the rules for the names of log files.
#include <string>
#include <vector>

namespace zent::log1 {

// "NAME;T;LEN;DEC" lines for the table creator, in table order.
const std::vector<std::string>& LogFieldLines();
inline constexpr int kStationField = 3;  // STATION, the worked call

struct LogTag {
    const char* Name;
    const char* Key;
};
// In the order they are created; "DATE" is the working order.
const std::vector<LogTag>& LogTags();

// Sort box and band filter box items; the sort text is the tag name.
const std::vector<std::string>& SortItems();
const std::vector<std::string>& BandItems();

struct GridColumn {
    const char* Field;
    const char* Title;  // the field's name when null
};
const std::vector<GridColumn>& LogGridColumns();   // the LOG page's grid
const std::vector<GridColumn>& EditGridColumns();  // the Edit page's grid

// Names the load list refuses as logs, compared as written.
bool IsRefusedLogName(const std::string& fileName);
// Whether the load list shows a file: a name that starts with a letter and
// ends in ".dbf", without regard to letter case.
bool InLoadList(const std::string& fileName);
// The file name (no folder) up to its first ".": names the index file.
std::string LogBase(const std::string& fileName);
// The file name without its folder.
std::string FileNameOnly(const std::string& path);

// A name typed for a new log, made into a plain file name in the current
// folder: ".dbf" added when missing. Error is set (and Name empty) for a
// name with a folder part, "..", a wildcard or control character, one not
// starting with a letter, or one of the reference or placeholder tables.
struct NewLogName {
    std::string Name;
    std::string Error;
};
NewLogName CheckNewLogName(const std::string& typed);

}  // namespace zent::log1
