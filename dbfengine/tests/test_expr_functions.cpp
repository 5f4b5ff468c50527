// The built-in functions: values, result types and lengths, and their errors.
#include "zdExpFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zent::dbf;
using namespace std::string_literals;

namespace {

// Compiles and evaluates in a fresh handler, so no setting or result carries over from one case to
// the next. ResultType is read after Evaluate because evaluation sets it. With the default null
// link, literals and built-in functions work but fields do not. Exceptions from either step go on
// to the caller.
std::pair<TzdExpValue, uint8_t> Eval(const std::string& text, TzdExpUserLink* link = nullptr) {
    TzdExpHandler h(link, text);
    TzdExpValue v;
    h.Evaluate(v);
    return {v, h.ResultType};
}

// Catches only EZedirizExpression; an exception of an unrelated class passes through and fails the
// test. The "(no error)" text matches none of the expected messages, so an expression that
// unexpectedly succeeds shows up as a plain mismatch.
std::string ErrorOf(const std::string& text) {
    try {
        Eval(text);
    } catch (const EZedirizExpression& e) {
        return e.what();
    }
    return "(no error)";
}

// The type tag needs its own field because it does not follow from the value: a number and a date
// are both held as double, and only etNumber or etDate tells them apart.
struct Case {
    const char* text;
    TzdExpValue value;
    uint8_t type;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.text);
    auto [v, type] = Eval(c.text);
    EXPECT_EQ(c.type, type);
    // The expected value picks the comparison. Numbers get a tolerance of 1e-6 because some
    // expectations are rounded, such as PV(100, 0.1, 2): 100/1.1 + 100/1.21 = 90.909091 +
    // 82.644628 = 173.553719.
    if (auto d = std::get_if<double>(&c.value)) {
        // ASSERT leaves Check here when the result holds another alternative; std::get below would
        // otherwise throw.
        ASSERT_TRUE(std::holds_alternative<double>(v));
        EXPECT_NEAR(*d, std::get<double>(v), 1e-6);
    } else {
        // Variant equality needs the same alternative and the same content, so texts must agree to
        // the last trailing space.
        EXPECT_EQ(c.value, v);
    }
}

// Positions count from 1. AT finds 'A' in BANANA at 2, 4 and 6; asking for a fourth match still
// gives 6, the last one, and matches may overlap, so the second 'ANA' is at 4. A negative SUBSTR
// start acts as 1, but a start of 0 gives an empty text. RIGHT returns the whole text for a length
// of 0 as well as for one that is too long, while LEFT pads 'AB' to four characters.
TEST(ExprFunctions, TextFunctions) {
    // STR fills its width with stars when the number does not fit: STR(1, 3, 5) would need the
    // seven characters of 1.00000. In STRTRAN the fourth argument is the first match to replace
    // and the fifth is how many. For 'Tymczak' the letters m, c, z, k code as 5, 2, 2, 2; the
    // dropped 'a' does not separate z from k, so the run shrinks to one 2 and the result is T520.
    const Case cases[] = {
        {"LEFT('AB', 4)", "AB  "s, etText},
        {"LEFT('ABC', 2)", "AB"s, etText},
        {"LEFT('ABC', 0.01)", ""s, etText},
        {"LEFT('ABC', -3)", ""s, etText},
        {"RIGHT('ABC', 2)", "BC"s, etText},
        {"RIGHT('ABC', 0)", "ABC"s, etText},
        {"RIGHT('ABC', 9)", "ABC"s, etText},
        {"SUBSTR('ABCDE', 2, 3)", "BCD"s, etText},
        {"SUBSTR('ABCDE', 4)", "DE"s, etText},
        {"SUBSTR('ABCDE', 0, 2)", ""s, etText},
        {"SUBSTR('ABCDE', -2, 3)", "ABC"s, etText},
        {"SUBSTR('ABCDE', 6)", ""s, etText},
        {"SUBSTR('ABCDE', 2, 0)", ""s, etText},
        {"AT('A', 'BANANA')", 2.0, etNumber},
        {"AT('A', 'BANANA', 3)", 6.0, etNumber},
        {"AT('A', 'BANANA', 4)", 6.0, etNumber},
        {"AT('ANA', 'BANANA', 2)", 4.0, etNumber},
        {"AT('X', 'BANANA')", 0.0, etNumber},
        {"AT('', 'BANANA', 99999999999999999999999)", 0.0, etNumber},
        {"ATC('a', 'BANANA')", 2.0, etNumber},
        {"STR(3.14159, 6, 2)", "  3.14"s, etText},
        {"STR(123456, 4)", "****"s, etText},
        {"STR(7)", "         7"s, etText},
        {"STR(-2.5, 5)", "   -3"s, etText},
        {"STR(2.675, 6, 2)", "  2.68"s, etText},
        {"STR(1, 3, 5)", "***"s, etText},
        {"STRZERO(42, 5)", "00042"s, etText},
        {"STRTRAN('AXBXC', 'X', '-')", "A-B-C"s, etText},
        {"STRTRAN('AXBXC', 'X', '-', 2)", "AXB-C"s, etText},
        {"STRTRAN('AXBXC', 'X', '-', 1, 1)", "A-BXC"s, etText},
        {"STRTRAN('AXBXC', 'X')", "ABC"s, etText},
        {"STRTRAN('AXBXC', '')", "AXBXC"s, etText},
        {"STRTRAN('', 'X', '-')", ""s, etText},
        {"SOUNDEX('Robert')", "R163"s, etText},
        {"SOUNDEX('A')", "A000"s, etText},
        {"SOUNDEX('AEIOU')", "A000"s, etText},
        {"SOUNDEX('')", "0000"s, etText},
        {"SOUNDEX('Tymczak')", "T520"s, etText},  // vowels are dropped before repeats are
        {"PROPER(\"o'neil-smith jr.\")", "O'neil-Smith Jr."s, etText},
        {"PROPER('ABC DEF')", "Abc Def"s, etText},
        {"PADL('7', 3, '0')", "007"s, etText},
        {"PADC('AB', 5)", " AB  "s, etText},
        {"PADR('ABCDEF', 3)", "ABCDEF"s, etText},
        {"PADR(12, 4, '.')", "12.."s, etText},
        {"CHR(65)", "A"s, etText},
        {"ASC('A')", 65.0, etNumber},
        {"ASC('')", 0.0, etNumber},
        {"ALLTRIM('  a b  ')", "a b"s, etText},
        {"LTRIM('  a ')", "a "s, etText},
        {"TRIM('a  ')", "a"s, etText},
        {"RTRIM('a  ')", "a"s, etText},
        {"UPPER('QQ1xyz')", "QQ1XYZ"s, etText},
        {"LOWER('QQ1xyz')", "qq1xyz"s, etText},
        {"LEN('abc')", 3.0, etNumber},
        {"SPACE(3)", "   "s, etText},
        {"SPACE(0)", ""s, etText},
        {"VAL('12.5')", 12.5, etNumber},
        {"VAL(' -3 ')", -3.0, etNumber},
        {"VAL('abc')", 0.0, etNumber},
        {"VAL('')", 0.0, etNumber},
    };
    // A failed ASSERT in Check ends that case only, so one run reports every failing row.
    for (const Case& c : cases) Check(c);
}

TEST(ExprFunctions, DateFunctions) {
    // Taken from the clock through DBFDate, since no fixed text could match DATE().
    const std::string today = DBFDate().JulianToDTOS(DBFDate().TodayJulian());
    // An empty date keeps the width of a filled one, eight spaces from DTOS and ten from DTOC, so
    // keys built from it stay aligned. DOW counts Sunday as 1, which makes Tuesday, 1 January
    // 1980, a 3, and it gives 0 for no date. DESCEND turns 2444240 into 2787568, the rest up to
    // 5231808, but leaves the empty date as it is.
    const Case cases[] = {
        {"DTOS(DATE())", today, etText},
        {"DTOS(CTOD(''))", "        "s, etText},
        {"EMPTY(CTOD(''))", true, etBoolean},
        {"DOW(CTOD(''))", 0.0, etNumber},
        {"DOW(CTOD('19800101'))", 3.0, etNumber},
        {"CTOD('01/01/1980')", 2444240.0, etDate},
        {"DTOC(CTOD('19800101'))", "01/01/1980"s, etText},
        {"DTOC(CTOD('19800101'), 1)", "19800101"s, etText},
        {"DTOC(CTOD(''))", "          "s, etText},
        {"DTOS(CTOD('19800101') + 31)", "19800201"s, etText},
        {"DESCEND(CTOD('19800101'))", 2787568.0, etDate},
        {"DESCEND(CTOD(''))", EmptyDate, etDate},
    };
    for (const Case& c : cases) Check(c);
}

// MOD cuts both operands to whole numbers first: 7.9 and 3.9 become 7 and 3, giving 1 where the
// real remainder would be 0.1. Its sign follows the dividend. INT cuts toward zero, FLOOR goes
// down. DESCEND on text replaces each byte by 256 minus it, so 'A' (0x41) becomes 0xBF.
TEST(ExprFunctions, NumericAndLogicalFunctions) {
    // FV with all arguments: two payments of 100 at 10% grow to 210, payment at the start of the
    // period makes that 231, and the 1000 grows to 1210, together 1441. INLIST ignores trailing
    // spaces of the value sought but not those of the list, and it passes over entries of another
    // type, where MAX and MIN raise an error.
    const Case cases[] = {
        {"ABS(-2.5)", 2.5, etNumber},
        {"CEILING(1.2)", 2.0, etNumber},
        {"FLOOR(-1.2)", -2.0, etNumber},
        {"INT(-2.7)", -2.0, etNumber},
        {"MOD(7, 3)", 1.0, etNumber},
        {"MOD(-7, 3)", -1.0, etNumber},
        {"MOD(7.9, 3.9)", 1.0, etNumber},
        {"LOG(1)", 0.0, etNumber},
        {"LOG10(100)", 2.0, etNumber},
        {"ACOS(1)", 0.0, etNumber},
        {"ASIN(1)", M_PI / 2, etNumber},
        {"ATAN(1)", M_PI / 4, etNumber},
        {"ATN2(1, 0)", M_PI / 2, etNumber},
        {"ATN2(-1, -1)", -3 * M_PI / 4, etNumber},
        {"COS(0) + SIN(0) + TAN(0)", 1.0, etNumber},
        {"DTOR(180)", M_PI, etNumber},
        {"RTOD(PI())", 180.0, etNumber},
        {"PI()", M_PI, etNumber},
        {"FV(100, 0, 10)", 1000.0, etNumber},
        {"FV(100, 0.1, 2)", 210.0, etNumber},
        {"FV(100, 0.1, 2, 1000, 1)", 1441.0, etNumber},
        {"PV(100, 0.1, 2)", 173.553719, etNumber},
        {"PV(100, 0, 2, 50)", 250.0, etNumber},
        {"MAX(3, 7, 5)", 7.0, etNumber},
        {"MIN(3, 1, 2)", 1.0, etNumber},
        {"MAX('B', 'C', 'A')", "C"s, etText},
        {"MAX(4)", 4.0, etNumber},
        {"IIF(.T., 'a', 'b')", "a"s, etText},
        {"IIF(.F., 1, 2)", 2.0, etNumber},
        {"IIF(.F., 1)", TzdExpValue{}, etEmpty},
        {"INLIST('AB  ', 'XY', 'AB')", true, etBoolean},
        {"INLIST('AB', 'AB  ')", false, etBoolean},
        {"INLIST(2, 'X', 1, 2)", true, etBoolean},
        {"INLIST()", false, etBoolean},
        {"BETWEEN(5, 1, 10)", true, etBoolean},
        {"BETWEEN('B', 'A', 'C')", true, etBoolean},
        {"BETWEEN(11, 1, 10)", false, etBoolean},
        {"EMPTY('  ')", true, etBoolean},
        {"EMPTY(0)", true, etBoolean},
        {"EMPTY(.F.)", true, etBoolean},
        {"EMPTY(1)", false, etBoolean},
        {"EMPTY()", false, etBoolean},
        {"DESCEND(5)", -5.0, etNumber},
        {"DESCEND(0)", 0.0, etNumber},
        {"DESCEND(.T.)", false, etBoolean},
        {"DESCEND('AB')", "\xBF\xBE"s, etText},
    };
    for (const Case& c : cases) Check(c);
}

// Rounding half away from zero, at the decimals asked for.
TEST(ExprFunctions, RoundGivesTheNearestValue) {
    // As a double, 2.675 lies slightly below its decimal value, so scaling and rounding without
    // care would give 2.67; 2.68 is required. Negative decimals round to the left of the point:
    // 1234.5 at -2 gives 1200.
    const Case cases[] = {
        {"ROUND(3.7)", 4.0, etNumber},       {"ROUND(3.96)", 4.0, etNumber},
        {"ROUND(3.2)", 3.0, etNumber},       {"ROUND(2.5)", 3.0, etNumber},
        {"ROUND(-2.5)", -3.0, etNumber},     {"ROUND(3.14159, 2)", 3.14, etNumber},
        {"ROUND(2.675, 2)", 2.68, etNumber}, {"ROUND(1234.5, -2)", 1200.0, etNumber},
        {"ROUND(99.96, 1)", 100.0, etNumber}, {"round(0.5)", 1.0, etNumber},
        {"ROUND(14.0704, 3)", 14.07, etNumber},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ExprFunctions, ResultLengthsOfKeyFunctions) {
    // The Size that EvaluateTo leaves in the variant is compared, not the text. STR(5) without a
    // width falls back to 10.
    const std::pair<const char*, size_t> cases[] = {
        {"DTOS(DATE())", 8},  {"DTOC(DATE())", 10},       {"STR(5)", 10},
        {"STR(5, 3)", 3},     {"LEFT('A', 6)", 6},         {"PADR('A', 7)", 7},
        {"SPACE(4)", 4},      {"STRZERO(1, 6)", 6},        {"SOUNDEX('Smith')", 4},
    };
    for (const auto& [text, length] : cases) {
        TzdExpHandler h(nullptr, text);
        TzdVariant v;
        h.EvaluateTo(v);
        EXPECT_EQ(static_cast<int>(length), v.Size) << text;
    }
}

// For STR without a width, a link's StrWidth of 12 wins over the variable's own width; at -1 the
// variable's Width of 5 applies instead.
TEST(ExprFunctions, StrWidthComesFromTheLink) {
    TzdExpUserLink link;
    // A variable supplies its value by filling the reference and returning the matching type tag.
    struct Band : TzdUserDefFieldVar {
        Band() : TzdUserDefFieldVar("BAND") { Width = 5; }
        uint8_t VarValue(TzdExpValue& v) override {
            v = 20.0;
            return etNumber;
        }
    };
    // Passed as a raw pointer and kept by the registry under a reference count, so the test must
    // not delete it.
    link.AddVariable(new Band);
    link.StrWidth = 12;
    EXPECT_EQ(TzdExpValue("          20"s), Eval("STR(BAND)", &link).first);
    link.StrWidth = -1;
    EXPECT_EQ(TzdExpValue("   20"s), Eval("STR(BAND)", &link).first);
}

TEST(ExprFunctions, ErrorsNameTheFunctionAndTheFault) {
    // PADL, PADR and PADC share the name "Pad" in their argument errors. A missing argument gets
    // the same message as one of the wrong type, as SUBSTR('ABC') shows. In the STRTRAN row each
    // argument is acceptable alone; the result, 1000 matches times 2000 characters, is what
    // exceeds the limit.
    const std::pair<const char*, const char*> cases[] = {
        {"ACOS(2)", "Argument for ACOS must be -1 to +1"},
        {"ASIN(-1.5)", "Argument for ASIN must be -1 to +1"},
        {"LOG(0)", "Argument for LOG must be > 0"},
        {"LOG10(-1)", "Argument for LOG10 must be > 0"},
        {"FV(1, 0.1, 1, 0, 2)", "Argument for FV PaymentTime must be 0 or 1"},
        {"PV(1, 0.1, 1, 0, -2)", "Argument for PV PaymentTime must be 0 or 1"},
        {"CHR(256)", "A Byte value is required but invalid"},
        {"CHR(-1)", "A Byte value is required but invalid"},
        {"PADL('7', 3, '00')", "A Char value is required but invalid"},
        {"PADL('7', 3, 0)", "A Char value is required but invalid"},
        {"PADC()", "Value needed for Argument 1 of Pad"},
        {"MAX('B', 2)", "All arguments for Max() must be of the same type"},
        {"MIN(1, .T.)", "All arguments for Min() must be of the same type"},
        {"MAX()", "A value is required for Max()"},
        {"MIN()", "A value is required for Min()"},
        {"BETWEEN(5, 'A', 'C')", "Number needed for Argument 2 of BETWEEN"},
        {"SUBSTR('ABC')", "Number needed for Argument 2 of SUBSTR"},
        {"IIF('x', 1, 2)", "Boolean needed for Argument 1 of IIF"},
        {"DTOS('19800101')", "Date needed for Argument 1 of DTOS"},
        {"ROUND('1')", "Number needed for Argument 1 of Round"},
        {"LEFT('a', 1000000000000)", "Result of LEFT is too long"},
        {"SPACE(1000000000)", "Result of SPACE is too long"},
        {"STRTRAN(SPACE(1000), ' ', SPACE(2000))", "Result of STRTRAN is too long"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(message, ErrorOf(text)) << text;
    // These two are checked by exception type, not message. The divisor 0.5 is cut to 0 before the
    // division, and a rate of -1 makes the growth factor 1 + rate zero.
    EXPECT_THROW(Eval("MOD(1, 0.5)"), std::domain_error);
    EXPECT_THROW(Eval("FV(1, -1, 1)"), std::invalid_argument);
}

TEST(ExprFunctions, RegisteredOnceEachInOrder) {
    const char* names[] = {"ABS", "ALLTRIM", "ACOS", "ASIN", "ATAN", "ATN2", "ASC", "AT", "ATC", "BETWEEN",
                           "CEILING", "CHR", "COS", "CTOD", "DATE", "DESCEND", "DOW", "DTOC", "DTOR", "DTOS",
                           "EMPTY", "FLOOR", "FV", "IIF", "INLIST", "INT", "LEFT", "LEN", "LOG", "LOG10",
                           "LOWER", "LTRIM", "MAX", "MIN", "MOD", "PADC", "PADL", "PADR", "PI", "PV",
                           "PROPER", "RIGHT", "RTRIM", "RTOD", "ROUND", "SIN", "SOUNDEX", "SPACE", "STR",
                           "STRTRAN", "STRZERO", "SUBSTR", "TAN", "TRIM", "UPPER", "VAL"};
    // A local registry, so the count covers just what RegisterBuiltinFunctions adds.
    TzdFunctionReg reg;
    RegisterBuiltinFunctions(reg);
    // The list above holds 56 names too; together with the lookups this shows that no function is
    // missing or extra. A new built-in needs the list and this number changed, and also the count
    // of GlobalFunctions() in the registry test of the language tests.
    EXPECT_EQ(56, reg.Count());
    for (const char* n : names) EXPECT_NE(nullptr, reg.Find(n)) << n;
    // ABS is already registered, so a second instance must be turned down, not put in place of the
    // first.
    EXPECT_FALSE(reg.RegisterFunction(std::make_unique<TzdUDFAbsolute>()));
}

}  // namespace
