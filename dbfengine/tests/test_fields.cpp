/*
 * Checks how a table object turns field values into record bytes and back, on small tables written
 * to a temporary directory. Most tests start with BlankRecord, change the record buffer through
 * the Put methods and read it again as raw text, typed value or display text. The delete tests go
 * on to the file itself, reading its bytes or opening it through a second table object. Errors are
 * compared by their full message, so the wording is part of what is held fixed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dbf_fixture.h"
#include "zd6_date.h"
#include "zd6_dbf.h"

using namespace zent::dbf;
using dbftest::ErrorMessage;

namespace {
// Every test gets its own freshly written log.dbf with field descriptors but no records, so a test
// that needs a stored record appends it first.
struct FieldTest : ::testing::Test {
    std::string dir = dbftest::TempDir("fields");
    std::unique_ptr<ZDO_dBaseFld> t;
    void SetUp() override {
        dbftest::WriteFile(dir + "/log.dbf",
                           dbftest::MakeTable(0x03, {{"NUMBER", 'N', 20, 4},
                                                     {"STATION", 'C', 15},
                                                     {"DATE", 'D', 8},
                                                     {"QSL", 'L', 1},
                                                     {"BAND", 'N', 3},
                                                     {"NOTES", 'C', 300}}));
        t = std::make_unique<ZDO_dBaseFld>(dir + "/log.dbf", "", true, false);
    }
    // The stored characters with their padding, as opposed to the trimmed DisplayByNumber.
    std::string field(int n) { return t->TextByNumber(n); }
};
}  // namespace

TEST_F(FieldTest, DescriptorsAndLookup) {
    EXPECT_EQ(t->FieldCount, 6);
    // Offsets count from the delete mark at byte 0, so the first field starts at 1 and the second
    // at 1 + 20 = 21.
    EXPECT_EQ(t->FieldOffset(1), 1);
    EXPECT_EQ(t->FieldOffset(2), 21);
    EXPECT_EQ(t->FieldLength(6), 300);  // length byte 44, high byte 1
    EXPECT_EQ(t->FieldDecimals(1), 4);
    // The high byte of the long character field's length must not show up as a number of decimals.
    EXPECT_EQ(t->FieldDecimals(6), 0);
    EXPECT_EQ(t->FieldType(3), 'D');
    EXPECT_EQ(t->FieldName(2), "STATION");
    // Lookup ignores case and trailing blanks, but a longer name that merely begins with a field's
    // name finds nothing and gives 0.
    EXPECT_EQ(t->FieldNumber("station  "), 2);
    EXPECT_EQ(t->FieldNumber("STATIONXXXXX"), 0);
    // A field number out of range gives an empty or zero answer or a refused put, while an unknown
    // name throws.
    EXPECT_EQ(t->FieldName(0), "");
    EXPECT_EQ(t->FieldLength(7), 0);
    EXPECT_FALSE(t->PutTextByNumber(7, "x"));
    EXPECT_EQ(ErrorMessage([&] { t->FieldByName("NOPE"); }), "There is no field name " + dir + "/log.dbf->NOPE");
    EXPECT_EQ(ErrorMessage([&] { t->DateByName("STATION"); }), "Field STATION is the incorrect type");
    auto& a = t->FieldAccess();
    EXPECT_EQ(a.FieldCount(), 6);
    EXPECT_EQ(a.FieldNumber("band"), 5);
    EXPECT_EQ(a.AliasName(), "LOG");
}

TEST_F(FieldTest, BlankRecordAndNumbers) {
    t->BlankRecord();
    // Width 20 with 4 decimals: 0.0000 takes six characters, which leaves 14 blanks in front.
    EXPECT_EQ(field(1), std::string(14, ' ') + "0.0000");
    EXPECT_EQ(field(2), std::string(15, ' '));
    EXPECT_EQ(field(5), "  0");
    EXPECT_TRUE(t->RecordModified);
    t->PutNumberByName("NUMBER", 20);
    EXPECT_EQ(field(1), std::string(13, ' ') + "20.0000");
    EXPECT_DOUBLE_EQ(t->NumberByName("NUMBER"), 20.0);
    // Five digits don't fit a width of 3. The put throws before it touches the buffer, so the old
    // value stays.
    EXPECT_EQ(ErrorMessage([&] { t->PutNumberByName("BAND", 12345); }), "numeric value too big in field BAND - 12345");
    EXPECT_EQ(field(5), "  0");  // unchanged
    EXPECT_EQ(ErrorMessage([&] { t->PutNumberByNumber(2, 1); }), "Field STATION is the incorrect type");
    // Text goes into a numeric field unchecked; the error comes when the field is read as a
    // number. Blanks read as 0.
    t->PutTextByNumber(5, "abc");
    EXPECT_EQ(ErrorMessage([&] { t->NumberByNumber(5); }), "Invalid numeric value in field LOG->BAND (abc)");
    t->PutTextByNumber(5, "   ");
    EXPECT_EQ(t->NumberByNumber(5), 0);
    EXPECT_EQ(t->DisplayByNumber(1), "20.0000");
    EXPECT_EQ(t->DisplayByNumber(5), "0");
    t->PutValueByName("NUMBER", "-1.5");
    EXPECT_EQ(t->DisplayByNumber(1), "-1.5000");
    // PutValueByName parses its text, unlike PutTextByNumber, and a decimal comma is refused.
    EXPECT_EQ(ErrorMessage([&] { t->PutValueByName("NUMBER", "1,5"); }), "Invalid Number value for field NUMBER");
}

TEST_F(FieldTest, TextIsCutAndAligned) {
    t->BlankRecord();
    t->PutTextByNumber(2, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(field(2), "ABCDEFGHIJKLMNO");
    t->PutTextByNumber(5, "12345");
    // As text, a value too long for a numeric field loses its right end without an error, whereas
    // PutNumberByName throws.
    EXPECT_EQ(field(5), "123");
    t->PutTextByNumber(5, "7");
    EXPECT_EQ(field(5), "  7");  // right-aligned for numbers
    t->PutTextByNumber(2, "K1ABC");
    EXPECT_EQ(t->DisplayByNumber(2), "K1ABC");
    EXPECT_EQ(t->FieldAccess().FieldRaw(2), "K1ABC          ");
}

TEST_F(FieldTest, Logicals) {
    t->BlankRecord();
    struct Case {
        const char* in;
        const char* stored;
    } cases[] = {{"Y", "T"}, {"n", "F"}, {"2", "T"}, {"0", "F"}, {"", "F"}, {"j", "T"}};
    for (auto& c : cases) {
        // Several letters and digits are accepted as input, but the field ends up holding T or F;
        // empty input counts as false.
        t->PutValueByNumber(4, c.in);
        EXPECT_EQ(field(4), c.stored) << c.in;
    }
    EXPECT_EQ(ErrorMessage([&] { t->PutValueByNumber(4, "X"); }), "Invalid Logical value for field QSL");
    EXPECT_EQ(ErrorMessage([&] { t->PutLogicalByNumber(2, true); }), "Invalid Logical value for field STATION");
    t->PutTextByNumber(4, "y");
    EXPECT_TRUE(t->LogicalByNumber(4));
    EXPECT_EQ(t->DisplayByNumber(4), "T");
    t->PutTextByNumber(4, " ");
    EXPECT_FALSE(t->LogicalByNumber(4));
}

TEST_F(FieldTest, Dates) {
    t->BlankRecord();
    // Day number 0 stands for a blank date in both directions: a blank field reads as 0, and
    // putting 0 stores eight spaces.
    EXPECT_EQ(t->DateByNumber(3), 0);
    EXPECT_EQ(t->DisplayByNumber(3), "");
    // Dates are Julian day numbers; 2444240 is 1 January 1980.
    t->PutDateByNumber(3, 2444240);
    EXPECT_EQ(field(3), "19800101");
    EXPECT_EQ(t->DisplayByNumber(3), "01/01/1980");
    // Month 13 and day 40 are digits but no date. Reading them gives 2415019, which is 30 December
    // 1899, and doesn't throw; letters in the field do.
    t->PutTextByNumber(3, "20051340");
    EXPECT_EQ(t->DateByNumber(3), 2415019);
    t->PutTextByNumber(3, "2005AB40");
    EXPECT_EQ(ErrorMessage([&] { t->DateByNumber(3); }), "Invalid date in field LOG->DATE (2005AB40)");
    EXPECT_EQ(ErrorMessage([&] { t->PutDateByNumber(3, -1); }), "Invalid Date value for field DATE");
    // A date put into a character field is refused with false, while reading one as a date by name
    // throws.
    EXPECT_FALSE(t->PutDateByNumber(2, 2444240));
    t->PutValueByNumber(3, "12/24/2024");
    EXPECT_EQ(field(3), "20241224");
    t->PutDateByNumber(3, 0);
    EXPECT_EQ(field(3), "        ");
}

TEST_F(FieldTest, StoreFieldsAndSplitName) {
    std::vector<uint8_t> scratch(static_cast<size_t>(t->RecordLength) + 1);
    t->StoreFields(scratch.data(), "STATION;BAND;QSL", {std::string("W1AW"), std::string("20")});  // QSL gets no value
    // StoreFields fills the caller's buffer, and CurrentRecord must point at the table's own
    // buffer again afterwards. The same is checked below after a call that throws on an unknown
    // name.
    EXPECT_EQ(t->CurrentRecord, t->RecordBuffer.data());
    std::string rec(reinterpret_cast<char*>(scratch.data()), t->RecordLength);
    EXPECT_EQ(rec.substr(21, 15), "W1AW           ");
    // With two values for three names, the logical field is stored as F, just as an empty value
    // is.
    EXPECT_EQ(rec.substr(44, 1), "F");
    EXPECT_EQ(rec.substr(45, 3), " 20");
    size_t pos = 0;
    // SplitName trims the name and moves pos on, so repeated calls with the same pos go through
    // the list.
    EXPECT_EQ(ZDO_dBaseFld::SplitName(" A ; B", pos), "A");
    EXPECT_EQ(ZDO_dBaseFld::SplitName(" A ; B", pos), "B");
    EXPECT_THROW(t->StoreFields(scratch.data(), "NOPE", {std::string("x")}), EZedirizError);
    EXPECT_EQ(t->CurrentRecord, t->RecordBuffer.data());
}

TEST_F(FieldTest, DeleteMarksAreWrittenAtOnce) {
    t->BlankRecord();
    t->PutTextByNumber(2, "K1");
    t->AppendRecord();
    t->MarkDeleted();
    EXPECT_TRUE(t->IsDeleted());
    // Record 1 starts right after the header, and its first byte is the delete mark.
    EXPECT_EQ(dbftest::ReadFile(dir + "/log.dbf")[t->HeaderLength], '*');
    // Marking again writes nothing: change the file behind its back and see it stay.
    std::string f = dbftest::ReadFile(dir + "/log.dbf");
    // Byte 21 of the record is the first character of STATION. If marking again wrote the whole
    // buffer, K would replace this Q.
    f[t->HeaderLength + 21] = 'Q';
    dbftest::WriteFile(dir + "/log.dbf", f);
    t->MarkDeleted();
    EXPECT_EQ(dbftest::ReadFile(dir + "/log.dbf")[t->HeaderLength + 21], 'Q');
    t->MarkUndeleted();
    EXPECT_FALSE(t->IsDeleted());
    EXPECT_EQ(dbftest::ReadFile(dir + "/log.dbf")[t->HeaderLength], ' ');
}

TEST_F(FieldTest, SharedDeleteKeepsAnotherUsersEdit) {
    // The fixture has the table open unshared, so it is closed before the two shared objects open
    // the file.
    t.reset();
    ZDO_dBaseFld a(dir + "/log.dbf", "", true, true);
    a.BlankRecord();
    a.PutTextByNumber(2, "OLD");
    a.AppendRecord();
    ZDO_dBaseFld b(dir + "/log.dbf", "", true, true);
    b.GoRecord(1);
    b.PutTextByNumber(2, "NEW");
    b.WriteRecord(1);
    // Only the mark may go to the file here. Writing a's whole buffer would bring OLD back over
    // b's edit.
    a.MarkDeleted();  // a's buffer still says OLD
    a.GoRecord(1);
    EXPECT_TRUE(a.IsDeleted());
    EXPECT_EQ(a.TextByNumber(2).substr(0, 3), "NEW");
}

TEST_F(FieldTest, VisualFoxProBinaryForms) {
    dbftest::WriteFile(dir + "/vfp.dbf", dbftest::MakeTable(0x30, {{"CASH", 'Y', 8, 4},
                                                                 {"WHEN", 'T', 8},
                                                                 {"COUNT", 'I', 4},
                                                                 {"RATIO", 'B', 8, 2}}));
    ZDO_dBaseFld v(dir + "/vfp.dbf", "", true, false);
    // The 33 is the 32-byte file header plus the byte that ends the descriptors; 263 more bytes
    // follow in a Visual FoxPro table, giving 424.
    EXPECT_EQ(v.HeaderLength, 32 * 4 + 33 + 263);
    v.BlankRecord();
    // A blank date-time is eight zero bytes, not spaces.
    EXPECT_EQ(v.TextByNumber(2), std::string(8, '\0'));
    v.PutNumberByNumber(1, 12.3456);
    std::string y = v.TextByNumber(1);
    // Currency is an integer scaled by 10000, low byte first: 12.3456 is kept as 123456, which
    // fits in the three bytes looked at.
    EXPECT_EQ(uint8_t(y[0]) | (uint8_t(y[1]) << 8) | (uint8_t(y[2]) << 16), 123456);
    EXPECT_DOUBLE_EQ(v.NumberByNumber(1), 12.3456);
    v.PutNumberByNumber(1, 0.00005);  // halves go to even
    EXPECT_DOUBLE_EQ(v.NumberByNumber(1), 0.0);
    // An integer field drops the fraction towards zero, so -7.9 becomes -7 and not -8.
    v.PutNumberByNumber(3, -7.9);
    EXPECT_EQ(v.NumberByNumber(3), -7);
    v.PutNumberByNumber(4, 2.5);
    EXPECT_EQ(v.NumberByNumber(4), 2.5);
    // 1 January 1980 12:00 as milliseconds from the start of the year 1.
    const double ms = (2444240.0 - 1721425.0) * 86400000.0 + 43200000.0;
    // The day difference is 722815, each day 86400000 ms, and 43200000 ms adds the half day to
    // noon.
    v.PutNumberByNumber(2, ms);
    EXPECT_DOUBLE_EQ(v.NumberByNumber(2), ms);
    std::string w = v.TextByNumber(2);
    // The first four bytes hold the Julian day, low byte first; the time of day is in the other
    // four.
    EXPECT_EQ(uint8_t(w[0]) | (uint8_t(w[1]) << 8) | (uint8_t(w[2]) << 16) | (uint32_t(uint8_t(w[3])) << 24), 2444240u);
    v.PutNumberByNumber(2, 0);
    EXPECT_EQ(v.TextByNumber(2), std::string(8, '\0'));
}
