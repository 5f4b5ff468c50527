// Field access of the table: typed reads and writes of every field type.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "zd6_date.h"
#include "zd6_dbf.h"
#include "zd6_tool.h"

namespace zent::dbf {

namespace {
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
std::string ltrim(std::string s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}
int64_t le64s(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}
void putLe64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The top byte is widened to unsigned before the shift, so a value with its high bit set does not
// overflow a signed int on the way to a negative result.
int32_t le32s(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Links the day number in a T field with the milliseconds handed to callers. Day 2451545 (1
// January 2000) becomes 2451545 - 1721425 = 730120 days, times kMsPerDay.
constexpr int64_t kJulianYear1 = 1721425;  // Julian day of 1 January of the year 1, less one
constexpr double kMsPerDay = 86400000.0;

// The view of the table that expressions use.
class TableFieldAccess final : public TzdFieldAccess {
public:
    // Only a reference is kept, so each call sees the table's present CurrentRecord, including a
    // scratch record put there by StoreFields. The table owns this object, which therefore must
    // not be used after the table is gone.
    explicit TableFieldAccess(ZDO_dBaseFld& t) : t_(t) {}
    int FieldCount() const override { return t_.FieldCount; }
    int FieldNumber(const std::string& name) const override { return t_.FieldNumber(name); }
    std::string FieldName(int n) const override { return t_.FieldName(n); }
    char FieldType(int n) const override { return t_.FieldType(n); }
    int FieldLength(int n) const override { return t_.FieldLength(n); }
    int FieldDecimals(int n) const override { return t_.FieldDecimals(n); }
    // Gives the same text as TextByNumber, padding included; the cast is there because this method
    // is const and the table's is not.
    std::string FieldRaw(int n) const override { return const_cast<ZDO_dBaseFld&>(t_).TextByNumber(n); }
    std::string TextByNumber(int n) override { return t_.TextByNumber(n); }
    double NumberByNumber(int n) override { return t_.NumberByNumber(n); }
    int32_t DateByNumber(int n) override { return t_.DateByNumber(n); }
    bool LogicalByNumber(int n) override { return t_.LogicalByNumber(n); }
    std::string MemoTextByNumber(int n) override { return t_.MemoTextByNumber(n); }
    int32_t RecNo() const override { return t_.RecNo; }
    bool IsDeleted() const override { return t_.IsDeleted(); }
    bool AtBOF() const override { return t_.AtBOF; }
    bool AtEOF() const override { return t_.AtEOF; }
    std::string AliasName() const override { return t_.AliasName; }
    std::string TableFileName() const override { return t_.FileName; }

private:
    ZDO_dBaseFld& t_;
};
}  // namespace

ZDO_dBaseFld::ZDO_dBaseFld(const std::string& name, const std::string& password, bool readWrite, bool shared)
    : ZDO_dBaseDBF(name, password, readWrite, shared) {
    // Byte 0 of a record is the deletion flag, so the first field starts at 1. A C field of 20
    // followed by an N field of 8 get the offsets 1 and 21.
    int32_t offset = 1;
    for (int32_t i = 0; i < FieldCount; ++i) {
        uint8_t* d = Descriptors.data() + i * 32;
        TzdFieldDesc f;
        size_t len = 0;
        while (len < 11 && d[len] != 0) ++len;
        f.Name = rtrim(std::string(reinterpret_cast<const char*>(d), len));
        f.Type = static_cast<char>(d[11]);
        // Only a C field uses byte 17 as the high byte of its length; for the other types that
        // byte holds the decimals. The builder stores them the same way.
        f.Length = d[16] + (f.Type == 'C' ? 256 * d[17] : 0);
        f.Decimals = f.Type == 'C' ? 0 : d[17];
        f.Offset = offset;
        f.Number = i + 1;
        // Offset and field number are put back into the descriptor in memory, so that Descriptors
        // agrees with Fields; nothing is written to the file here.
        putLe32(d + 12, static_cast<uint32_t>(offset));
        d[26] = static_cast<uint8_t>(f.Number);
        d[27] = static_cast<uint8_t>(f.Number >> 8);
        offset += f.Length;
        Fields.push_back(std::move(f));
    }
    Access = std::make_unique<TableFieldAccess>(*this);
}

ZDO_dBaseFld::~ZDO_dBaseFld() = default;

const TzdFieldDesc* ZDO_dBaseFld::Field(int n) const {
    // Field numbers count from 1. The methods that take a number rely on this null: reads then
    // give 0, false or empty text, and writes return false instead of raising.
    if (n < 1 || n > static_cast<int>(Fields.size())) return nullptr;
    return &Fields[static_cast<size_t>(n - 1)];
}

// Builds the field's name for error messages, such as "CUSTOMER->CITY".
std::string ZDO_dBaseFld::FieldRef(const TzdFieldDesc& f) const { return UpperStr(BareFileName(FileName)) + "->" + f.Name; }

bool ZDO_dBaseFld::IsBinary(const TzdFieldDesc& f) const {
    // The same letter means different storage by table type. In a 0x30 table a B field is an
    // 8-byte double and an M field a 4-byte block number; in the others both hold the block number
    // as text.
    return TableType == 0x30 && std::string_view("BGIMTY").find(f.Type) != std::string_view::npos;
}

bool ZDO_dBaseFld::FieldIndex(const std::string& name, int& number) const {
    std::string n = rtrim(name);
    number = 0;
    // A stored name has at most ten characters once opened from a well-formed descriptor, so a
    // longer one is refused outright and not cut to fit. Case and trailing spaces are ignored, and
    // of two fields with one name the first is found.
    if (n.size() > 10) return false;
    for (const auto& f : Fields)
        if (CompareStrNoCase(f.Name, n) == 0) {
            number = f.Number;
            return true;
        }
    return false;
}

int ZDO_dBaseFld::FieldNumber(const std::string& name) const {
    int n = 0;
    // Returns 0 for an unknown name, where FieldByName raises an error.
    return FieldIndex(name, n) ? n : 0;
}

const TzdFieldDesc& ZDO_dBaseFld::FieldByName(const std::string& name) {
    int n = 0;
    if (!FieldIndex(name, n)) throw EZedirizError(zdFormat("There is no field name %s", {FileName + "->" + name}));
    return Fields[static_cast<size_t>(n - 1)];
}

const TzdFieldDesc& ZDO_dBaseFld::TypedField(const std::string& name, char wanted) {
    const TzdFieldDesc& f = FieldByName(name);
    bool fits = f.Type == wanted || (wanted == 'N' && std::string_view("BFGIM").find(f.Type) != std::string_view::npos) ||
                (wanted == 'G' && (f.Type == 'B' || f.Type == 'M'));
    if (!fits) throw EZedirizError(zdFormat("Field %s is the incorrect type", {name}));
    return f;
}

std::string ZDO_dBaseFld::GetFieldText(const TzdFieldDesc& f, const uint8_t* record) const {
    // The full width is returned with its padding; callers trim it where they need to.
    return std::string(reinterpret_cast<const char*>(record + f.Offset), static_cast<size_t>(f.Length));
}

void ZDO_dBaseFld::PutFieldText(const TzdFieldDesc& f, const std::string& text, uint8_t* record) {
    uint8_t* p = record + f.Offset;
    // The field is blanked first so that a shorter text leaves no rest of the old one. C, D and L
    // are set to the left and other types to the right: "42" in an N field of 5 becomes "   42".
    // Text that is too long loses its end, so number callers must check the width beforehand.
    std::memset(p, ' ', static_cast<size_t>(f.Length));
    if (!text.empty()) {
        size_t n = std::min(text.size(), static_cast<size_t>(f.Length));
        if (f.Type == 'C' || f.Type == 'D' || f.Type == 'L')
            std::memcpy(p, text.data(), n);
        else
            std::memcpy(p + f.Length - n, text.data(), n);
    }
    // Only the record in memory has changed; the flag marks it as differing from the file.
    RecordModified = true;
}

// ---- descriptors ----

int ZDO_dBaseFld::FieldDecimals(int n) const {
    auto* f = Field(n);
    return f ? f->Decimals : 0;
}
int ZDO_dBaseFld::FieldLength(int n) const {
    auto* f = Field(n);
    return f ? f->Length : 0;
}
int ZDO_dBaseFld::FieldOffset(int n) const {
    auto* f = Field(n);
    return f ? f->Offset : 0;
}
std::string ZDO_dBaseFld::FieldName(int n) const {
    auto* f = Field(n);
    return f ? f->Name : std::string();
}
char ZDO_dBaseFld::FieldType(int n) const {
    auto* f = Field(n);
    return f ? f->Type : '\0';
}

// ---- text ----

std::string ZDO_dBaseFld::TextByName(const std::string& name) { return TextByNumber(FieldByName(name).Number); }
std::string ZDO_dBaseFld::TextByNumber(int n) {
    auto* f = Field(n);
    return f ? GetFieldText(*f, CurrentRecord) : std::string();
}
bool ZDO_dBaseFld::PutTextByName(const std::string& name, const std::string& text) {
    return PutTextByNumber(FieldByName(name).Number, text);
}
bool ZDO_dBaseFld::PutTextByNumber(int n, const std::string& text) {
    auto* f = Field(n);
    if (!f) return false;
    PutFieldText(*f, text, CurrentRecord);
    return true;
}

// ---- dates ----

int32_t ZDO_dBaseFld::DateByName(const std::string& name) { return DateByNumber(TypedField(name, 'D').Number); }
int32_t ZDO_dBaseFld::DateByNumber(int n) {
    auto* f = Field(n);
    if (!f) return 0;
    std::string text = GetFieldText(*f, CurrentRecord);
    // The error is raised again with the table, the field and the text found, which the date
    // conversion alone does not know.
    try {
        return DBFDate().TextToJulian(text);
    } catch (const EZedirizError&) {
        throw EZedirizError(zdFormat("Invalid date in field %s", {FieldRef(*f) + " (" + text + ")"}));
    }
}
bool ZDO_dBaseFld::PutDateByName(const std::string& name, int32_t jd) {
    return PutDateByNumber(TypedField(name, 'D').Number, jd);
}
bool ZDO_dBaseFld::PutDateByNumber(int n, int32_t jd) {
    auto* f = Field(n);
    // A field of another type gives false here, whereas PutLogicalByNumber and PutNumberByNumber
    // raise an error for one.
    if (!f || f->Type != 'D') return false;
    // The day number -1 is refused before the field is touched, so the old date stays.
    if (jd == -1) throw EZedirizError(zdFormat("Invalid %s value for field %s", {"Date", f->Name}));
    PutFieldText(*f, DBFDate().JulianToDTOS(jd), CurrentRecord);
    return true;
}

// ---- logicals ----

bool ZDO_dBaseFld::LogicalByName(const std::string& name) { return LogicalByNumber(TypedField(name, 'L').Number); }
bool ZDO_dBaseFld::LogicalByNumber(int n) {
    auto* f = Field(n);
    if (!f) return false;
    char c = static_cast<char>(CurrentRecord[f->Offset]);
    // Whatever is not in LogicalTrueChars counts as false, so a caller cannot tell an unset field
    // from a false one.
    return c != 0 && LogicalTrueChars.find(c) != std::string_view::npos;
}
bool ZDO_dBaseFld::PutLogicalByName(const std::string& name, bool v) {
    return PutLogicalByNumber(FieldByName(name).Number, v);
}
bool ZDO_dBaseFld::PutLogicalByNumber(int n, bool v) {
    auto* f = Field(n);
    if (!f) return false;
    if (f->Type != 'L') throw EZedirizError(zdFormat("Invalid %s value for field %s", {"Logical", f->Name}));
    // Of the characters accepted on reading, the first in each list is the one written.
    PutFieldText(*f, std::string(1, v ? LogicalTrueChars[0] : LogicalFalseChars[0]), CurrentRecord);
    return true;
}

// ---- numbers ----

double ZDO_dBaseFld::NumberByName(const std::string& name) { return NumberByNumber(TypedField(name, 'N').Number); }
double ZDO_dBaseFld::NumberByNumber(int n) {
    auto* f = Field(n);
    if (!f) return 0;
    const uint8_t* p = CurrentRecord + f->Offset;
    if (IsBinary(*f)) {
        switch (f->Type) {
        case 'B': {
            double d;
            // The field may start at any offset in the record, so the double is copied out and not
            // read through a cast pointer.
            std::memcpy(&d, p, 8);
            return d;
        }
        case 'T': {
            // Eight zero bytes are an empty date and time. Without this test they would come out
            // as -1721425 days in milliseconds.
            bool zero = std::all_of(p, p + 8, [](uint8_t b) { return b == 0; });
            if (zero) return 0;
            return (double(le32s(p)) - kJulianYear1) * kMsPerDay + double(le32s(p + 4));
        }
        // The integer counts ten-thousandths: 123456 is 12.3456.
        case 'Y': return double(le64s(p)) / 10000.0;
        default:  // G, I, M
            // A blank field means no block. Read as an integer, four spaces (0x20202020) would be
            // block 538976288.
            if (std::memcmp(p, "    ", 4) == 0) return 0;
            return le32s(p);
        }
    }
    std::string text = rtrim(GetFieldText(*f, CurrentRecord));
    // A blank number reads as 0 and is not an error; use TextByNumber to tell the two apart.
    if (ltrim(text).empty()) return 0;
    double v = 0;
    if (!zdParseNumber(text, v))
        throw EZedirizError(zdFormat("Invalid numeric value in field %s", {FieldRef(*f) + " (" + text + ")"}));
    return v;
}
bool ZDO_dBaseFld::PutNumberByName(const std::string& name, double v) {
    return PutNumberByNumber(TypedField(name, 'N').Number, v);
}
bool ZDO_dBaseFld::PutNumberByNumber(int n, double v) {
    auto* f = Field(n);
    if (!f) return false;
    const bool vfp = TableType == 0x30;
    // I, T and Y are taken only in a 0x30 table, where they have a binary form. N and F fields are
    // stored as text there too.
    const bool allowed = std::string_view("BFGMN").find(f->Type) != std::string_view::npos ||
                         (vfp && std::string_view("ITY").find(f->Type) != std::string_view::npos);
    if (!allowed) throw EZedirizError(zdFormat("Field %s is the incorrect type", {f->Name}));
    uint8_t* p = CurrentRecord + f->Offset;
    if (IsBinary(*f)) {
        auto tooBig = [&] {
            return EZedirizError(zdFormat("numeric value too big in field %s", {f->Name + " - " + zdFloatText(v)}));
        };
        switch (f->Type) {
        case 'B': std::memcpy(p, &v, 8); break;
        case 'T': {
            // Zero is stored as the empty value, the form NumberByNumber turns back into 0.
            if (v == 0) {
                std::memset(p, 0, 8);
                break;
            }
            // Whole days go to the first four bytes and the remaining milliseconds to the last
            // four. For 90000000 that is 1 day, stored as 1721426, and 3600000 ms.
            double days = std::trunc(v / kMsPerDay);
            double jd = days + kJulianYear1;
            // The test asks for "not in range" because a NaN fails both comparisons and is refused
            // that way; the plain opposite would let it through to the cast.
            if (!(jd >= 0 && jd <= 2147483647.0)) throw tooBig();
            putLe32(p, static_cast<uint32_t>(static_cast<int32_t>(jd)));
            putLe32(p + 4, static_cast<uint32_t>(static_cast<int32_t>(std::trunc(v - days * kMsPerDay))));
            break;
        }
        case 'Y': {
            double scaled = std::nearbyint(v * 10000.0);  // halves to even
            // The limit lies just below 2 to the power 63 (about 9.22e18), so the cast to int64_t
            // cannot overflow.
            if (!(std::fabs(scaled) < 9.2e18)) throw tooBig();
            putLe64(p, static_cast<uint64_t>(static_cast<int64_t>(scaled)));
            break;
        }
        default: {
            // The fraction is dropped toward zero: 3.9 gives 3 and -3.9 gives -3.
            double t = std::trunc(v);
            if (!(t >= -2147483648.0 && t <= 2147483647.0)) throw tooBig();
            putLe32(p, static_cast<uint32_t>(static_cast<int32_t>(t)));
        }
        }
        RecordModified = true;
        return true;
    }
    const bool memoRef = f->Type == 'B' || f->Type == 'G' || f->Type == 'M';
    const int width = memoRef ? 10 : f->Length;
    const int decimals = memoRef ? 0 : f->Decimals;
    // An infinity or NaN has no digits to store. One star more than the width makes the text too
    // long, so the check below refuses it.
    std::string text = std::isfinite(v) ? zdFormatNumber(v, width, decimals) : std::string(width + 1, '*');
    // PutFieldText would cut the text without notice and leave a different number, so the width is
    // checked first. A text of 7 characters for a field of 5 raises the error and the record stays
    // as it was.
    if (static_cast<int>(text.size()) > f->Length)
        throw EZedirizError(zdFormat("numeric value too big in field %s", {f->Name + " - " + ltrim(text)}));
    PutFieldText(*f, text, CurrentRecord);
    return true;
}

// ---- display and input text ----

std::string ZDO_dBaseFld::DisplayByName(const std::string& name) { return DisplayByNumber(FieldByName(name).Number); }
std::string ZDO_dBaseFld::DisplayByNumber(int n) {
    auto* f = Field(n);
    if (!f) return {};
    std::string text = rtrim(GetFieldText(*f, CurrentRecord));
    switch (f->Type) {
    // Capitals tell that there is a memo. The comparison is by characters: "12" ranks above "0",
    // while a blank field or a plain "0" does not.
    case 'B': return ltrim(text) > "0" ? "--BINARY--" : "--binary--";
    case 'G': return ltrim(text) > "0" ? "-GENERAL--" : "-general--";
    case 'D': return rtrim(DBFDate().JulianToText(DateByNumber(n)));
    case 'F':
    case 'N': {
        std::string t = ltrim(text);
        // A blank number is shown as zero with the field's decimals, in line with NumberByNumber.
        if (t.empty()) t = ltrim(zdFormatNumber(0, f->Length, f->Decimals));
        return t;
    }
    case 'L': return LogicalByNumber(n) ? "T" : "F";
    case 'M': {
        std::string m = MemoTextByNumber(n);
        return m;
    }
    default: return text;
    }
}

bool ZDO_dBaseFld::PutValueByName(const std::string& name, const std::string& text) {
    return PutValueByNumber(FieldByName(name).Number, text);
}
bool ZDO_dBaseFld::PutValueByNumber(int n, const std::string& text) {
    auto* f = Field(n);
    if (!f) return false;
    switch (f->Type) {
    case 'D': return PutDateByNumber(n, DBFDate().TextToJulian(text));
    case 'F':
    case 'N': {
        std::string t = rtrim(text);
        double v = 0;
        // Blank text is accepted and stored as 0; anything else must parse as a number.
        if (!ltrim(t).empty() && !zdParseNumber(t, v))
            throw EZedirizError(zdFormat("Invalid %s value for field %s", {"Number", f->Name}));
        return PutNumberByNumber(n, v);
    }
    case 'L': {
        // Empty text means false. Otherwise the first character decides if it is in one of the two
        // lists, and only if it is in neither must the whole text be a number.
        char c = text.empty() ? 'F' : text[0];
        bool v;
        if (LogicalTrueChars.find(c) != std::string_view::npos)
            v = true;
        else if (LogicalFalseChars.find(c) != std::string_view::npos)
            v = false;
        else {
            double d = 0;
            // The bound keeps the cast below within range, and its negated form refuses a NaN as
            // well. The cast drops the fraction, so -0.5 counts as false.
            if (!zdParseNumber(text, d) || !(std::fabs(d) < 9.2e18))
                throw EZedirizError(zdFormat("Invalid %s value for field %s", {"Logical", f->Name}));
            v = static_cast<long long>(d) != 0;
        }
        return PutLogicalByNumber(n, v);
    }
    // The memo file is written at once, but the block number only goes into the record in memory,
    // which still has to be written.
    case 'M': WriteMemo(n, text.data(), static_cast<int64_t>(text.size())); return true;
    default: PutFieldText(*f, text, CurrentRecord); return true;
    }
}

bool ZDO_dBaseFld::BlankRecord() {
    // This also sets byte 0 to a space, so the record counts as not deleted.
    std::memset(CurrentRecord, ' ', static_cast<size_t>(RecordLength));
    for (const auto& f : Fields) {
        // Binary fields need real zeros, since spaces would be read as data. F and N fields get a
        // written zero, and memo fields in text form stay blank, which means no memo.
        if (f.Type == 'F' || f.Type == 'N' || IsBinary(f)) PutNumberByNumber(f.Number, 0);
    }
    RecordModified = true;
    RecordEvent(0, 0);
    return true;
}

// In shared mode the flag is flipped on the record as it is on disk, read
// again under its lock, so a stale buffer never overwrites another's edit.
void ZDO_dBaseFld::SetDeletedFlag(char flag) {
    if (Shared && RecNo >= 1 && RecNo <= RecordCount && TableState != 3) {
        SetDeletedFlagShared(flag);
        return;
    }
    // A flag that already has the wanted value costs no write.
    if (CurrentRecord[0] == static_cast<uint8_t>(flag)) return;
    CurrentRecord[0] = static_cast<uint8_t>(flag);
    RecordModified = true;
    WriteRecord(RecNo);
}
void ZDO_dBaseFld::MarkDeleted() { SetDeletedFlag('*'); }
void ZDO_dBaseFld::MarkUndeleted() { SetDeletedFlag(' '); }

// ---- memo fields ----

ZDobjMemo* ZDO_dBaseFld::MemoFor(int n) {
    auto* f = Field(n);
    // Null for a field without a memo or a number out of range, which the memo methods below
    // answer with 0, false or empty text.
    if (!f || (f->Type != 'B' && f->Type != 'G' && f->Type != 'M')) return nullptr;
    return MemoFile();
}

namespace {
int32_t blockOf(double v) {
    // A number that cannot be a block, such as a negative one, a NaN or one beyond int32_t,
    // becomes 0, which stands for no memo.
    if (!(v >= 0 && v <= 2147483647.0)) return 0;
    return static_cast<int32_t>(v);
}
}  // namespace

int64_t ZDO_dBaseFld::MemoLength(int n) {
    ZDobjMemo* m = MemoFor(n);
    if (!m) return 0;
    return std::max<int64_t>(m->MemoSize(blockOf(NumberByNumber(n))), 0);
}

bool ZDO_dBaseFld::ReadMemo(int n, void* buffer, int64_t& length) {
    ZDobjMemo* m = MemoFor(n);
    // Here length keeps the value the caller gave it.
    if (!m) return false;
    m->ReadMemo(buffer, blockOf(NumberByNumber(n)), length);
    return true;
}

int32_t ZDO_dBaseFld::WriteMemo(int n, const void* buffer, int64_t length) {
    ZDobjMemo* m = MemoFor(n);
    if (!m) return 0;
    int32_t block = blockOf(NumberByNumber(n));
    int64_t len = length;
    // The memo goes first and the record after it: if this call raises an error, the field still
    // holds its old block number.
    int32_t r = m->WriteMemo(buffer, block, len);
    // No memo is left blank in a text-form field: other readers take the
    // number 0 for block 0, the file header.
    if (len == 0 && !IsBinary(Fields[static_cast<size_t>(n - 1)]))
        PutFieldText(Fields[static_cast<size_t>(n - 1)], "", CurrentRecord);
    else
        PutNumberByNumber(n, len == 0 ? 0 : block);
    return r;
}

std::string ZDO_dBaseFld::MemoTextByNumber(int n) {
    ZDobjMemo* m = MemoFor(n);
    if (!m) return {};
    std::string s = m->ReadMemoText(blockOf(NumberByNumber(n)));
    // Text ends at the first zero byte. ReadMemo does no such cut and suits binary contents.
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

// ---- scratch records ----

std::string ZDO_dBaseFld::SplitName(const std::string& list, size_t& position) {
    // Each call moves position past the next semicolon. "A;;B" gives "A", an empty name and "B",
    // so an empty result does not mark the end; callers compare position with the length. A
    // semicolon at the very end adds no further name.
    if (position >= list.size()) return {};
    size_t semi = list.find(';', position);
    std::string part = list.substr(position, semi == std::string::npos ? std::string::npos : semi - position);
    position = semi == std::string::npos ? list.size() : semi + 1;
    return rtrim(ltrim(part));
}

void ZDO_dBaseFld::StoreFields(uint8_t* record, const std::string& names,
                               const std::vector<std::optional<std::string>>& values) {
    // The put methods write to CurrentRecord, so it is pointed at the caller's block for the time
    // of the call. That block must hold RecordLength bytes, as BlankRecord fills them all. Naming
    // an M field also writes to the memo file, not just to the block.
    CurrentRecord = record;
    try {
        BlankRecord();
        std::vector<std::string> list;
        for (size_t pos = 0; pos < names.size();) list.push_back(SplitName(names, pos));
        for (size_t i = 0; i < list.size(); ++i) {
            // Values beyond the last name are ignored.
            std::string v = i < values.size() && values[i] ? *values[i] : std::string();
            PutValueByName(list[i], v);
        }
    } catch (...) {
        // CurrentRecord must not keep pointing at the caller's block, which may be gone by the
        // next access, so it returns to the table's own buffer on failure too.
        CurrentRecord = RecordBuffer.data();
        throw;
    }
    CurrentRecord = RecordBuffer.data();
}

}  // namespace zent::dbf
