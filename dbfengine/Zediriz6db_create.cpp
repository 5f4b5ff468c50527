// The table creator, the blob stream of memo fields and the folder aliases.
#include "Zediriz6db.h"

#include "zd6_tool.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include <sys/stat.h>

namespace zent::dbf {

namespace {

// Accepts an optional sign and digits, at most nine characters in all, so the value stays within
// 999999999 and cannot overflow an int. Empty text, a lone sign or any other character gives false
// and leaves out untouched.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

struct FieldLine {
    std::string Name;
    char Type = 0;
    int Length = 0, Decimals = 0;
};

// Splits "NAME;T;LEN;DEC". For "CALL;C;10;0", a is 4, the type is read at 5, its closing ';' must
// stand at 6, and b is found at 9, giving length 10 and decimals 0. A type of any other width than
// one character is refused.
bool ParseLine(const std::string& line, FieldLine& out) {
    size_t a = line.find(';');
    if (a == std::string::npos) return false;
    out.Name = line.substr(0, a);
    if (a + 2 >= line.size() || line[a + 2] != ';') return false;
    out.Type = line[a + 1];
    size_t b = line.find(';', a + 3);
    if (b == std::string::npos) return false;
    if (!ParseInt(line.substr(a + 3, b - a - 3), out.Length)) return false;
    // b + 1 is at most the line's length, so substr cannot throw; an empty tail is refused by
    // ParseInt.
    if (!ParseInt(line.substr(b + 1, 3), out.Decimals)) return false;
    return true;
}

}  // namespace

// The field list is checked completely before a builder exists, so a bad line throws before
// building starts. False means that the overwrite was not confirmed or that the builder ended
// without a table file; on success the dataset is left open.
bool TCreateZedirizDataSet::CreateTable() {
    if (!DBFTable) throw EDatabaseError("A table is not assigned to this object");
    if (DBFTable->Active()) throw EDatabaseError("Cannot perform this operation on an open table");
    std::string name = DBFTable->TableName();
    if (name.empty()) throw EDatabaseError("Table name missing");
    std::string file = name.front() == '/' ? name : DBFTable->TableDirectory() + name;
    // The extension serves only the existence check; the builders get the name without it.
    std::string withExt = ForceDefaultExt(file, ".DBF");
    struct stat st{};
    if (::stat(withExt.c_str(), &st) == 0 && !AutoOverwrite) {
        if (!ConfirmOverwrite || !ConfirmOverwrite("Table exists.  Do you want to overwrite?")) return false;
    }
    if (CreateFields.empty()) throw EDatabaseError("Field list is invalid");
    std::vector<FieldLine> lines;
    std::set<std::string> seen;
    for (const auto& text : CreateFields) {
        FieldLine f;
        if (!ParseLine(text, f)) throw EDatabaseError("Field list is invalid");
        // The table keeps ten characters of a name: names equal in those
        // would be one field, and an empty name would shift the fields the
        // logbook reads by position.
        std::string key = UpperStr(f.Name).substr(0, 10);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        // "FREQUENCY1" and "frequency12" share the key "FREQUENCY1", so the second insert fails
        // and the list is refused.
        if (key.empty() || !seen.insert(key).second) throw EDatabaseError("Field list is invalid");
        lines.push_back(f);
    }
    std::unique_ptr<ZDO_DBFBuild> builder;
    switch (DBFType) {
    case TzdDBFTypes::DBaseIV: builder = std::make_unique<ZDO_DB4Build>(file); break;
    case TzdDBFTypes::FoxPro2: builder = std::make_unique<ZDO_DBFoxBuild>(file); break;
    // Clipper and DBaseIII share the base builder.
    default: builder = std::make_unique<ZDO_DBFBuild>(file); break;
    }
    for (const auto& f : lines) builder->AddField(f.Name, std::string(1, f.Type), f.Length, f.Decimals);
    builder->BuildTable();
    // Must be read before the reset; the builder is then gone before the dataset opens the same
    // table.
    const bool created = builder->TableFile != nullptr;
    builder.reset();
    if (created) DBFTable->Open();
    return created;
}

// ---- blob stream ----

THCBlobStream::THCBlobStream(TZedirizDataSet& dataset, int fieldIndex, Mode mode)
    : DataSet(dataset), Field(fieldIndex) {
    dataset.CheckActive();
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(dataset.FieldDefs().size()))
        throw EDatabaseError(zdFormat("Field index %d out of range", {std::to_string(fieldIndex)}));
    const TZedirizFieldDef& d = dataset.FieldDefs()[static_cast<size_t>(fieldIndex)];
    if (mode != Mode::Read) {
        if (dataset.ReadOnly) throw EDatabaseError(zdFormat("Field '%s' cannot be modified", {d.Name}));
        if (dataset.State() != TDataSetState::Edit && dataset.State() != TDataSetState::Insert)
            throw EDatabaseError("Dataset not in edit or insert mode");
    }
    // Write mode starts empty and already modified, so a stream that is never written to still
    // replaces the old content with an empty one.
    if (mode == Mode::Write) {
        Modified = true;
        return;
    }
    // With no current record there is nothing to load, and the stream stays empty.
    if (dataset.State() == TDataSetState::Browse && dataset.FCurrent == 0) return;
    DBFObject& h = *dataset.Handler;
    const int64_t length = h.MemoLength(d.Number);
    if (length > 0) {
        Data.assign(static_cast<size_t>(length) + 16, 0);
        int64_t got = length;
        h.ReadMemo(d.Number, Data.data(), got);
        // The clamp keeps the count between 0 and the reported length, so the 16 spare bytes never
        // become content.
        Data.resize(static_cast<size_t>(std::clamp<int64_t>(got, 0, length)));
        if (d.Type == TFieldType::Memo && dataset.TranslateASCII) OemToAnsi(Data.data(), Data.data(), Data.size());
    }
}

THCBlobStream::~THCBlobStream() {
    // An exception must not leave a destructor, so a failed write is silent here; call Commit
    // directly to see the error.
    try {
        Commit();
    } catch (...) {
    }
}

void THCBlobStream::Commit() {
    if (Committed || !Modified) return;
    if (DataSet.State() != TDataSetState::Edit && DataSet.State() != TDataSetState::Insert) return;
    // Set before the write, so the destructor does not repeat a write that threw.
    Committed = true;
    const TZedirizFieldDef& d = DataSet.FieldDefs()[static_cast<size_t>(Field)];
    // Translation works on a copy, so Data stays in ANSI for further reads and writes.
    std::vector<uint8_t> out = Data;
    if (d.Type == TFieldType::Memo && DataSet.TranslateASCII) AnsiToOem(out.data(), out.data(), out.size());
    DBFObject& h = *DataSet.Handler;
    h.WriteMemo(d.Number, out.data(), static_cast<int64_t>(out.size()));
    h.RecordModified = true;
    DataSet.FModified = true;
}

// Copies what is left at most: with 10 bytes and Position 8, asking for 5 returns 2. A position
// outside the data returns 0.
int64_t THCBlobStream::Read(void* buffer, int64_t count) {
    if (Data.empty() || count <= 0 || Position >= Size() || Position < 0) return 0;
    const int64_t n = std::min(count, Size() - Position);
    std::memcpy(buffer, Data.data() + Position, static_cast<size_t>(n));
    Position += n;
    return n;
}

// Content ends where the write ends: writing 3 bytes at position 4 of 10 leaves 7. Starting past
// the end fills the gap with zeros.
int64_t THCBlobStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    if (Position < 0) Position = 0;
    const size_t keep = static_cast<size_t>(std::min(Position, Size()));
    Data.resize(keep);
    Data.resize(static_cast<size_t>(Position) + static_cast<size_t>(count), 0);
    std::memcpy(Data.data() + Position, buffer, static_cast<size_t>(count));
    Position += count;
    Modified = true;
    // Lets a write after a Commit be stored by the next one.
    Committed = false;
    return count;
}

// The position is not limited here; Read and Write deal with one outside the data.
int64_t THCBlobStream::Seek(int64_t offset, Origin origin) {
    switch (origin) {
    case Origin::Beginning: Position = offset; break;
    case Origin::Current: Position += offset; break;
    case Origin::End: Position = Size() + offset; break;
    }
    return Position;
}

// ---- aliases ----

std::vector<std::string>& AliasList() {
    static std::vector<std::string> list{"Default Directory"};
    return list;
}

// The first match wins, ignoring case. Entries without '=', such as "Default Directory", are
// skipped.
std::optional<std::string> AliasFolder(const std::string& name) {
    if (name.empty()) return std::nullopt;
    for (const auto& line : AliasList()) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (CompareStrNoCase(line.substr(0, eq), name) == 0) return line.substr(eq + 1);
    }
    return std::nullopt;
}

// Entries are appended, so loading twice repeats them and the earlier ones keep precedence in
// AliasFolder.
void LoadAliasConfig(const std::string& file) {
    const std::string path = file.empty() ? WindowsFolder() + "/zediriz.cfg" : file;
    std::ifstream in(path);
    if (!in) return;
    std::string line;
    bool inAlias = false;
    int lines = 0;
    while (std::getline(in, line) && ++lines < 100000) {
        // getline removes only the line feed, so a carriage return from a Windows file is cut
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = line;
        // On a line of blanks the search gives npos and erase empties it.
        t.erase(0, t.find_first_not_of(" \t"));
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            // A header without ']' also ends the Alias section.
            inAlias = close != std::string::npos && CompareStrNoCase(t.substr(1, close - 1), "Alias") == 0;
            continue;
        }
        if (!inAlias) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string key = t.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        AliasList().push_back(key + "=" + t.substr(eq + 1));
    }
}

}  // namespace zent::dbf
