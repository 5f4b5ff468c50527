#include "Zediriz6db.h"

#include "zd6_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace zent::dbf {

namespace {

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string RightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasExtension(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Items of a list separated by commas or semicolons outside double quotes.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : list) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            if (!Trimmed(cur).empty()) items.push_back(Trimmed(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Trimmed(cur).empty()) items.push_back(Trimmed(cur));
    return items;
}

TFieldType TypeOf(const TzdFieldDesc& f, TzdIntFields large) {
    switch (f.Type) {
    case 'C': return TFieldType::String;
    case 'D': return TFieldType::Date;
    case 'N':
    case 'F':
        if (f.Decimals > 0) return TFieldType::Float;
        if (f.Length < 5) return TFieldType::Smallint;
        if (f.Length < 10) return TFieldType::Integer;
        return large == TzdIntFields::asInteger    ? TFieldType::Integer
               : large == TzdIntFields::asLargeInt ? TFieldType::Largeint
                                                   : TFieldType::Float;
    case 'I': return TFieldType::Integer;
    case 'L': return TFieldType::Boolean;
    case 'M': return TFieldType::Memo;
    case 'B':
    case 'G': return TFieldType::Blob;
    case 'T': return TFieldType::DateTime;
    case 'Y': return TFieldType::Currency;
    default: return TFieldType::Unknown;
    }
}

std::string ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string DateText(const TDateValue& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.Year % 10000, d.Month % 100, d.Day % 100);
    return buf;
}

bool ValidDate(const TDateValue& d) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.Year < 1 || d.Year > 9999 || d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
    if (d.Day > days[d.Month - 1]) return false;
    const bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
    return !(d.Month == 2 && d.Day == 29 && !leap);
}

// The value as the text the field layer stores from.
std::string StoreText(const TFieldValue& v) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return zdFloatText(d); }
        std::string operator()(bool b) const { return b ? "T" : "F"; }
        std::string operator()(const TDateValue& d) const { return DateText(d); }
    } visit;
    return std::visit(visit, v);
}

}  // namespace

// ---- the handler of a dataset ----

DBFObject::DBFObject(TZedirizDataSet* owner, const std::string& name, const std::string& password, bool readWrite,
                     bool shared)
    : ZDO_dBHandler(name, password, readWrite, shared), Owner(owner) {}

bool DBFObject::RecordVisible() {
    if (Owner && Owner->FFiltered && Owner->OnFilterRecord && !Owner->FInFilterEvent) {
        Owner->FInFilterEvent = true;
        bool accept = true;
        const int32_t keep = Owner->FCurrent;
        Owner->FCurrent = RecNo;
        try {
            accept = Owner->OnFilterRecord(*Owner);
        } catch (...) {
            Owner->FCurrent = keep;
            Owner->FInFilterEvent = false;
            throw;
        }
        Owner->FCurrent = keep;
        Owner->FInFilterEvent = false;
        if (!accept) return false;
    }
    return ZDO_dBHandler::RecordVisible();
}

void DBFObject::StatusReport(int32_t stat1, int32_t stat2, int32_t stat3) {
    if (Owner && Owner->OnStatus) Owner->OnStatus(stat1, stat2, stat3);
}

// ---- dataset ----

TZedirizDataSet::~TZedirizDataSet() {
    // Details lose their master (and its range); the master forgets us.
    const std::vector<TZedirizDataSet*> details = FDetails;
    for (TZedirizDataSet* d : details) {
        try {
            d->SetMasterSource(nullptr);
        } catch (...) {
            d->FMaster = nullptr;
        }
    }
    if (FMaster) std::erase(FMaster->FDetails, this);
    FMaster = nullptr;
    try {
        Handler.reset();
    } catch (...) {
    }
}

void TZedirizDataSet::CheckActive() const {
    if (!Handler) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (FBusy) throw EDatabaseError("Table is busy building an index");
}

int TZedirizDataSet::CheckedIndex(const std::string& name) const {
    int i = FieldIndex(name);
    if (i < 0) throw EDatabaseError(zdFormat("Field '%s' not found", {name}));
    return i;
}

void TZedirizDataSet::NotifyChanged() {
    for (auto& f : DataChangedListeners)
        if (f) f();
}

void TZedirizDataSet::SetTableName(const std::string& name) {
    if (Handler) throw EDatabaseError("Cannot perform this operation on an open dataset");
    if (name != FTableName) FIndexFiles.clear();
    FTableName = name;
}

void TZedirizDataSet::SetDatabaseName(const std::string& name) {
    if (name == FDatabaseName) return;
    if (Handler) throw EDatabaseError("Cannot perform this operation on an open dataset");
    std::string n = name;
    if (CompareStrNoCase(n, "Default Directory") != 0) {
        if (n.size() > 1 && n.back() == '/') n.pop_back();
        if (!n.empty() && !AliasFolder(n)) AliasList().push_back(n + "=" + n);
    }
    FDatabaseName = n;
}

std::string TZedirizDataSet::TableDirectory() const {
    std::string dir;
    if (CompareStrNoCase(FDatabaseName, "Default Directory") == 0)
        dir = ProgramFolder();
    else if (auto a = AliasFolder(FDatabaseName))
        dir = *a;
    else
        dir = FDatabaseName;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void TZedirizDataSet::SetUseDeleted(bool show) {
    FUseDeleted = show;
    if (Handler) Handler->ShowDeleted = show;
}

void TZedirizDataSet::SetAutoFlush(bool on) {
    FAutoFlush = on;
    if (Handler) Handler->AutoFlush = on;
}

void TZedirizDataSet::SetLockProtocol(uint8_t protocol) {
    FLockProtocol = protocol;
    if (Handler) Handler->SetLockProtocol(protocol);
}

std::string TZedirizDataSet::ToMemory(const std::string& stored) const {
    if (!TranslateASCII) return stored;
    std::string s = stored;
    OemToAnsi(s.data(), s.data(), s.size());
    return s;
}

std::string TZedirizDataSet::ToStored(const std::string& text) const {
    if (!TranslateASCII) return text;
    std::string s = text;
    AnsiToOem(s.data(), s.data(), s.size());
    return s;
}

// ---- open and close ----

void TZedirizDataSet::Open() {
    if (Handler) return;
    if (FTableName.empty()) throw EDatabaseError("Table name missing");
    if (!HasExtension(FTableName)) FTableName += ".DBF";
    std::string full = FTableName.front() == '/' ? FTableName : TableDirectory() + FTableName;
    if (!FileExists(full)) {
        // A name differing only in letter case is the same table.
        std::string q = QualifyFileName(full);
        if (!FileExists(q)) throw EDatabaseError(zdFormat("Cannot find file %s", {full}));
        full = q;
    }
    Handler = std::make_unique<DBFObject>(this, full, EncryptionKey, !ReadOnly, !Exclusive);
    try {
        Handler->AutoFlush = FAutoFlush;
        Handler->ShowDeleted = FUseDeleted;
        Handler->SetLockProtocol(FLockProtocol);
        FieldsFromTable();
        FState = TDataSetState::Browse;
        if (FFiltered) {
            Handler->SetFilterActive(true);
            Handler->SetFilterExpression(FFilter, FFilterOptions.CaseInsensitive, !FFilterOptions.NoPartialCompare);
        }
        OpenIndexList(false);
        ApplyMasterRange(false);
        First();
    } catch (...) {
        Handler.reset();
        FState = TDataSetState::Inactive;
        FFieldDefs.clear();
        throw;
    }
    NotifyChanged();
    NotifyDetails();
}

void TZedirizDataSet::Close() {
    if (!Handler) return;
    Handler.reset();
    FFieldDefs.clear();
    FIndexDefs.clear();
    FIndexDefsValid = false;
    FCalcValid = false;
    FState = TDataSetState::Inactive;
    FBof = FEof = true;
    FCurrent = 0;
    NotifyChanged();
    NotifyDetails();
}

void TZedirizDataSet::FieldsFromTable() {
    FFieldDefs.clear();
    for (const auto& f : Handler->Fields) {
        TZedirizFieldDef d;
        d.Name = f.Name;
        d.Letter = f.Type;
        d.Length = f.Length;
        d.Decimals = f.Decimals;
        d.Number = f.Number;
        d.Type = TypeOf(f, LargeIntegerAs);
        if (d.Type != TFieldType::Unknown) FFieldDefs.push_back(d);
    }
    FDataFields = FFieldDefs.size();
    for (const auto& c : FCalcDefs) FFieldDefs.push_back(c);
    FCalcValues.assign(FCalcDefs.size(), std::monostate{});
    FCalcValid = false;
}

void TZedirizDataSet::AddCalcField(const std::string& name, TFieldType type, int size) {
    if (Handler) throw EDatabaseError("Cannot perform this operation on an open dataset");
    const std::string n = Trimmed(name);
    if (n.empty()) throw EDatabaseError("Field name missing");
    for (const auto& c : FCalcDefs)
        if (CompareStrNoCase(c.Name, n) == 0) throw EDatabaseError(zdFormat("Duplicate field name '%s'", {n}));
    TZedirizFieldDef d;
    d.Name = n;
    d.Letter = 0;
    d.Length = size;
    d.Type = type;
    d.Calculated = true;
    FCalcDefs.push_back(d);
}

int TZedirizDataSet::FieldIndex(const std::string& name) const {
    const std::string want = Trimmed(name);
    for (size_t i = 0; i < FFieldDefs.size(); ++i)
        if (CompareStrNoCase(FFieldDefs[i].Name, want) == 0) return static_cast<int>(i);
    return -1;
}

// ---- field values ----

TFieldValue TZedirizDataSet::ValueFrom(const TZedirizFieldDef& d) const {
    if (d.Calculated) return CalcValue(static_cast<size_t>(&d - FFieldDefs.data()) - FDataFields);
    DBFObject& h = *Handler;
    const TzdFieldDesc& f = h.Fields[static_cast<size_t>(d.Number - 1)];
    const std::string raw = h.GetFieldText(f, h.CurrentRecord);
    switch (d.Type) {
    case TFieldType::String: {
        std::string s = RightTrimmed(ToMemory(raw));
        if (s.empty()) return std::monostate{};
        return s;
    }
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint: return static_cast<int64_t>(std::nearbyint(h.NumberByNumber(d.Number)));
    case TFieldType::Boolean: return h.LogicalByNumber(d.Number);
    case TFieldType::Float:
    case TFieldType::Currency: return h.NumberByNumber(d.Number);
    case TFieldType::Date: {
        std::string t = RightTrimmed(raw);
        if (t.size() != 8 || t == "00000000") return std::monostate{};
        for (char c : t)
            if (c < '0' || c > '9') return std::monostate{};
        TDateValue v{std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)), std::stoi(t.substr(6, 2))};
        if (!ValidDate(v)) return std::monostate{};
        return v;
    }
    case TFieldType::DateTime: {
        double v = h.NumberByNumber(d.Number);
        if (v == 0) return std::monostate{};
        return v;
    }
    case TFieldType::Memo:
    case TFieldType::Blob: {
        std::string t = Trimmed(raw);
        if (t.empty() || t == "0") return std::monostate{};
        std::string s = h.MemoTextByNumber(d.Number);
        return d.Type == TFieldType::Memo ? ToMemory(s) : s;
    }
    default: return std::monostate{};
    }
}

TFieldValue TZedirizDataSet::FieldValue(int index) const {
    CheckActive();
    if (index < 0 || index >= static_cast<int>(FFieldDefs.size()))
        throw EDatabaseError(zdFormat("Field index %d out of range", {std::to_string(index)}));
    if (FState == TDataSetState::Browse && FCurrent == 0) return std::monostate{};
    return ValueFrom(FFieldDefs[static_cast<size_t>(index)]);
}

// ---- calculated fields ----

TFieldValue TZedirizDataSet::CalcValue(size_t slot) const {
    if (FState == TDataSetState::CalcFields && FCalcTarget) return (*FCalcTarget)[slot];
    EnsureCalcFields();
    return FCalcValues[slot];
}

// The values of the record in hand, computed once for it (and again after
// each field change while editing, when AutoCalcFields is on).
void TZedirizDataSet::EnsureCalcFields() const {
    if (FCalcDefs.empty() || FState == TDataSetState::CalcFields) return;
    if (FCalcValid && FCalcFor == FCurrent && FCalcState == FState) return;
    auto* self = const_cast<TZedirizDataSet*>(this);
    self->ComputeCalcFields(self->FCalcValues, FState == TDataSetState::Insert ? 0 : FCurrent);
    self->FCalcValid = true;
    self->FCalcFor = FCurrent;
    self->FCalcState = FState;
}

void TZedirizDataSet::ComputeCalcFields(std::vector<TFieldValue>& into, int32_t recno) const {
    auto* self = const_cast<TZedirizDataSet*>(this);
    into.assign(FCalcDefs.size(), std::monostate{});
    if (!OnCalcFields) return;
    const TDataSetState keep = FState;
    std::vector<TFieldValue>* keepTarget = FCalcTarget;
    const int32_t keepRecNo = FCalcRecNo;
    self->FState = TDataSetState::CalcFields;
    self->FCalcTarget = &into;
    self->FCalcRecNo = recno;
    auto restore = [&] {
        self->FState = keep;
        self->FCalcTarget = keepTarget;
        self->FCalcRecNo = keepRecNo;
    };
    try {
        self->OnCalcFields(*self);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

namespace {
// A value as a calculated field of the given type holds it.
TFieldValue CalcFieldValue(const TZedirizFieldDef& d, const TFieldValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return v;
    auto number = [&]() -> double {
        if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
        if (auto* x = std::get_if<double>(&v)) return *x;
        if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        if (auto* s = std::get_if<std::string>(&v)) {
            double out = 0;
            if (!zdParseNumber(*s, out)) throw EDatabaseError(zdFormat("'%s' is not a valid number", {*s}));
            return out;
        }
        throw EDatabaseError(zdFormat("Field '%s' cannot take this value", {d.Name}));
    };
    switch (d.Type) {
    case TFieldType::String:
    case TFieldType::Memo: {
        std::string s = StoreText(v);
        if (d.Length > 0 && s.size() > static_cast<size_t>(d.Length)) s.resize(static_cast<size_t>(d.Length));
        return s;
    }
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint: return static_cast<int64_t>(std::nearbyint(number()));
    case TFieldType::Float:
    case TFieldType::Currency:
    case TFieldType::DateTime: return number();
    case TFieldType::Boolean:
        if (auto* b = std::get_if<bool>(&v)) return *b;
        return number() != 0;
    case TFieldType::Date:
        if (auto* dv = std::get_if<TDateValue>(&v)) return ValidDate(*dv) ? TFieldValue(*dv) : TFieldValue();
        throw EDatabaseError(zdFormat("Field '%s' cannot take this value", {d.Name}));
    default: return v;
    }
}

std::string CalcText(const TFieldValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto* date = std::get_if<TDateValue>(&v)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date->Month, date->Day, date->Year);
        return buf;
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    return StoreText(v);
}
}  // namespace

std::string TZedirizDataSet::FieldText(int index) const {
    const TFieldValue v = FieldValue(index);
    const TZedirizFieldDef& d = FFieldDefs[static_cast<size_t>(index)];
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto* date = std::get_if<TDateValue>(&v)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date->Month, date->Day, date->Year);
        return buf;
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (d.Letter == 'N' || d.Letter == 'F') {
        DBFObject& h = *Handler;
        return Trimmed(h.GetFieldText(h.Fields[static_cast<size_t>(d.Number - 1)], h.CurrentRecord));
    }
    return StoreText(v);
}

std::vector<TFieldValue> TZedirizDataSet::RecordValues(int32_t n) const {
    CheckActive();
    DBFObject& h = *Handler;
    std::vector<uint8_t> image(static_cast<size_t>(h.RecordLength) + 1, ' ');
    h.ReadImage(n, image.data());
    uint8_t* own = h.CurrentRecord;
    h.CurrentRecord = image.data();
    std::vector<TFieldValue> out;
    try {
        std::vector<TFieldValue> calc;
        if (!FCalcDefs.empty()) ComputeCalcFields(calc, n);
        for (size_t i = 0; i < FFieldDefs.size(); ++i)
            out.push_back(i < FDataFields ? ValueFrom(FFieldDefs[i]) : calc[i - FDataFields]);
    } catch (...) {
        h.CurrentRecord = own;
        throw;
    }
    h.CurrentRecord = own;
    return out;
}

std::vector<std::string> TZedirizDataSet::RecordTexts(int32_t n) const {
    CheckActive();
    DBFObject& h = *Handler;
    std::vector<uint8_t> image(static_cast<size_t>(h.RecordLength) + 1, ' ');
    h.ReadImage(n, image.data());
    std::vector<std::string> out;
    out.reserve(FFieldDefs.size());
    std::vector<TFieldValue> calc;
    if (!FCalcDefs.empty()) {
        uint8_t* own = h.CurrentRecord;
        h.CurrentRecord = image.data();
        try {
            ComputeCalcFields(calc, n);
        } catch (...) {
            h.CurrentRecord = own;
            throw;
        }
        h.CurrentRecord = own;
    }
    for (const auto& d : FFieldDefs) {
        if (d.Calculated) {
            out.push_back(CalcText(calc[out.size() - FDataFields]));
            continue;
        }
        const std::string raw = h.GetFieldText(h.Fields[static_cast<size_t>(d.Number - 1)], image.data());
        switch (d.Type) {
        case TFieldType::String: out.push_back(RightTrimmed(ToMemory(raw))); break;
        case TFieldType::Date: {
            std::string t = RightTrimmed(raw);
            if (t.size() == 8 && t != "00000000")
                out.push_back(t.substr(4, 2) + "/" + t.substr(6, 2) + "/" + t.substr(0, 4));
            else
                out.push_back({});
            break;
        }
        case TFieldType::Memo:
        case TFieldType::Blob: out.push_back(Trimmed(raw).empty() || Trimmed(raw) == "0" ? "" : "(memo)"); break;
        default: out.push_back(Trimmed(raw)); break;
        }
    }
    return out;
}

bool TZedirizDataSet::RecordDeleted(int32_t n) const {
    CheckActive();
    DBFObject& h = *Handler;
    std::vector<uint8_t> image(static_cast<size_t>(h.RecordLength) + 1, ' ');
    h.ReadImage(n, image.data());
    return image[0] != ' ';
}

void TZedirizDataSet::SetFieldValue(int index, const TFieldValue& value) {
    CheckActive();
    const bool calcState = FState == TDataSetState::CalcFields;
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert && !calcState)
        throw EDatabaseError("Dataset not in edit or insert mode");
    if (index < 0 || index >= static_cast<int>(FFieldDefs.size()))
        throw EDatabaseError(zdFormat("Field index %d out of range", {std::to_string(index)}));
    const TZedirizFieldDef& d = FFieldDefs[static_cast<size_t>(index)];
    if (d.Calculated) {
        const size_t slot = static_cast<size_t>(index) - FDataFields;
        if (calcState && FCalcTarget) {
            (*FCalcTarget)[slot] = CalcFieldValue(d, value);
        } else {
            EnsureCalcFields();
            FCalcValues[slot] = CalcFieldValue(d, value);
        }
        return;
    }
    // The record itself is not written while its calculated fields are computed.
    if (calcState) throw EDatabaseError("Dataset not in edit or insert mode");
    if (ReadOnly) throw EDatabaseError(zdFormat("Field '%s' cannot be modified", {d.Name}));
    DBFObject& h = *Handler;
    const TzdFieldDesc& f = h.Fields[static_cast<size_t>(d.Number - 1)];
    const bool null = std::holds_alternative<std::monostate>(value);
    auto number = [&]() -> double {
        if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
        if (auto* x = std::get_if<double>(&value)) return *x;
        if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
        if (auto* s = std::get_if<std::string>(&value)) {
            double out = 0;
            if (!zdParseNumber(*s, out)) throw EDatabaseError(zdFormat("'%s' is not a valid number", {*s}));
            return out;
        }
        if (null) return 0;
        throw EDatabaseError(zdFormat("Field '%s' cannot take this value", {d.Name}));
    };
    switch (d.Type) {
    case TFieldType::String: h.PutTextByNumber(d.Number, ToStored(StoreText(value))); break;
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint:
    case TFieldType::Float:
    case TFieldType::Currency:
    case TFieldType::DateTime: h.PutNumberByNumber(d.Number, number()); break;
    case TFieldType::Boolean: {
        bool b = false;
        if (auto* x = std::get_if<bool>(&value))
            b = *x;
        else if (auto* s = std::get_if<std::string>(&value))
            b = !s->empty() && LogicalTrueChars.find((*s)[0]) != std::string_view::npos;
        else
            b = number() != 0;
        h.PutLogicalByNumber(d.Number, b);
        break;
    }
    case TFieldType::Date: {
        std::string text = "        ";
        if (auto* dv = std::get_if<TDateValue>(&value)) {
            if (ValidDate(*dv)) text = DateText(*dv);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            if (s->size() == 8 && std::all_of(s->begin(), s->end(), [](char c) { return c >= '0' && c <= '9'; })) {
                TDateValue dv{std::stoi(s->substr(0, 4)), std::stoi(s->substr(4, 2)), std::stoi(s->substr(6, 2))};
                if (ValidDate(dv)) text = *s;
            }
        }
        h.PutFieldText(f, text, h.CurrentRecord);
        h.RecordModified = true;
        break;
    }
    case TFieldType::Memo:
    case TFieldType::Blob: {
        std::string s = StoreText(value);
        if (d.Type == TFieldType::Memo) s = ToStored(s);
        h.WriteMemo(d.Number, s.data(), static_cast<int64_t>(s.size()));
        h.RecordModified = true;
        break;
    }
    default: break;
    }
    FModified = true;
    if (AutoCalcFields) InvalidateCalcFields();
}

// ---- navigation ----

void TZedirizDataSet::StandOn(int32_t n) {
    if (n < 1) return;
    Handler->GoRecord(n);
}

void TZedirizDataSet::CheckBrowse() {
    CheckActive();
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert) {
        if (FModified)
            Post();
        else
            Cancel();
    }
}

// First (-3) or last (-4) record; an empty view stands at both ends.
void TZedirizDataSet::GoEnd(bool last) {
    CheckBrowse();
    Handler->GoRecord(last ? -4 : -3);
    if (Handler->AtBOF || Handler->AtEOF) {
        FCurrent = 0;
        FBof = FEof = true;
    } else {
        FCurrent = Handler->RecNo;
        FBof = !last;
        FEof = last;
    }
    NotifyDetails();
}

void TZedirizDataSet::First() { GoEnd(false); }

void TZedirizDataSet::Last() { GoEnd(true); }

void TZedirizDataSet::Settle(bool forward) {
    if (Handler->AtBOF || Handler->AtEOF) {
        // Ran off an end: stay on the record the cursor stood on.
        if (FCurrent > 0) StandOn(FCurrent);
        if (forward)
            FEof = true;
        else
            FBof = true;
        return;
    }
    FCurrent = Handler->RecNo;
    FBof = FEof = false;
}

void TZedirizDataSet::Next() { Step(true); }

void TZedirizDataSet::Prior() { Step(false); }

void TZedirizDataSet::Step(bool forward) {
    CheckBrowse();
    if (FCurrent == 0) {
        FBof = FEof = true;
        return;
    }
    if (forward ? FEof : FBof) return;
    if (Handler->RecNo != FCurrent || !Handler->PositionValid) StandOn(FCurrent);
    Handler->GoRecord(forward ? -1 : -2);
    Settle(forward);
    NotifyDetails();
}

void TZedirizDataSet::MoveBy(int n) {
    for (; n > 0 && !FEof; --n) Next();
    for (; n < 0 && !FBof; ++n) Prior();
}

bool TZedirizDataSet::IsEmpty() const {
    CheckActive();
    return FCurrent == 0 && FState == TDataSetState::Browse;
}

int32_t TZedirizDataSet::RecNo() const {
    CheckActive();
    if (FState == TDataSetState::CalcFields) return FCalcRecNo;
    return FCurrent;
}

void TZedirizDataSet::SetRecNo(int32_t n) {
    CheckBrowse();
    if (n < 1 || n > Handler->RecordCount) throw EDatabaseError("Record request beyond range of table");
    Handler->GoRecord(n);
    FCurrent = n;
    FBof = FEof = false;
    NotifyDetails();
}

int32_t TZedirizDataSet::RecordCount() {
    CheckActive();
    if (!ExactCount) return Handler->RecordCount;
    int32_t count = 0;
    for (Handler->GoRecord(-3); !Handler->AtEOF && !Handler->AtBOF; Handler->GoRecord(-1)) ++count;
    StandOn(FCurrent);
    return count;
}

bool TZedirizDataSet::IsSequenced() const { return Handler && !Handler->ActiveTag && !FFiltered; }

TBookmark TZedirizDataSet::MakeBookmark(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10d", n);
    return std::string(buf, 10) + std::string(1, '\0');
}

TBookmark TZedirizDataSet::GetBookmark() const {
    CheckActive();
    if (FCurrent == 0) return {};
    return MakeBookmark(FCurrent);
}

namespace {
bool BookmarkNumber(const TBookmark& b, int32_t& n) {
    std::string t = Trimmed(std::string(b.c_str()));
    if (t.empty() || t.size() > 10) return false;
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    long long v = std::stoll(t);
    if (v > 0x7FFFFFFF) return false;
    n = static_cast<int32_t>(v);
    return true;
}
}  // namespace

bool TZedirizDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (!Handler) return false;
    int32_t n = 0;
    return BookmarkNumber(bookmark, n) && n >= 1 && n <= Handler->RecordCount;
}

void TZedirizDataSet::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowse();
    int32_t n = 0;
    if (!BookmarkValid(bookmark) || !BookmarkNumber(bookmark, n))
        throw EDatabaseError("Bookmark is invalid for table " + FTableName);
    Handler->GoRecord(n);
    FCurrent = n;
    FBof = FEof = false;
    NotifyDetails();
}

int TZedirizDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    if (a.empty() && b.empty()) return 0;
    if (a.empty()) return -1;
    if (b.empty()) return 1;
    int32_t x = 0, y = 0;
    BookmarkNumber(a, x);
    BookmarkNumber(b, y);
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---- editing ----

void TZedirizDataSet::Edit() {
    CheckActive();
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert) return;
    if (ReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    if (FCurrent == 0) {
        Insert();
        return;
    }
    // Lock first, then read: a change another user made before the lock
    // is what the edit starts from.
    CheckOperation(
        [this] {
            Handler->RecNo = FCurrent;
            if (!Handler->LockRecord()) throw EDatabaseError("Record is locked by another user");
            try {
                Handler->GoRecord(FCurrent);
            } catch (...) {
                Handler->ReleaseLock();
                throw;
            }
        },
        OnEditError);
    FState = TDataSetState::Edit;
    FModified = false;
    // The values of the record as read; without AutoCalcFields they stay
    // so until the record is read again.
    InvalidateCalcFields();
    EnsureCalcFields();
}

void TZedirizDataSet::Insert() {
    CheckBrowse();
    if (ReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    FBeforeInsert = FCurrent;
    Handler->BlankRecord();
    FState = TDataSetState::Insert;
    InvalidateCalcFields();
    if (!AutoCalcFields) {
        // A new record has no calculated values until it is posted.
        FCalcValues.assign(FCalcDefs.size(), std::monostate{});
        FCalcValid = true;
        FCalcFor = FCurrent;
        FCalcState = FState;
    }
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            FState = TDataSetState::Browse;
            FModified = false;
            if (FBeforeInsert > 0) StandOn(FBeforeInsert);
            throw;
        }
    }
    // Defaults alone are not worth a post.
    FModified = false;
    NotifyDetails();
}

void TZedirizDataSet::Post() {
    CheckActive();
    if (FState == TDataSetState::Edit) {
        try {
            CheckOperation([this] { Handler->WriteRecord(FCurrent); }, OnPostError);
        } catch (...) {
            Handler->ReleaseLock();
            throw;
        }
        Handler->ReleaseLock();
    } else if (FState == TDataSetState::Insert) {
        CheckOperation([this] { Handler->AppendRecord(); }, OnPostError);
        FCurrent = Handler->RecNo;
    } else {
        return;
    }
    FState = TDataSetState::Browse;
    FModified = false;
    StandOn(FCurrent);
    FBof = FEof = false;
    InvalidateCalcFields();
    NotifyChanged();
    NotifyDetails();
}

void TZedirizDataSet::Cancel() {
    CheckActive();
    if (FState == TDataSetState::Edit) {
        Handler->ReleaseLock();
        FState = TDataSetState::Browse;
        StandOn(FCurrent);
    } else if (FState == TDataSetState::Insert) {
        FState = TDataSetState::Browse;
        if (FBeforeInsert > 0) {
            FCurrent = FBeforeInsert;
            StandOn(FCurrent);
        } else {
            First();
        }
        NotifyDetails();
    }
    FModified = false;
    InvalidateCalcFields();
}

void TZedirizDataSet::Delete() {
    CheckActive();
    if (FState == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (FState == TDataSetState::Edit) Cancel();
    if (ReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    CheckOperation([this] { SetDeletedMark(true, "Cannot delete the record"); }, OnDeleteError);
    Handler->GoRecord(-5);
    if (Handler->AtEOF && !Handler->AtBOF) {
        Handler->GoRecord(-4);
        if (Handler->AtBOF || Handler->AtEOF) {
            FCurrent = 0;
            FBof = FEof = true;
        } else {
            FCurrent = Handler->RecNo;
            FEof = true;
            FBof = false;
        }
    } else if (Handler->AtBOF || Handler->AtEOF) {
        FCurrent = 0;
        FBof = FEof = true;
    } else {
        FCurrent = Handler->RecNo;
        FBof = FEof = false;
    }
    NotifyChanged();
    NotifyDetails();
}

void TZedirizDataSet::RecallRecord() {
    CheckBrowse();
    SetDeletedMark(false, "Cannot recall the record");
    NotifyChanged();
}

void TZedirizDataSet::SetDeletedMark(bool deleted, const char* refusal) {
    if (FCurrent == 0) throw EDatabaseError(refusal);
    StandOn(FCurrent);
    Handler->ShowDeleted = true;
    try {
        if (deleted)
            Handler->MarkDeleted();
        else
            Handler->MarkUndeleted();
    } catch (const std::exception&) {
        Handler->ShowDeleted = FUseDeleted;
        throw EDatabaseError(refusal);
    }
    Handler->ShowDeleted = FUseDeleted;
}

void TZedirizDataSet::Refresh() {
    CheckBrowse();
    Handler->RefreshHeader();
    if (FCurrent > 0 && FCurrent <= Handler->RecordCount) StandOn(FCurrent);
    Handler->RefreshFilter();
    if (FCurrent > 0) StandOn(FCurrent);
    InvalidateCalcFields();
    NotifyChanged();
    NotifyDetails();
}

// ---- searching ----

bool TZedirizDataSet::Locate(const std::string& keyFields, const std::vector<TFieldValue>& keyValues,
                             TLocateOptions options) {
    CheckBrowse();
    const int32_t saved = FCurrent;
    std::vector<std::optional<std::string>> values;
    for (const auto& v : keyValues) {
        if (std::holds_alternative<std::monostate>(v))
            values.push_back(std::nullopt);
        else
            values.push_back(ToStored(StoreText(v)));
    }
    const bool found = Handler->LocateRecord(keyFields, values, options.PartialKey, options.CaseInsensitive);
    if (found) {
        FCurrent = Handler->RecNo;
        FBof = FEof = false;
        NotifyDetails();
    } else if (saved > 0) {
        StandOn(saved);
    }
    return found;
}

std::vector<TFieldValue> TZedirizDataSet::Lookup(const std::string& keyFields, const std::vector<TFieldValue>& keyValues,
                                                 const std::string& resultFields) {
    CheckBrowse();
    const int32_t saved = FCurrent;
    const bool savedBof = FBof, savedEof = FEof;
    std::vector<TFieldValue> out;
    // The details stay where they are: the cursor comes back at once.
    ++FQuietDetails;
    try {
        if (Locate(keyFields, keyValues, {}))
            for (const auto& name : SplitList(resultFields)) out.push_back(FieldValue(name));
    } catch (...) {
        --FQuietDetails;
        FCurrent = saved;
        FBof = savedBof;
        FEof = savedEof;
        if (saved > 0) StandOn(saved);
        throw;
    }
    --FQuietDetails;
    FCurrent = saved;
    FBof = savedBof;
    FEof = savedEof;
    if (saved > 0) StandOn(saved);
    return out;
}

bool TZedirizDataSet::SeekKey(const std::string& key, bool exact, bool softSeek) {
    CheckBrowse();
    if (!Handler->ActiveTag) throw EDatabaseError("No index is assigned for Find operation");
    if (Handler->RecordCount == 0 || FCurrent == 0) return false;
    Handler->ExactMatch = exact;
    Handler->SoftSeek = softSeek;
    const bool found = Handler->Seek(ToStored(key.substr(0, 255)));
    if (found || (softSeek && !Handler->AtEOF)) {
        FCurrent = Handler->RecNo;
        FBof = FEof = false;
        NotifyDetails();
    } else {
        Last();
    }
    return found;
}

void TZedirizDataSet::SetKeyRange(const std::string& low, const std::string& high) {
    CheckBrowse();
    if (Handler->SetRange(ToStored(low), ToStored(high), 0, 1, 1)) First();
    NotifyChanged();
}

void TZedirizDataSet::ApplyKeyRange(const std::string& low, const std::string& high, uint8_t a, uint8_t b, uint8_t c) {
    CheckBrowse();
    Handler->SetRange(ToStored(low), ToStored(high), a, b, c);
    First();
    NotifyChanged();
}

// ---- filters ----

void TZedirizDataSet::ApplyFilter() {
    Handler->SetFilterActive(true);
    Handler->SetFilterExpression(FFilter, FFilterOptions.CaseInsensitive, !FFilterOptions.NoPartialCompare);
}

void TZedirizDataSet::Refilter(bool apply) {
    try {
        if (apply) ApplyFilter();
    } catch (...) {
        First();
        NotifyChanged();
        throw;
    }
    First();
    NotifyChanged();
}

void TZedirizDataSet::SetFilter(const std::string& text) {
    FFilter = text;
    if (Handler && FFiltered) {
        CheckBrowse();
        Refilter(true);
    }
}

void TZedirizDataSet::SetFilterOptions(TFilterOptions options) {
    FFilterOptions = options;
    if (Handler && FFiltered) {
        CheckBrowse();
        ApplyFilter();
        First();
        NotifyChanged();
    }
}

void TZedirizDataSet::SetFiltered(bool on) {
    if (!Handler) {
        FFiltered = on;
        return;
    }
    CheckBrowse();
    const bool switchedOn = on && !FFiltered;
    if (on != FFiltered) {
        FFiltered = on;
        Handler->SetFilterActive(on);
    }
    Refilter(switchedOn);
}

// ---- indexes ----

void TZedirizDataSet::SetIndexFiles(const std::vector<std::string>& files) {
    FIndexFiles = files;
    if (Handler) {
        CheckBrowse();
        OpenIndexList(true);
        NotifyChanged();
    }
}

void TZedirizDataSet::OpenIndexList(bool changedWhileOpen) {
    FIndexDefs.clear();
    FIndexDefsValid = false;
    if (FIndexFiles.empty()) {
        if (changedWhileOpen) {
            Handler->OpenIndexList("", "");
            FIndexName.clear();
            First();
        }
        return;
    }
    Handler->OpenIndexList("", "");
    const std::string folder = [&] {
        const std::string& t = Handler->FileName;
        size_t slash = t.find_last_of('/');
        return slash == std::string::npos ? std::string() : t.substr(0, slash + 1);
    }();
    for (std::string entry : FIndexFiles) {
        entry = Trimmed(entry);
        if (entry.empty()) continue;
        if (!HasExtension(entry)) entry += ".ndx";
        if (entry.find('/') == std::string::npos) entry = folder + entry;
        if (!FileExists(entry)) {
            std::string q = QualifyFileName(entry);
            if (!FileExists(q)) throw EDatabaseError(zdFormat("Cannot find file %s", {entry}));
            entry = q;
        }
        if (Handler->FindIndexFile(entry) != 0) {
            if (changedWhileOpen) throw EDatabaseError(zdFormat("Index file %s already open", {entry}));
            continue;
        }
        if (changedWhileOpen) {
            try {
                Handler->OpenIndexFile(entry);
            } catch (const std::exception&) {
                throw EDatabaseError(zdFormat("Error getting %s", {entry}));
            }
        } else {
            Handler->OpenIndexFile(entry);
        }
    }
    ActivateTag(FIndexName, changedWhileOpen);
}

void TZedirizDataSet::ActivateTag(const std::string& name, bool returnToRecord) {
    Handler->SelectTag(name, false);
    if (returnToRecord && FCurrent > 0 && FCurrent <= Handler->RecordCount) {
        Handler->GoRecord(FCurrent);
        if (Handler->PositionLost) {
            First();
        }
    } else {
        First();
    }
}

void TZedirizDataSet::SetIndexName(const std::string& tag) {
    FIndexName = tag;
    if (!Handler) return;
    CheckBrowse();
    ActivateTag(tag, true);
    if (FMaster) {
        // The new tag takes the master's range; the record stays when it is
        // still inside.
        ApplyMasterRange(false);
        if (FCurrent > 0 && FCurrent <= Handler->RecordCount) Handler->GoRecord(FCurrent);
        if (FCurrent == 0 || Handler->PositionLost || !Handler->PositionValid) First();
    }
    NotifyChanged();
    NotifyDetails();
}

void TZedirizDataSet::OpenIndexFiles(const std::string& fileList, const std::string& tag) {
    if (Handler) CheckBrowse();
    std::vector<std::string> items = SplitList(fileList);
    FIndexFiles = items;
    if (Handler) OpenIndexList(true);
    SetIndexName(tag);
}

void TZedirizDataSet::SelectIndexTag(const std::string& tag) {
    CheckActive();
    SetIndexName(tag);
}

void TZedirizDataSet::RebuildIndexes() {
    CheckBrowse();
    Handler->Reindex();
    First();
    NotifyChanged();
}

void TZedirizDataSet::CreateIndexTag(const std::string& indexFile, const std::string& tag,
                                     const std::string& keyExpression, const std::string& forExpression,
                                     uint8_t duplicates, uint8_t order) {
    CheckBrowse();
    FIndexDefsValid = false;
    FBusy = true;
    try {
        Handler->CreateTag(indexFile, tag, keyExpression, forExpression, duplicates, order);
    } catch (...) {
        FBusy = false;
        First();
        NotifyChanged();
        throw;
    }
    FBusy = false;
    First();
    NotifyChanged();
}

void TZedirizDataSet::PackTable() {
    CheckBrowse();
    const std::string tag = FIndexName;
    FIndexName.clear();
    Handler->SelectTag("", true);
    Handler->AllowReadAhead(false);
    const bool filtered = FFiltered;
    if (filtered) {
        FFiltered = false;
        Handler->SetFilterActive(false);
    }
    try {
        Handler->Pack();
    } catch (...) {
        FFiltered = filtered;
        Handler->SetFilterActive(filtered);
        FIndexName = tag;
        try {
            if (!tag.empty()) Handler->SelectTag(tag, false);
        } catch (...) {
        }
        First();
        NotifyChanged();
        throw;
    }
    FFiltered = filtered;
    Handler->SetFilterActive(filtered);
    FIndexName = tag;
    if (!tag.empty()) Handler->SelectTag(tag, false);
    First();
    NotifyChanged();
}

const std::vector<TIndexDef>& TZedirizDataSet::IndexDefs() {
    if (!FIndexDefsValid) UpdateIndexDefs();
    return FIndexDefs;
}

void TZedirizDataSet::UpdateIndexDefs() {
    FIndexDefs.clear();
    if (Handler) {
        for (int n = 1; n <= Handler->TagCount(); ++n) {
            ZDobjIndexTag* t = Handler->TagByNumber(n);
            if (!t) break;
            TIndexDef d;
            d.Name = t->TagName;
            if (t->KeyExpression.find('(') != std::string::npos) {
                d.IsExpression = true;
                d.Expression = t->KeyExpression;
            } else {
                for (char c : t->KeyExpression) {
                    if (c == ' ') continue;
                    d.Fields += (c == '+' || c == '-') ? ';' : c;
                }
            }
            FIndexDefs.push_back(d);
        }
    }
    FIndexDefsValid = Handler != nullptr;
}

int TZedirizDataSet::IndexTagCount() const {
    CheckActive();
    return Handler->TagCount();
}

std::string TZedirizDataSet::IndexTagName(int n) const {
    CheckActive();
    ZDobjIndexTag* t = Handler->TagByNumber(n);
    return t ? t->TagName : std::string();
}

std::string TZedirizDataSet::IndexTagExpression(int n) const {
    CheckActive();
    ZDobjIndexTag* t = Handler->TagByNumber(n);
    return t ? t->KeyExpression : std::string();
}

// ---- error events ----

void TZedirizDataSet::CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& event) {
    for (;;) {
        try {
            op();
            return;
        } catch (const EZedirizError& e) {
            TDataAction action = TDataAction::Fail;
            if (event) event(*this, e, action);
            if (action == TDataAction::Fail) throw;
            if (action == TDataAction::Abort) throw EAbort();
        }
    }
}

// ---- master link ----

void TZedirizDataSet::SetMasterSource(TZedirizDataSet* master) {
    if (master == FMaster) return;
    for (TZedirizDataSet* p = master; p; p = p->FMaster)
        if (p == this) throw EDatabaseError("Circular datalinks are not allowed");
    if (FMaster) std::erase(FMaster->FDetails, this);
    FMaster = master;
    if (master) master->FDetails.push_back(this);
    if (!Handler) return;
    CheckBrowse();
    if (!master) {
        Handler->ClearRange();
        First();
    } else {
        ApplyMasterRange(true);
    }
    NotifyChanged();
}

void TZedirizDataSet::SetMasterFields(const std::string& fields) {
    FMasterFields = fields;
    if (!Handler || !FMaster) return;
    CheckBrowse();
    ApplyMasterRange(true);
    NotifyChanged();
}

void TZedirizDataSet::NotifyDetails() {
    if (FQuietDetails > 0 || FDetails.empty()) return;
    const std::vector<TZedirizDataSet*> details = FDetails;
    for (TZedirizDataSet* d : details) d->MasterChanged();
}

void TZedirizDataSet::MasterChanged() {
    if (!Handler) return;
    CheckBrowse();
    ApplyMasterRange(true);
    NotifyChanged();
}

// The key of the master's current record in the detail's active tag: the
// master's fields stored into the first fields of the tag's key on a blank
// record, and the key expression evaluated there. covered (for a text key):
// the part of the key text that the master's fields make, found by
// evaluating the key again with the other fields filled differently.
bool TZedirizDataSet::MasterKeyValue(TzdVariant& key, std::string* covered) {
    ZDobjIndexTag* tag = Handler->ActiveTag;
    if (!tag) throw EDatabaseError(zdFormat("Master/Detail relation failed, no index open for %s", {FTableName}));
    std::vector<std::string> names;
    for (const auto& n : SplitList(FMasterFields)) names.push_back(n);
    if (names.empty()) return false;
    std::vector<std::string> keyFields;
    {
        const std::string list = ZDO_dBHandler::TagFieldList(tag);
        size_t pos = 0;
        while (pos < list.size()) {
            std::string n = Trimmed(ZDO_dBaseFld::SplitName(list, pos));
            if (!n.empty()) keyFields.push_back(n);
        }
    }
    if (keyFields.size() < names.size())
        throw EDatabaseError(zdFormat("Master/Detail relation failed, field missmatch for %s", {FTableName}));
    std::string detailNames;
    std::vector<std::optional<std::string>> values;
    for (size_t i = 0; i < names.size(); ++i) {
        detailNames += (i ? ";" : "") + keyFields[i];
        values.push_back(ToStored(FMaster->FieldText(FMaster->CheckedIndex(names[i]))));
    }
    DBFObject& h = *Handler;
    std::vector<uint8_t> scratch(static_cast<size_t>(h.RecordLength) + 1, ' ');
    uint8_t* own = h.CurrentRecord;
    h.StoreFields(scratch.data(), detailNames, values);
    std::vector<uint8_t> other = scratch;
    TzdVariant otherKey;
    try {
        h.CurrentRecord = scratch.data();
        tag->EvaluateKey(key);
        if (covered && key.Kind == vkText && names.size() < keyFields.size()) {
            for (size_t i = names.size(); i < keyFields.size(); ++i) {
                const TzdFieldDesc& f = h.FieldByName(keyFields[i]);
                std::string fill;
                switch (f.Type) {
                case 'C': fill.assign(static_cast<size_t>(f.Length), 'Z'); break;
                case 'N':
                case 'F': fill.assign(static_cast<size_t>(f.Length), '9'); break;
                case 'D': fill = "99991231"; break;
                case 'L': fill = "T"; break;
                default: continue;
                }
                h.PutFieldText(f, fill, other.data());
            }
            h.CurrentRecord = other.data();
            tag->EvaluateKey(otherKey);
        }
    } catch (...) {
        h.CurrentRecord = own;
        throw;
    }
    h.CurrentRecord = own;
    if (covered && key.Kind == vkText) {
        *covered = key.AsString();
        if (names.size() < keyFields.size()) {
            const std::string b = otherKey.AsString();
            size_t n = 0;
            while (n < covered->size() && n < b.size() && (*covered)[n] == b[n]) ++n;
            covered->resize(n);
        }
    }
    return true;
}

std::string TZedirizDataSet::MasterKey() {
    CheckActive();
    if (!FMaster) return {};
    if (!Handler->ActiveTag)
        throw EDatabaseError(zdFormat("Master/Detail relation failed, no index open for %s", {FTableName}));
    if (FMaster->State() == TDataSetState::Insert) return std::string(1, '\x01');
    TzdVariant key;
    if (!MasterKeyValue(key, nullptr)) return {};
    return key.AsString();
}

void TZedirizDataSet::ApplyMasterRange(bool move) {
    if (!Handler || !FMaster) return;
    const bool linked = FMaster->Active() && !FMaster->IsEmpty() && !SplitList(FMasterFields).empty();
    if (!linked) {
        Handler->ClearRange();
        if (move) First();
        return;
    }
    if (!Handler->ActiveTag)
        throw EDatabaseError(zdFormat("Master/Detail relation failed, no index open for %s", {FTableName}));
    // A record the master is still inserting has no details yet.
    if (FMaster->State() == TDataSetState::Insert) return;
    TzdVariant key, low, high;
    std::string covered;
    MasterKeyValue(key, &covered);
    low.Assign(&key);
    high.Assign(&key);
    // A text key matches on the part the master's fields make, in full:
    // "K1ABC" does not take the records of "K1ABCD", and the fields after
    // them (blank on the master's side) do not count. The range drops
    // trailing blanks from its bounds, so the high bound ends with a byte
    // above every key byte.
    if (key.Kind == vkText && Handler->ActiveTag->Ascending) {
        low.PutString(covered);
        high.PutString(covered + '\xFF');
    }
    Handler->SetRange(&low, &high, 1, 1, 1);
    if (move) First();
}

}  // namespace zent::dbf
