// A table of one record for expression tests: the fields the logbook's keys
// and filters name, with their stored text.
#pragma once

#include "zdExpTableLink.h"

#include <charconv>
#include <vector>

namespace zent::dbf::testing {

// One column with its stored text. raw is padded to length as in a record, so BAND holds "   20"
// for a length of 5.
struct FakeField {
    std::string name;
    char type;
    int length;
    int decimals;
    std::string raw;
};

class FakeTable : public TzdFieldAccess {
public:
    std::vector<FakeField> fields{
        {"STATION", 'C', 10, 0, "QQ1XYZ/P  "},
        {"BAND", 'N', 5, 0, "   20"},
        {"DATE", 'D', 8, 0, "19800101"},
        {"TIME", 'C', 4, 0, "1234"},
        {"QSL", 'L', 1, 0, "T"},
        {"FREQ", 'N', 10, 3, "    14.070"},
        {"NOTES", 'M', 10, 0, "         1"},
        {"COUNT", 'I', 4, 0, std::string("\x01\0\0\0", 4)},
    };
    std::string memo = "memo text";
    int32_t recNo = 7;
    bool deleted = false;

    // Replaces the stored text as given, without padding or cutting it to the field length. The
    // name must be one of the fields, because the result of FieldNumber is used as an index
    // unchecked.
    void Set(const std::string& name, const std::string& raw) { fields[FieldNumber(name) - 1].raw = raw; }

    int FieldCount() const override { return static_cast<int>(fields.size()); }
    // Field numbers start at 1, which leaves 0 to mean not found. The name asked for is
    // upper-cased before comparing, so names in the list must be in capitals to match.
    int FieldNumber(const std::string& name) const override {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == UpperStr(name)) return static_cast<int>(i) + 1;
        return 0;
    }
    std::string FieldName(int n) const override { return fields[n - 1].name; }
    char FieldType(int n) const override { return fields[n - 1].type; }
    int FieldLength(int n) const override { return fields[n - 1].length; }
    int FieldDecimals(int n) const override { return fields[n - 1].decimals; }
    std::string FieldRaw(int n) const override { return fields[n - 1].raw; }
    // Trailing spaces are kept: STATION gives all ten characters, "QQ1XYZ/P  ".
    std::string TextByNumber(int n) override { return fields[n - 1].raw; }
    double NumberByNumber(int n) override {
        std::string s = fields[n - 1].raw;
        // from_chars does not skip leading spaces, so "    14.070" must become "14.070" first. A
        // blank field is erased completely; parsing then fails and v stays 0.
        s.erase(0, s.find_first_not_of(' '));
        double v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    }
    int32_t DateByNumber(int n) override { return DBFDate().TextToJulian(fields[n - 1].raw); }
    bool LogicalByNumber(int n) override { return LogicalTrue(fields[n - 1].raw); }
    // The number is ignored, so any field gives the same memo text; the raw value of NOTES plays
    // no part.
    std::string MemoTextByNumber(int) override { return memo; }
    int32_t RecNo() const override { return recNo; }
    bool IsDeleted() const override { return deleted; }
    // The single record is always current, so neither end is ever reached.
    bool AtBOF() const override { return false; }
    bool AtEOF() const override { return false; }
    std::string AliasName() const override { return "LOGBOOK"; }
    std::string TableFileName() const override { return "logbook.dbf"; }

private:
    // The first character decides, and empty text counts as false.
    static bool LogicalTrue(const std::string& s) { return !s.empty() && std::string_view("TtYyJj").find(s[0]) != std::string_view::npos; }
};

}  // namespace zent::dbf::testing
