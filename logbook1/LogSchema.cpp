/*
 * Fixes the layout of a log and decides which file names may be one. The tables are function
 * statics built on first use and handed out by reference, and LogTable creates files and index
 * tags from them. Columns and sort items refer to fields and tags by name, so a renamed field must
 * be changed in each list that uses it. The name rules build on the small ASCII helpers at the top
 * and touch no file.
 */
#include "LogSchema.h"

#include <algorithm>

namespace zent::log1 {

namespace {
// Changes A to Z only, whatever the locale, and leaves bytes above 127 as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EndsWithDbf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    return ext == ".dbf";
}
}  // namespace

// Order matters as much as the names: kStationField is 3 because STATION is the fourth line,
// counted from 0. A field put in before it would make StationsWorked read another column.
const std::vector<std::string>& LogFieldLines() {
    static const std::vector<std::string> lines{
        "DATE;D;8;0",    "TIME;C;6;0",      "NUMBER;N;20;4",  "STATION;C;15;0", "BAND;N;20;4",   "QTH;C;20;0",
        "RST;C;5;0",     "NRSENT;N;20;4",   "NRRCVD;N;20;4",  "SPARE1;C;20;0",  "MODE;C;6;0",    "PREFIX;C;5;0",
        "STATE;C;3;0",   "CQZONE;C;3;0",    "ITUZONE;C;3;0",  "TENTEN;N;20;4",  "QSLS;C;2;0",    "QSLR;C;2;0",
        "CITY;C;30;0",   "REMARK;C;100;0",  "FREQ;C;10;0",     "COUNTY;C;20;0",  "CONTEST;C;15;0", "OPERATR;C;8;0",
        "IOTA;C;8;0",    "TXPWR;C;4;0",     "GRIDSQR;C;6;0"};
    return lines;
}

// DTOS writes a date as year, month, day, so with TIME added the text order is the order in time.
// LogTable::HasLogTags compares names and keys with those in the index file; after a change here,
// existing index files count as incomplete.
const std::vector<LogTag>& LogTags() {
    static const std::vector<LogTag> tags{{"DATE", "DTOS(DATE)+TIME"}, {"TIME", "(TIME)"}, {"STATION", "STATION"},
                                          {"STATE", "STATE"},          {"NUMBER", "NUMBER"}, {"QTH", "QTH"},
                                          {"BAND", "BAND"}};
    return tags;
}

// Each item must also be a tag name in LogTags. The TIME tag is not offered, but DATE already
// orders by time within a day.
const std::vector<std::string>& SortItems() {
    static const std::vector<std::string> items{"DATE", "BAND", "NUMBER", "STATION", "STATE", "QTH"};
    return items;
}

// Bands 2 and 6 have no mark column in the reference tables, whose columns run from M160 to M10.
const std::vector<std::string>& BandItems() {
    static const std::vector<std::string> items{"NONE", "2",  "6",  "10", "12", "15",
                                                "17",   "20", "30", "40", "80", "160"};
    return items;
}

// Shows 23 of the 27 fields; NUMBER, RST, COUNTY and CONTEST are left out.
const std::vector<GridColumn>& LogGridColumns() {
    static const std::vector<GridColumn> columns{
        {"DATE", nullptr},   {"TIME", nullptr},    {"STATION", nullptr}, {"SPARE1", "NAME"},  {"QTH", nullptr},
        {"BAND", nullptr},   {"MODE", nullptr},    {"NRSENT", "SENT"},   {"NRRCVD", "RCVD"},  {"STATE", nullptr},
        {"CITY", nullptr},   {"TENTEN", nullptr},  {"REMARK", nullptr},  {"CQZONE", nullptr}, {"ITUZONE", nullptr},
        {"QSLS", nullptr},   {"QSLR", nullptr},    {"FREQ", nullptr},    {"GRIDSQR", nullptr}, {"IOTA", nullptr},
        {"PREFIX", nullptr}, {"OPERATR", "OPERATOR"}, {"TXPWR", nullptr}};
    return columns;
}

// Shows 26 fields, all but COUNTY. NRSENT and NRRCVD keep their field names here, while the other
// grid titles them SENT and RCVD.
const std::vector<GridColumn>& EditGridColumns() {
    static const std::vector<GridColumn> columns{
        {"DATE", nullptr},    {"TIME", nullptr},   {"STATION", nullptr}, {"BAND", nullptr},   {"MODE", nullptr},
        {"SPARE1", "NAME"},   {"QTH", nullptr},    {"CITY", nullptr},    {"STATE", nullptr},  {"RST", nullptr},
        {"NRSENT", nullptr},  {"NRRCVD", nullptr}, {"QSLS", nullptr},    {"QSLR", nullptr},   {"PREFIX", nullptr},
        {"CQZONE", nullptr},  {"ITUZONE", nullptr}, {"FREQ", nullptr},   {"TENTEN", nullptr}, {"REMARK", nullptr},
        {"NUMBER", nullptr},  {"CONTEST", nullptr}, {"GRIDSQR", nullptr}, {"IOTA", nullptr},  {"OPERATR", "OPERATOR"},
        {"TXPWR", nullptr}};
    return columns;
}

bool IsRefusedLogName(const std::string& fileName) {
    return fileName == "dummy.dbf" || fileName == "STATES.DBF" || fileName == "DXCC.DBF";
}

bool InLoadList(const std::string& fileName) {
    return !fileName.empty() && IsLetter(fileName.front()) && fileName.size() > 4 && EndsWithDbf(fileName);
}

// Only "/" parts folders; a backslash stays in the name.
std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder is taken off first, or the dot in "./field.dbf" would end the base at once.
// "logs/field.day.dbf" gives "field", and a name without a dot is returned whole.
std::string LogBase(const std::string& fileName) {
    const std::string name = FileNameOnly(fileName);
    return name.substr(0, name.find('.'));
}

// Outer blanks are dropped, then the checks run in order and the first that fails gives the
// message.
NewLogName CheckNewLogName(const std::string& typed) {
    std::string name = typed;
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const auto refuse = [](const char* why) { return NewLogName{{}, why}; };
    if (name.empty()) return refuse("Type a name for the new log.");
    // Read as unsigned, since a signed char would make accented letters negative and refuse them
    // as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '*' || c == '?' || c == ':')
            return refuse("A log name is a plain file name: no folder, wildcard or control characters.");
    }
    if (name.find("..") != std::string::npos) return refuse("A log name is a plain file name: no \"..\".");
    if (!IsLetter(name.front())) return refuse("Must not start with a numeral");
    if (!EndsWithDbf(name)) name += ".dbf";
    // Compared after the extension is added, so a typed "dxcc" is refused like "DXCC.DBF". Only
    // this copy is lowered; the name returned keeps its letter case.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    if (lower == "dummy.dbf" || lower == "states.dbf" || lower == "dxcc.dbf") return refuse("Cannot use this file.");
    return {name, {}};
}

}  // namespace zent::log1
