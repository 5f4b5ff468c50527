/*
 * Builds an indexed table from the licence files EN, HD and AM of a folder and answers call
 * look-ups from it. The build runs in timed steps: HD rows fill a list in memory, AM rows complete
 * it, and EN rows, joined to it by number, become table records; the CALL index and the renaming
 * to the final names come last. A stamp of the source files tells State whether the finished index
 * belongs to them. Lookup goes through State, which keeps the table open, and GetCallInfo packs
 * the record found into the text form that SliceCallbookRecord cuts up.
 */
#include "LicenceCallbook.h"

#include "LogTable.h"
#include "zd6_cdx.h"
#include "zd6_dbsy.h"
#include "zd6_tool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace zent::log1 {

using namespace zent::dbf;
namespace fs = std::filesystem;

namespace {

// The first three names are the set that look-ups open. A build writes the three CBNEW names and
// renames them at the end, so an unfinished build does not touch the set in use.
constexpr const char* kTable = "CALLBOOK.DBF";
constexpr const char* kIndex = "CALLBOOK.CDX";
constexpr const char* kStamp = "CALLBOOK.VER";
constexpr const char* kNewTable = "CBNEW.DBF";
constexpr const char* kNewIndex = "CBNEW.CDX";
constexpr const char* kNewStamp = "CBNEW.VER";

// The table's fields, in order, with their widths.
struct Column {
    const char* Name;
    int Width;
};
// The order is shared with the Col positions, which address the fields by number; a column added
// or moved here must be changed there and in Lookup's list of targets.
constexpr Column kColumns[] = {{"CALL", 10},    {"NAME", 60},    {"STREET", 60},  {"CITY", 20},   {"STATE", 2},
                               {"ZIP", 10},     {"CLASS", 1},    {"STATUS", 1},   {"GRANTED", 10}, {"EXPIRES", 10},
                               {"PREVCALL", 10}, {"LAT", 11},    {"LON", 11}};
// Counts from 1, as the table's field numbers do.
enum Col { cCall = 1, cName, cStreet, cCity, cState, cZip, cClass, cStatus, cGranted, cExpires, cPrev, cLat, cLon };

// Columns each record type must have (1-based positions used below).
constexpr size_t kEnColumns = 20, kHdColumns = 10, kAmColumns = 16;

// The steady clock does not jump when the system time is set, so a step's deadline holds.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return std::string(s.substr(a, b - a));
}

// Text of a field with every control character made a blank: control codes
// separate the fields of a record text.
std::string Printable(std::string_view s) {
    std::string t = Trim(s);
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return t;
}

// Takes leading blanks and then digits alone. Empty text or any other character, a trailing blank
// included, gives 0, which callers read as "no number".
uint32_t Number(std::string_view s) {
    uint32_t v = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9' || v > 429496729u) return 0;
        v = v * 10 + static_cast<uint32_t>(s[i] - '0');
    }
    return v;
}

std::string ClassName(const std::string& c) {
    static const std::pair<const char*, const char*> names[] = {{"A", "Advanced"},   {"E", "Amateur Extra"},
                                                                {"G", "General"},    {"N", "Novice"},
                                                                {"P", "Technician Plus"}, {"T", "Technician"}};
    for (auto [code, name] : names)
        if (c == code) return name;
    return {};
}

std::string StatusWords(const std::string& s) {
    static const std::pair<const char*, const char*> words[] = {
        {"A", "licence active"},       {"E", "licence expired"},         {"C", "licence cancelled"},
        {"T", "licence terminated"},   {"L", "pending legal status"},    {"P", "parent station cancelled"},
        {"X", "termination pending"}};
    for (auto [code, text] : words)
        if (s == code) return text;
    return {};
}

// "mm/dd/yyyy" as yyyymmdd for ordering; 0 when it is no such date.
uint32_t DateOrder(const std::string& d) {
    if (d.size() != 10 || d[2] != '/' || d[5] != '/') return 0;
    // The year weighs most, then the month, then the day: "03/15/2021" gives 2021 * 10000 + 3 *
    // 100 + 15 = 20210315.
    return Number(d.substr(6, 4)) * 10000 + Number(d.substr(0, 2)) * 100 + Number(d.substr(3, 2));
}

// What identifies the files an index was built from.
std::string StampOf(const LicenceFiles& f) {
    std::ostringstream out;
    // With the version in the stamp, raising it makes every index built before count as not made
    // for the files.
    out << "version " << kLicenceCallbookVersion << "\n";
    for (const std::string* p : {&f.En, &f.Hd, &f.Am, &f.Zcta}) {
        std::error_code ec;
        if (p->empty()) {
            // A missing file still gets a line, so a gazetteer added later changes the stamp and
            // calls for a new build.
            out << "-\n";
            continue;
        }
        const auto size = fs::file_size(*p, ec);
        const auto time = fs::last_write_time(*p, ec).time_since_epoch().count();
        // Only the file name goes in, not the folder, so the stamp still holds when the same
        // folder is reached by another path.
        out << fs::path(*p).filename().string() << " " << size << " " << time << "\n";
    }
    return out.str();
}

std::string ReadSmall(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string s;
    // Reads up to a zero byte, which a stamp does not contain, and so takes in all its lines. A
    // missing file gives an empty text, which equals no stamp.
    std::getline(in, s, '\0');
    return s;
}

// The first record line of a licence file: its type and column count hold.
bool LayoutHolds(const std::string& path, const char* type, size_t columns) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) return true;  // an empty file has nothing wrong in it
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto f = SplitFields(line, '|');
    // More columns than needed are accepted; fewer, or another record type, are not.
    return f.size() >= columns && f[0] == type;
}

std::string Join(const std::string& folder, const char* name) { return (fs::path(folder) / name).string(); }

}  // namespace

// The pieces are views into `line` and end with its storage. Empty pieces are kept, so positions
// stay fixed: "a||b" gives three. Even an empty line gives one piece, so callers may read the
// first without a check.
std::vector<std::string_view> SplitFields(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t at = line.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

LicenceFiles FindLicenceFiles(const std::string& folder) {
    LicenceFiles f;
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    f.En = FindAnyCase(dir, "EN.dat");
    f.Hd = FindAnyCase(dir, "HD.dat");
    f.Am = FindAnyCase(dir, "AM.dat");
    // The newest gazetteer year sorts last.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        const std::string u = UpperStr(n);
        if (u.find("GAZ_ZCTA_NATIONAL") != std::string::npos && u.size() > 4 && u.substr(u.size() - 4) == ".TXT" &&
            (f.Zcta.empty() || n > fs::path(f.Zcta).filename().string()))
            f.Zcta = dir + n;
    }
    return f;
}

// Turns the sign round in the text itself, so no digit is lost to rounding: "-97.5" becomes
// "97.5", "+12.3" becomes "-12.3", and an empty text stays empty.
std::string WestPositive(std::string_view eastPositive) {
    std::string t = Trim(eastPositive);
    if (t.empty()) return t;
    if (t[0] == '-') return t.substr(1);
    if (t[0] == '+') t.erase(0, 1);
    return "-" + t;
}

// Lays the record out as code 1, then each field followed by its own code: the name ends with 2,
// the street with 3, and so on up to 18. The order of `fields` is therefore the format that
// SliceCallbookRecord reads, and the empty entries hold their places so that later codes do not
// shift.
std::string LicenceRecordText(const LicenceRecord& r) {
    std::string cls = ClassName(r.Class);
    std::string status = StatusWords(r.Status);
    // The slicer shows class and status as one text, so the separator is part of the status. It
    // starts with a comma because Printable would trim a leading blank.
    if (!cls.empty() && !status.empty()) status = ", " + status;
    std::vector<std::string> fields = {r.Name, r.Street,  r.Call, r.Zip,         r.State, r.City, r.Class, r.Status,
                                       r.Granted, r.Lon,  r.Lat,  r.Expires,     "",      r.PreviousCall, "", cls,
                                       status};
    for (std::string& f : fields) f = Printable(f);
    // 17 control codes and the zero leave 283 characters; the long texts
    // give way first.
    auto total = [&] {
        size_t n = 1 + fields.size();
        for (auto& f : fields) n += f.size();
        return n;
    };
    // Name, street and city, in this order. With a total of 310 the name loses 10 characters; if
    // it is shorter than the excess it becomes empty and the street gives up the rest.
    for (int k : {0, 1, 5}) {
        if (total() <= kCallbookRecordSize - 1) break;
        const size_t over = total() - (kCallbookRecordSize - 1);
        fields[k].resize(fields[k].size() > over ? fields[k].size() - over : 0);
    }
    std::string text(1, '\x01');
    for (size_t k = 0; k < fields.size(); ++k) text += fields[k] + static_cast<char>(k + 2);
    // A last cut for when the other fields alone are too long; 300 characters leave room for the
    // closing zero in the 301-byte buffer.
    if (text.size() > kCallbookRecordSize - 1) text.resize(kCallbookRecordSize - 1);
    return text;
}

// ---- the index build ----

struct LicenceIndexBuild::Licence {
    // The key that joins the rows of the three files. HeaderRow stores no licence with key 0.
    uint32_t Usi = 0;
    char Status = ' ';
    char Class = ' ';
    // Ten characters padded with blanks and without a closing zero: write them with Put and read
    // them with Get.
    char Granted[10] = {};
    char Expires[10] = {};
    char Previous[10] = {};
};

namespace {
// Blanks go in first so that a shorter text is padded; a longer one is cut after ten characters.
void Put(char (&to)[10], std::string_view from) {
    const std::string t = Printable(from);
    std::fill(std::begin(to), std::end(to), ' ');
    std::copy_n(t.begin(), std::min<size_t>(t.size(), 10), to);
}
std::string Get(const char (&from)[10]) { return Trim(std::string_view(from, 10)); }
}  // namespace

LicenceIndexBuild::LicenceIndexBuild(std::string folder) : Dir(std::move(folder)) {}

LicenceIndexBuild::~LicenceIndexBuild() {
    // A build dropped halfway removes its own files. After Done there is nothing left to remove:
    // they were either renamed or cleaned up by Fail.
    if (At != Phase::Done) Cleanup();
}

void LicenceIndexBuild::Fail(const std::string& why) {
    // An empty text would read as success, so a failure without a reason gets a general one.
    Failure = why.empty() ? std::string("The licence files could not be indexed.") : why;
    Cleanup();
    At = Phase::Done;
}

void LicenceIndexBuild::Cleanup() {
    // Table and input are closed before the files are removed, since some systems refuse to delete
    // an open file. Only the CBNEW names go, and errors in removing them are ignored.
    Table.reset();
    In.close();
    std::error_code ec;
    for (const char* n : {kNewTable, kNewIndex, kNewStamp}) fs::remove(Join(Dir, n), ec);
}

int LicenceIndexBuild::Percent() const {
    // With 1000 bytes in all, 400 in finished files and 100 read of the present one, the line
    // below gives 90 * 500 / 1000 = 45.
    if (At == Phase::Done) return 100;
    // The index itself takes about a tenth of the time.
    return static_cast<int>(std::min<int64_t>(90, 90 * (FileBase + BytesDone) / BytesTotal));
}

// Checks the folder, loads the ZIP-code centres, creates the empty table and opens the first
// source. Every false return has gone through Fail, so the phase is Done by then.
bool LicenceIndexBuild::Begin() {
    std::error_code ec;
    if (!fs::is_directory(Dir, ec)) {
        Fail("The folder " + Dir + " does not exist.");
        return false;
    }
    Files = FindLicenceFiles(Dir);
    if (!Files.Complete()) {
        Fail("The folder " + Dir + " does not hold EN.dat, HD.dat and AM.dat.");
        return false;
    }
    // Starts at 1 so that Percent does not divide by zero when the three files are empty.
    BytesTotal = 1;
    for (const std::string* p : {&Files.En, &Files.Hd, &Files.Am})
        BytesTotal += static_cast<int64_t>(fs::file_size(*p, ec));
    // The ZIP-code centres are few (some 33,000): read at once.
    if (!Files.Zcta.empty()) {
        std::ifstream z(Files.Zcta, std::ios::binary);
        std::string line;
        // Columns are found by their heading, so their order may differ; -1 marks one not found,
        // and then no centres are loaded at all.
        int geo = -1, lat = -1, lon = -1;
        char sep = '\t';
        if (std::getline(z, line)) {
            if (line.find('|') != std::string::npos) sep = '|';
            const auto head = SplitFields(line, sep);
            for (size_t i = 0; i < head.size(); ++i) {
                const std::string h = Trim(head[i]);
                if (h == "GEOID") geo = static_cast<int>(i);
                if (h == "INTPTLAT") lat = static_cast<int>(i);
                if (h == "INTPTLONG") lon = static_cast<int>(i);
            }
        }
        if (geo >= 0 && lat >= 0 && lon >= 0) {
            // The rightmost column used: a line must reach beyond it before its fields can be
            // read.
            const size_t need = static_cast<size_t>(std::max({geo, lat, lon}));
            while (std::getline(z, line)) {
                const auto f = SplitFields(line, sep);
                if (f.size() <= need) continue;
                const std::string g = Trim(f[static_cast<size_t>(geo)]);
                if (g.size() != 5 || !Number(g)) continue;
                Zips.push_back({Number(g), {Trim(f[static_cast<size_t>(lat)]), WestPositive(f[static_cast<size_t>(lon)])}});
            }
            // EntityRow finds the centres by binary search, which needs them in order.
            std::sort(Zips.begin(), Zips.end());
        }
    }
    try {
        // Clears what a broken-off build may have left under these names.
        for (const char* n : {kNewTable, kNewIndex, kNewStamp}) fs::remove(Join(Dir, n), ec);
        {
            // The inner block ends the builder's life before the table is opened again for
            // appending.
            ZDO_DB4Build b(Join(Dir, kNewTable));
            for (const Column& c : kColumns) b.AddField(c.Name, "C", c.Width, 0);
            b.BuildTable();
        }
        Table = std::make_unique<ZDO_dBaseFld>(Join(Dir, kNewTable), "", true, false);
    } catch (const std::exception& e) {
        Fail(std::string("The index cannot be written in ") + Dir + ": " + e.what());
        return false;
    }
    // The HD rows come first because the other two files look up the licences they create.
    In.open(Files.Hd, std::ios::binary);
    At = Phase::Headers;
    return true;
}

// Reads records of `type` until the deadline; false at the end of the file.
// A line that does not begin with the record type continues the record
// before it (a line break inside a field).
bool LicenceIndexBuild::ReadSome(std::ifstream& in, const char* type, int64_t deadlineNs,
                                 void (LicenceIndexBuild::*row)(const std::vector<std::string_view>&)) {
    // The separator belongs to the test, so a continued line that merely starts with the same two
    // letters is not taken for a new record.
    const std::string prefix = std::string(type) + "|";
    std::string line;
    int n = 0;
    while (true) {
        // The clock is read on every 1024th turn only, to keep its cost down. Each call thus
        // handles up to 1023 lines even when its time is already over, so the work moves on.
        if ((++n & 1023) == 0 && NowNs() > deadlineNs) {
            BytesDone = static_cast<int64_t>(in.tellg());
            return true;
        }
        const bool more = static_cast<bool>(std::getline(in, line));
        if (more && !line.empty() && line.back() == '\r') line.pop_back();
        if (more && !Pending.empty() && line.compare(0, prefix.size(), prefix) != 0) {
            Pending += ' ';
            Pending += line;
            continue;
        }
        // A record is handed over only when the next one begins or the file ends, because until
        // then more of it may follow. Pending is a member, so a record cut off by the deadline is
        // carried into the next step.
        if (!Pending.empty()) {
            const auto f = SplitFields(Pending, '|');
            // The file's first line enters Pending unchecked, hence the test of the type here. The
            // fields are views into Pending and hold only until it is replaced below.
            if (f[0] == type) (this->*row)(f);
        }
        // At the end of the file Pending becomes empty, so nothing runs over into the next file.
        Pending = more ? line : std::string();
        if (!more) return false;
    }
}

void LicenceIndexBuild::HeaderRow(const std::vector<std::string_view>& f) {
    if (f.size() < kHdColumns) return;
    Licence l;
    l.Usi = Number(f[1]);
    // Without a usable key no AM or EN row could find this licence.
    if (!l.Usi) return;
    const std::string status = Trim(f[5]);
    l.Status = status.empty() ? ' ' : status[0];
    Put(l.Granted, f[7]);
    Put(l.Expires, f[8]);
    std::fill(std::begin(l.Previous), std::end(l.Previous), ' ');
    Licences.push_back(l);
}

LicenceIndexBuild::Licence* LicenceIndexBuild::Find(uint32_t usi) {
    // Sorted once, at the first search. No licence may be added after that: it would stand out of
    // order, and growth of the list would make the returned pointers invalid.
    if (!Sorted) {
        std::sort(Licences.begin(), Licences.end(), [](const Licence& a, const Licence& b) { return a.Usi < b.Usi; });
        Sorted = true;
    }
    auto it = std::lower_bound(Licences.begin(), Licences.end(), usi,
                               [](const Licence& l, uint32_t u) { return l.Usi < u; });
    return it != Licences.end() && it->Usi == usi ? &*it : nullptr;
}

void LicenceIndexBuild::AmateurRow(const std::vector<std::string_view>& f) {
    if (f.size() < kAmColumns) return;
    Licence* l = Find(Number(f[1]));
    // An amateur row without a header row has nothing to complete and is passed over.
    if (!l) return;
    const std::string cls = Trim(f[5]);
    l->Class = cls.empty() ? ' ' : cls[0];
    Put(l->Previous, f[15]);
}

void LicenceIndexBuild::EntityRow(const std::vector<std::string_view>& f) {
    if (f.size() < kEnColumns) return;
    const std::string call = UpperStr(Printable(f[4]));
    if (call.empty()) return;
    ZDO_dBaseFld& t = *Table;
    // Needed because the licence and coordinate fields below are not written for every row; they
    // stay blank when no match is found.
    t.BlankRecord();
    t.PutTextByNumber(cCall, call);
    // A person's name from its parts; a club or other entity by its name.
    std::string name = Printable(f[7]);
    const std::string first = Printable(f[8]), mi = Printable(f[9]), last = Printable(f[10]), suffix = Printable(f[11]);
    // With a last name the parts replace the entity name, and empty parts add no extra blank:
    // "ANNA", "", "BERG", "JR" gives "ANNA BERG JR".
    if (!last.empty()) {
        name = first;
        for (const std::string* p : {&mi, &last, &suffix})
            if (!p->empty()) name += (name.empty() ? "" : " ") + *p;
    }
    t.PutTextByNumber(cName, name);
    std::string street = Printable(f[15]);
    // The box number stands in only when there is no street.
    if (street.empty() && !Trim(f[19]).empty()) street = "PO BOX " + Printable(f[19]);
    t.PutTextByNumber(cStreet, street);
    t.PutTextByNumber(cCity, Printable(f[16]));
    t.PutTextByNumber(cState, Printable(f[17]));
    const std::string zip = Printable(f[18]);
    // Nine digits get a hyphen, "123456789" becoming "12345-6789"; any other form is stored as it
    // came.
    t.PutTextByNumber(cZip, zip.size() == 9 && Number(zip) ? zip.substr(0, 5) + "-" + zip.substr(5) : zip);
    if (const Licence* l = Find(Number(f[1]))) {
        t.PutTextByNumber(cClass, std::string(1, l->Class));
        t.PutTextByNumber(cStatus, std::string(1, l->Status));
        t.PutTextByNumber(cGranted, Get(l->Granted));
        t.PutTextByNumber(cExpires, Get(l->Expires));
        t.PutTextByNumber(cPrev, Get(l->Previous));
    }
    if (zip.size() >= 5 && !Zips.empty()) {
        // The first five digits are enough for the centre. A result of 0 means they were no
        // number, and the record keeps blank coordinates.
        const uint32_t z = Number(zip.substr(0, 5));
        auto it = std::lower_bound(Zips.begin(), Zips.end(), z,
                                   [](const auto& e, uint32_t v) { return e.first < v; });
        if (z && it != Zips.end() && it->first == z) {
            t.PutTextByNumber(cLat, it->second.first);
            t.PutTextByNumber(cLon, it->second.second);
        }
    }
    t.AppendRecord();
}

void LicenceIndexBuild::Finish() {
    {
        // The block closes the index file before the table is closed and both are renamed.
        ZDobjCDXFile cdx(Table.get(), Join(Dir, kNewIndex), true, false, true, true);
        cdx.AddTag("CALL", "CALL", "", true, false);
    }
    Table.reset();
    {
        std::ofstream s(Join(Dir, kNewStamp), std::ios::binary | std::ios::trunc);
        s << StampOf(Files);
        // A full disk may show only at the flush; the exception makes Step end the build as
        // failed.
        if (!s.flush()) throw std::runtime_error("the stamp cannot be written");
    }
    // The stamp goes last: until it names the files, the index is not taken
    // for theirs.
    std::error_code ec;
    // With the old stamp gone, a break between the renames leaves a folder that State reports as
    // not indexed, and a new table is not read through an old index.
    fs::remove(Join(Dir, kStamp), ec);
    fs::rename(Join(Dir, kNewTable), Join(Dir, kTable));
    fs::rename(Join(Dir, kNewIndex), Join(Dir, kIndex));
    fs::rename(Join(Dir, kNewStamp), Join(Dir, kStamp));
}

// Does one phase or a timed part of it and returns true while more remains. A false return means
// finished or failed, which the failure text tells apart.
bool LicenceIndexBuild::Step(int budgetMs) {
    const int64_t deadline = NowNs() + int64_t(budgetMs) * 1000000;
    try {
        switch (At) {
        case Phase::Start:
            return Begin();
        case Phase::Headers:
            if (ReadSome(In, "HD", deadline, &LicenceIndexBuild::HeaderRow)) return true;
            // The finished file moves from BytesDone into FileBase; without the reset below,
            // Percent would count it twice.
            FileBase += static_cast<int64_t>(fs::file_size(Files.Hd));
            BytesDone = 0;
            In.close();
            In.clear();
            In.open(Files.Am, std::ios::binary);
            At = Phase::Amateurs;
            return true;
        case Phase::Amateurs:
            if (ReadSome(In, "AM", deadline, &LicenceIndexBuild::AmateurRow)) return true;
            FileBase += static_cast<int64_t>(fs::file_size(Files.Am));
            BytesDone = 0;
            In.close();
            In.clear();
            In.open(Files.En, std::ios::binary);
            At = Phase::Entities;
            return true;
        case Phase::Entities:
            if (ReadSome(In, "EN", deadline, &LicenceIndexBuild::EntityRow)) return true;
            FileBase += static_cast<int64_t>(fs::file_size(Files.En));
            BytesDone = 0;
            In.close();
            Licences = {};
            At = Phase::Index;
            return true;
        case Phase::Index:
            // Runs to its end in one call, whatever the time budget.
            Finish();
            At = Phase::Done;
            return false;
        case Phase::Done:
            return false;
        }
    } catch (const std::exception& e) {
        // An exception from any phase ends here, so the new files are removed and the caller sees
        // a failure text instead of the exception.
        Fail(std::string("The index cannot be written in ") + Dir + ": " + e.what());
    }
    return false;
}

// ---- lookups ----

// A build for the callbook that asked for it, which learns when it failed.
class LicenceBuildJob : public CallbookIndexJob {
public:
    // Keeps a reference to the callbook, which must outlive the job. The stamp is the one of the
    // files as they were when the job was made.
    LicenceBuildJob(LicenceCallbook& owner, std::string folder, std::string stamp)
        : Owner(owner), Build(folder), Stamp(std::move(stamp)) {}
    bool Step() override {
        if (Build.Step()) return true;
        if (Build.Failed()) {
            // Folder and stamp together mark the failed attempt. State then reports a failed index
            // for just these files; once one of them changes, the stamp differs and the folder
            // counts as not indexed again.
            Owner.FailedFolder = Build.Folder();
            Owner.FailedStamp = Stamp;
        }
        return false;
    }
    int Percent() const override { return Build.Percent(); }
    std::string FailureText() const override { return Build.FailureText(); }
    LicenceCallbook& Owner;
    LicenceIndexBuild Build;
    std::string Stamp;
};

LicenceCallbook::LicenceCallbook() = default;
LicenceCallbook::~LicenceCallbook() = default;

// Tests in order: folder, files, layout, stamp, then the index itself. A return of 0 promises that
// Open holds the table with its CALL tag, and Lookup relies on that.
int16_t LicenceCallbook::State(const std::string& folder, bool& mismatch) {
    mismatch = false;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return kLicenceNoFolder;
    const LicenceFiles f = FindLicenceFiles(folder);
    if (!f.Complete()) return kLicenceNoFiles;
    if (!LayoutHolds(f.En, "EN", kEnColumns) || !LayoutHolds(f.Hd, "HD", kHdColumns) ||
        !LayoutHolds(f.Am, "AM", kAmColumns)) {
        mismatch = true;
        return kLicenceLayout;
    }
    const std::string stamp = StampOf(f);
    if (ReadSmall(Join(folder, kStamp)) != stamp)
        return folder == FailedFolder && stamp == FailedStamp ? kLicenceIndexFailed : kLicenceNotIndexed;
    // The open table is reused from one look-up to the next and dropped when the folder or its
    // source files are no longer the same.
    if (Open && (OpenFolder != folder || OpenStamp != stamp)) Open.reset();
    if (!Open) {
        try {
            Open = std::make_unique<ZDO_dBHandler>(Join(folder, kTable), "", false, true);
            Open->OpenIndexList(Join(folder, kIndex), "CALL");
            // A missing tag is thrown so that it takes the same way out as a file that cannot be
            // opened.
            if (!Open->ActiveTag) throw EZedirizError("no CALL tag");
        } catch (const std::exception&) {
            Open.reset();
            return kLicenceIndexUnreadable;
        }
        OpenFolder = folder;
        OpenStamp = stamp;
    }
    return 0;
}

void LicenceCallbook::CheckDatabaseFormat(int16_t& errorCode, uint16_t& mismatch, const std::string& drive) {
    bool other = false;
    const int16_t e = State(drive, other);
    // A wrong layout is reported through `mismatch` with error code 0; every other trouble goes
    // through the code.
    errorCode = other ? 0 : e;
    mismatch = other ? 1 : 0;
}

int16_t LicenceCallbook::Lookup(const std::string& folder, const std::string& call, LicenceRecord& out) {
    bool other = false;
    if (const int16_t e = State(folder, other)) return e;
    // Calls are stored trimmed and in upper case by EntityRow, so the key must have the same form.
    const std::string key = UpperStr(Trim(call));
    if (key.empty()) return kLicenceNotFound;
    try {
        ZDO_dBHandler& t = *Open;
        // Held until the function returns, so the search and the walk that follows run under one
        // read lock.
        ReadLockScope hold(t.ActiveTag->IndexFile);
        if (!t.Seek(key)) return kLicenceNotFound;
        // A call given again keeps its old licences: the active one wins,
        // then the one granted last.
        bool found = false;
        uint64_t best = 0;
        for (int guard = 0; !t.AtEOF && guard < 1000; ++guard, t.Skip(1)) {
            // Equal calls stand together in the index order, so the first different one ends the
            // walk; this also rejects a key that merely begins with the call.
            if (Trim(t.TextByNumber(cCall)) != key) break;
            // The active flag lies above the 32 bits of the date. An active licence of 20150301
            // ranks 4315117597 and beats an expired one of 20210315.
            const uint64_t rank = (uint64_t(Trim(t.TextByNumber(cStatus)) == "A") << 32) |
                                  DateOrder(Trim(t.TextByNumber(cGranted)));
            // Of two equal ranks the later record replaces the earlier one.
            if (found && rank < best) continue;
            found = true;
            best = rank;
            // The targets stand in the order of Col, because the loop below uses the column number
            // as position.
            std::string* fields[] = {&out.Call,   &out.Name,    &out.Street,  &out.City,         &out.State,
                                     &out.Zip,    &out.Class,   &out.Status,  &out.Granted,      &out.Expires,
                                     &out.PreviousCall, &out.Lat, &out.Lon};
            for (int c = cCall; c <= cLon; ++c) *fields[c - 1] = Trim(t.TextByNumber(c));
        }
        return found ? 0 : kLicenceNotFound;
    } catch (const std::exception&) {
        // The table is dropped after an error, so the next call opens it afresh.
        Open.reset();
        return kLicenceIndexUnreadable;
    }
}

void LicenceCallbook::GetCallInfo(int16_t& errorCode, std::array<char, kCallbookRecordSize>& result,
                                  const std::string& call, const std::string& drive) {
    LicenceRecord r;
    errorCode = Lookup(drive, call, r);
    // On an error the caller's buffer is left as it was.
    if (errorCode) return;
    const std::string text = LicenceRecordText(r);
    std::fill(result.begin(), result.end(), '\0');
    // The text has at most 300 characters, so the last byte keeps the zero just written.
    std::copy(text.begin(), text.end(), result.begin());
}

std::unique_ptr<CallbookIndexJob> LicenceCallbook::IndexJob(const std::string& drive) {
    bool other = false;
    const int16_t state = State(drive, other);
    // A failed index also gets a job, so the build can be tried again; in every other state there
    // is nothing for a build to do and the result is null.
    if (state != kLicenceNotIndexed && state != kLicenceIndexFailed) return nullptr;
    // Closes the old table and index, which the build is going to replace.
    Open.reset();
    return std::make_unique<LicenceBuildJob>(*this, drive, StampOf(FindLicenceFiles(drive)));
}

}  // namespace zent::log1
