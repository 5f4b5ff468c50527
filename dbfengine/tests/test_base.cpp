/*
 * Checks the engine's basic parts against known results: day counts, typed values and their
 * comparison, a paged set of numbers, an owning list, wildcard matching, code page tables, number
 * text, file names and block scrambling. Expected values are mostly literals; dates are also
 * checked against std::chrono, and the set against std::set. Tests that only read dates use the
 * object DBFDate() returns by reference, while the one that sets a date format builds its own. The
 * tests that need files work in directories from the fixture's TempDir.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "dbf_fixture.h"
#include "zd6_date.h"
#include "zd6_disk.h"
#include "zd6_glbl.h"

#include <random>
#include <set>
#include "zd6_tool.h"

using namespace zent::dbf;

TEST(DBFDate, DocumentedDays) {
    auto& d = DBFDate();
    EXPECT_EQ(d.JulianOffset, 2415019);
    EXPECT_EQ(d.TextToJulian("19800101"), 2444240);
    EXPECT_EQ(d.JulianToDTOS(2444240), "19800101");
    EXPECT_EQ(d.JulianToDTOS(0), "        ");
    // Blank and all-zero dates give 0, no date at all. Eight digits that form no valid date give
    // JulianOffset instead, so the two cases can be told apart.
    EXPECT_EQ(d.TextToJulian("        "), 0);
    EXPECT_EQ(d.TextToJulian("00000000"), 0);
    EXPECT_EQ(d.TextToJulian("20051340"), 2415019);  // no valid date: day count 0
    EXPECT_EQ(d.JulianDOW(2444240), 3);               // a Tuesday
    EXPECT_EQ(d.JulianDOW(0), 0);
}

TEST(DBFDate, AgreesWithTheStandardCalendarOverAllYears) {
    using namespace std::chrono;
    auto& d = DBFDate();
    const sys_days epoch = sys_days{year{1970} / January / 1};
    // 7 shares no factor with 400, so the steps reach every place in the 400-year leap cycle,
    // century years included.
    for (int y = 1; y <= 9999; y += 7) {
        for (unsigned m : {1u, 2u, 3u, 12u}) {
            // January 31 and February 28 lie before a leap day, March 31 and December 31 after it,
            // so a wrong leap rule shows up in the last two only.
            year_month_day ymd{year{y}, month{m}, day{m == 2 ? 28u : 31u}};
            if (!ymd.ok()) continue;
            // 2440588 is the day number of 1970-01-01. For 1980-01-01, 3652 days later, the sum is
            // 2444240, the value in the test above.
            int32_t jd = static_cast<int32_t>((sys_days{ymd} - epoch).count() + 2440588);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d%02u%02u", y, m, unsigned(ymd.day()));
            ASSERT_EQ(d.TextToJulian(buf), jd) << buf;
            ASSERT_EQ(d.JulianToDTOS(jd), buf);
            // c_encoding counts Sunday as 0. Adding 1 gives 1 to 7, which leaves 0 free for a
            // blank date.
            ASSERT_EQ(d.JulianDOW(jd), int(weekday{sys_days{ymd}}.c_encoding()) + 1) << buf;
        }
    }
}

TEST(DBFDate, PictureAndParsing) {
    TzdDBFDate d;
    d.ShortDateFormat = "M/d/yy";
    // The picture is in capitals and always shows the century, even though the format asks for a
    // two-digit year.
    EXPECT_EQ(d.DatePicture(), "M/D/YYYY");
    EXPECT_EQ(d.JulianToText(0), "        ");
    EXPECT_EQ(d.JulianToText(d.TextToJulian("20240305")), "3/5/2024");
    d.ShortDateFormat = "MM/DD/YYYY";
    EXPECT_EQ(d.JulianToText(d.TextToJulian("20240305")), "03/05/2024");
    EXPECT_EQ(d.TextToJulian("03/05/2024"), d.TextToJulian("20240305"));
    // Text with separators throws when month or day is out of range, unlike the eight-digit form
    // 20051340, which gives a number.
    EXPECT_THROW(d.TextToJulian("13/45/2024"), EZedirizError);
    EXPECT_THROW(d.TextToJulian("hello"), EZedirizError);
}

TEST(TzdVariant, CompareRules) {
    TzdVariant ab, abc;
    ab.PutString("AB");
    abc.PutString("ABC");
    int32_t pos = -1;
    // With 0 as the last argument AB matches the start of ABC. pos counts from 1, so 3 is the
    // first place where the two differ, just past the end of AB. With -1 the missing character
    // makes AB the lesser.
    EXPECT_EQ(ab.Compare(&abc, pos, nullptr, 0), 0);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(ab.Compare(&abc, pos, nullptr, -1), -1);
    EXPECT_EQ(abc.Compare(&ab, pos), 1);

    TzdVariant jul, raw, none, empty;
    jul.PutJulian(5);
    EXPECT_THROW(
        {
            try {
                jul.Compare(&ab, pos);
            } catch (const EZedirizError& e) {
                EXPECT_STREQ(e.what(), "Variant types mismatch for compare");
                // Thrown again so that EXPECT_THROW still sees the exception after its text has
                // been checked.
                throw;
            }
        },
        EZedirizError);
    raw.PutRaw("AB", 2);
    EXPECT_EQ(raw.Compare(&abc, pos, nullptr, 0), 0);  // raw against text compares as text
    // A value that was never set sorts below text and equals another unset value. A null operand
    // counts as the lesser side too.
    EXPECT_EQ(none.Compare(&ab, pos), -1);
    EXPECT_EQ(none.Compare(&empty, pos), 0);
    EXPECT_EQ(ab.Compare(nullptr, pos), 1);

    TzdVariant a, b;
    a.PutFloat(-2.5);
    b.PutFloat(1.0);
    EXPECT_EQ(a.Compare(&b, pos), -1);
    // The byte order agrees with the number order only for values like these. -1.0 and 1.0 share
    // byte 6 and differ in byte 7, 0xBF against 0x3F, which would put -1.0 above.
    EXPECT_EQ(a.CompareRaw(&b, pos), -1);  // stored bytes from the first: 0x04 (byte 6 of -2.5) < 0xF0
    EXPECT_EQ(a.Kind, vkFloat);           // kind restored afterwards
    // A collation table applies to text.
    TzdVariant lo, up;
    lo.PutString("abc");
    up.PutString("ABC");
    EXPECT_NE(lo.Compare(&up, pos), 0);
    EXPECT_EQ(lo.Compare(&up, pos, AnsiUpperTable()), 0);
}

TEST(TzdVariant, SizeTextAndConversions) {
    TzdVariant v;
    v.PutString("abc");
    v.PadText(10);
    EXPECT_EQ(v.Size, 10);
    EXPECT_EQ(v.Kind, vkText);
    EXPECT_EQ(v.AsString(), "abc       ");
    // Padding never cuts: a width below the present size leaves the text as it is.
    v.PadText(2);
    EXPECT_EQ(v.Size, 10);
    v.TrimText();
    EXPECT_EQ(v.AsString(), "abc");
    v.UpperText();
    EXPECT_EQ(v.AsString(), "ABC");
    v.AppendRaw("de", 2);
    EXPECT_EQ(v.Kind, vkRaw);
    EXPECT_EQ(v.AsString(), "ABCde");

    TzdVariant t;
    t.PutString("Yes");
    EXPECT_TRUE(t.AsBoolean());
    t.PutString("12.5");
    EXPECT_DOUBLE_EQ(t.AsFloat(), 12.5);
    t.PutString("19800101");
    EXPECT_EQ(t.AsJulian(), 2444240);
    TzdVariant f;
    // The fraction is dropped, not rounded: 2444240.7 becomes day 2444240.
    f.PutFloat(2444240.7);
    EXPECT_EQ(f.AsJulian(), 2444240);
    EXPECT_TRUE(f.AsBoolean());
    EXPECT_EQ(f.AsString(), "2444240.7");
    TzdVariant b;
    b.PutBoolean(1);
    EXPECT_EQ(b.AsString(), "T");
    TzdVariant e;
    EXPECT_FALSE(e.AsBoolean());
    EXPECT_EQ(e.AsFloat(), 0.0);
    EXPECT_EQ(e.AsString(), "");
    TzdVariant copy;
    EXPECT_TRUE(copy.Assign(&t));
    EXPECT_EQ(copy.AsString(), "19800101");
    // Assigning null reports false and also empties the target, which held eight characters
    // before.
    EXPECT_FALSE(copy.Assign(nullptr));
    EXPECT_EQ(copy.Size, 0);
}

TEST(TzdHugeSet, PagesGrowAndClearKeepsThem) {
    TzdHugeSet s;
    EXPECT_FALSE(s.Contains(5));
    // A page covers 131072 numbers, so this is the first number of the second page. Including it
    // brings page 0 into being as well.
    s.Change(131072, hsInclude);
    EXPECT_EQ(s.Pages.size(), 2u);
    EXPECT_TRUE(s.Contains(131072));
    EXPECT_FALSE(s.Contains(131073));
    s.Change(7, hsToggle);
    EXPECT_TRUE(s.Contains(7));
    s.Change(7, hsToggle);
    EXPECT_FALSE(s.Contains(7));
    s.Clear();
    EXPECT_FALSE(s.Contains(131072));
    EXPECT_EQ(s.Pages.size(), 2u);
    EXPECT_EQ(s.Highest, -1);
}

// The count and the walk from member to member agree with a plain set
// through includes, excludes and toggles on either side of byte, word and
// page edges.
TEST(TzdHugeSet, CountAndNextMemberFollowEveryChange) {
    TzdHugeSet s;
    std::set<int32_t> want;
    std::mt19937 r(7);
    const int32_t edges[] = {0, 1, 7, 8, 63, 64, 65, 131071, 131072, 131073, 262143, 262144, 300000};
    for (int round = 0; round < 4000; ++round) {
        // The first 200 rounds go through the 13 edge values again and again, so each meets
        // several operations. Later rounds spread over 0 to 300000.
        const int32_t n = round < 200 ? edges[round % std::size(edges)] : static_cast<int32_t>(r() % 300001);
        const int op = static_cast<int>(r() % 3);
        s.Change(n, op);
        // Mirrors the operation in the plain set. What is left for the erase is an exclude, or a
        // toggle of a number already present.
        if (op == hsInclude || (op == hsToggle && !want.count(n))) want.insert(n);
        else want.erase(n);
        if (round % 97 == 0 || round < 200) {
            ASSERT_EQ(s.Count(), static_cast<int32_t>(want.size()));
            std::vector<int32_t> walked;
            // NextMember returns the first member at or above its argument, or -1. Without the + 1
            // the walk would stay on the same member.
            for (int32_t m = s.NextMember(0); m >= 0; m = s.NextMember(m + 1)) walked.push_back(m);
            ASSERT_EQ(walked, std::vector<int32_t>(want.begin(), want.end()));
        }
    }
    const int32_t from = 131000;
    const auto above = want.lower_bound(from);
    // The start lies 72 below the page edge at 131072, so the search may have to go on into the
    // next page.
    EXPECT_EQ(s.NextMember(from), above == want.end() ? -1 : *above);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.NextMember(0), -1);
}

TEST(TzdCollection, OwnsOrNot) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static int freed = 0;
    struct Item {
        ~Item() { ++freed; }
    };
    {
        TzdCollection<Item> c;
        auto* a = new Item;
        c.Add(a);
        c.Add(new Item);
        // FreeOne deletes the item and takes it off the list. If it stayed listed, the destructor
        // would free it again and the final count would not be 2.
        c.FreeOne(a);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(c.Count(), 1);
    }
    EXPECT_EQ(freed, 2);
}

TEST(MatchWildcard, Cases) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*", "", true},          // a star stands for zero characters too
        {"QQ1XYZ*", "QQ1XYZ", true},
        {"K*", "K", true},        // the exact call is found by its prefix filter
        {"K*", "KA1B", true},
        {"AB*", "ABCD", true},
        {"*ABC", "XXABCYY", true},
        {"*ABC*", "XXABCYY", true},
        {"A?C*", "ABCD", true},
        {"A?C*", "AXDD", false},
        {"AB*", "A", false},
        {"", "ABC", false},
        {"*ZZ", "ABC", false},
        {"K*", "k", false},       // byte for byte
    };
    for (auto& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.text) != 0, c.match) << c.pattern << " / " << c.text;
}

TEST(CodePages, OemAndAnsiTables) {
    // é, ü, Ä, £ exist in both pages.
    const unsigned char ansi[] = {0xE9, 0xFC, 0xC4, 0xA3, 'A'};
    const unsigned char oem[] = {0x82, 0x81, 0x8E, 0x9C, 'A'};
    unsigned char out[5];
    AnsiToOem(ansi, out, 5);
    EXPECT_EQ(std::memcmp(out, oem, 5), 0);
    // Source and target may be the same buffer, since one byte always becomes one byte.
    OemToAnsi(out, out, 5);  // in place
    EXPECT_EQ(std::memcmp(out, ansi, 5), 0);
    for (int c = 0; c < 128; ++c) {
        unsigned char b = static_cast<unsigned char>(c), o;
        AnsiToOem(&b, &o, 1);
        EXPECT_EQ(o, b);
    }
    // 0xDF has no single-byte capital and stays. The literals are split because the e after \xDF
    // would otherwise be read as a further hex digit.
    EXPECT_EQ(UpperStr("stra\xDF" "e \xE9"), "STRA\xDF" "E \xC9");  // Windows-1252 bytes
    EXPECT_EQ(LowerStr("\xC4" "B"), "\xE4" "b");
    EXPECT_EQ(CompareStrNoCase("abc", "ABC"), 0);
    EXPECT_LT(CompareStrCase("ABC", "abc"), 0);
    // Positions count from 1, so 0 is free to mean not found.
    EXPECT_EQ(FindText("CD", "ABCDCD"), 3);
    EXPECT_EQ(FindText("X", "ABC"), 0);
    EXPECT_EQ(FindText("", "ABC"), 0);
}

TEST(Numbers, AlwaysWithAPoint) {
    EXPECT_EQ(zdFormatNumber(20, 20, 4), "             20.0000");
    // The sign of negative zero is dropped, and the four characters are set to the right in a
    // width of 5.
    EXPECT_EQ(zdFormatNumber(-0.0, 5, 2), " 0.00");
    double v = 0;
    EXPECT_TRUE(zdParseNumber("  -12.5", v));
    EXPECT_DOUBLE_EQ(v, -12.5);
    EXPECT_TRUE(zdParseNumber("+3", v));
    EXPECT_EQ(v, 3);
    // The point is the only decimal sign, and the whole text must be a number, so a trailing x
    // fails as well.
    EXPECT_FALSE(zdParseNumber("12,5", v));
    EXPECT_FALSE(zdParseNumber("", v));
    EXPECT_FALSE(zdParseNumber("1x", v));
    EXPECT_EQ(zdFloatText(1e20), "1E20");
    EXPECT_EQ(zdFloatText(0.1), "0.1");
}

TEST(FileNames, Helpers) {
    EXPECT_EQ(ForceDefaultExt("LOG", ".DBF"), "LOG.DBF");
    EXPECT_EQ(ForceDefaultExt("LOG.dbf", ".DBF"), "LOG.dbf");
    EXPECT_EQ(BareFileName("/a/b/LOG.CDX"), "LOG");
    EXPECT_EQ(QualifyFileName("\\\\server\\share\\x.dbf"), "\\\\server\\share\\x.dbf");
    char buf[16] = "AB";
    // The width of 5 does not count the closing NUL, so the buffer needs at least six bytes.
    PadPChar(buf, '.', 5);
    EXPECT_STREQ(buf, "AB...");
    // Names are matched without regard to letter case.
    std::string dir = dbftest::TempDir("names");
    std::filesystem::create_directories(dir + "/Sub");
    dbftest::WriteFile(dir + "/Sub/BASE.cdx", "x");
    EXPECT_EQ(QualifyFileName(dir + "/sub/base.Cdx"), dir + "/Sub/BASE.cdx");
    // The directory exists and takes its spelling from disk. The file does not, so its name stays
    // as given.
    EXPECT_EQ(QualifyFileName(dir + "/sub/new.dbf"), dir + "/Sub/new.dbf");
}

TEST(UniqueFileStem, DocumentedStemsAndNoRepeats) {
    EXPECT_EQ(UniqueFileStemAt(1, 1, 0, 0, 0, 0), "NSAS1CY5");
    EXPECT_EQ(UniqueFileStemAt(12, 31, 23, 59, 59, 999), "ZZB7J30K");
    // Two calls in quick succession must differ, so the clock reading alone cannot be what makes a
    // stem unique.
    std::string a = UniqueFileStem(), b = UniqueFileStem();
    EXPECT_NE(a, b);
    std::string dir = dbftest::TempDir("unique");
    std::string f1 = CreateUniqueFile(dir, ".dbf"), f2 = CreateUniqueFile(dir, ".dbf");
    EXPECT_NE(f1, f2);
    EXPECT_TRUE(std::filesystem::exists(f1));
}

TEST(CryptBlock, XorScrambleIsItsOwnInverse) {
    const std::string key = "PW";
    unsigned char src[300], enc[300], dec[300];
    for (int i = 0; i < 300; ++i) src[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(CryptBlock("", src, enc, 300, true), 0);
    EXPECT_EQ(std::memcmp(src, enc, 300), 0);
    EXPECT_EQ(CryptBlock(key, src, enc, 300, true), 1);
    // The mask is the low byte of the position, ORed with the key characters in turn. 300 bytes
    // are used so that the position byte starts again from 0 at byte 256.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(enc[i], src[i] ^ static_cast<unsigned char>((i & 255) | key[i % 2])) << i;
    EXPECT_EQ(CryptBlock(key, enc, dec, 300, false), -1);
    EXPECT_EQ(std::memcmp(src, dec, 300), 0);
}

TEST(Messages, Format) {
    EXPECT_EQ(zdFormat("Record number %d is not in table %s", {"12", "T.DBF"}), "Record number 12 is not in table T.DBF");
    // A doubled percent sign prints one and uses up no argument, so x still goes to %s.
    EXPECT_EQ(zdFormat("100%% %s", {"x"}), "100% x");
}
