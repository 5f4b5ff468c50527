// Compiling and evaluating expressions against a table's current record.
#include "test_expr_fake_table.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zent::dbf;
using namespace std::string_literals;
using zent::dbf::testing::FakeTable;

namespace {

// GoogleTest builds a new fixture for each test, so a record changed by one test is back to its
// initial content in the next.
struct ExprTest : ::testing::Test {
    FakeTable table;
    // Built from table, so it must stay declared after it: members are initialised in order of
    // declaration and destroyed in reverse, which lets the link go before the table it was made
    // for.
    std::unique_ptr<TzdExpUserLink> link = MakeTableLink(table);

    std::pair<TzdExpValue, uint8_t> Eval(const std::string& text, bool caseInsensitive = false, bool partial = true) {
        // Starts with an empty expression so that both comparison settings are in place before the
        // real text is compiled.
        TzdExpHandler h(link.get(), "");
        h.CaseInsensitive = caseInsensitive;
        h.PartialCompare = partial;
        h.SetExpression(text);
        TzdExpValue v;
        h.Evaluate(v);
        return {v, h.ResultType};
    }
    // Covers compile and evaluation errors alike, since Eval does both. Exceptions of other
    // classes escape, which is why division by zero and overflow are tested with EXPECT_THROW.
    std::string EvalError(const std::string& text) {
        try {
            Eval(text);
        } catch (const EZedirizExpression& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// Numbers may differ by 1e-9, as results like 9^0.5 come from floating point; everything else must
// be equal in both alternative and content. The ASSERT returns before std::get could throw on a
// wrong alternative.
void ExpectValue(const TzdExpValue& expected, const TzdExpValue& actual, const std::string& text) {
    if (auto d = std::get_if<double>(&expected)) {
        ASSERT_TRUE(std::holds_alternative<double>(actual)) << text;
        EXPECT_NEAR(*d, std::get<double>(actual), 1e-9) << text;
    } else {
        EXPECT_EQ(expected, actual) << text;
    }
}

struct Case {
    const char* text;
    TzdExpValue value;
    uint8_t type;
};

// Powers group from the left: 2^3^2 is 8^2 = 64, not 2^9 = 512. The right operand decides the type
// of a date sum, so DATE + 1 is a number and 1 + DATE is a date with the same value. Text minus
// moves trailing spaces to the end: 'AB  ' - 'CD' gives "ABCD" and two spaces.
TEST_F(ExprTest, ExpressionsGiveTheirValueAndType) {
    // STATION holds "QQ1XYZ/P" and two spaces. Trailing spaces do not count in a comparison, but a
    // bare prefix such as 'QQ1XYZ' is no match without the star. In .F. .AND. .NOT. .T. .OR. .T.
    // the NOT takes only the first .T., leaving (.F. and .F.) or .T., which is true. The COUNT
    // values contain zero bytes, so they need the s suffix or an explicit length to keep their
    // full size.
    const Case cases[] = {
        // fields and keys
        {"DTOS(DATE)+TIME", "198001011234"s, etText},
        {"(TIME)", "1234"s, etText},
        {"STATION", "QQ1XYZ/P  "s, etText},
        {"BAND", 20.0, etNumber},
        {"DATE", 2444240.0, etDate},
        {"QSL", true, etBoolean},
        {"NOTES", "memo text"s, etText},
        {"COUNT", "\x01\x00\x00\x00"s, etMemo},
        // filters of the logbook
        {"STATION = 'QQ1XYZ*'", true, etBoolean},
        {"STATION = 'QQ2*'", false, etBoolean},
        {"STATION = '*/P'", true, etBoolean},
        {"STATION # 'QQ1*'", false, etBoolean},
        {"STATION = 'QQ1XYZ/P'", true, etBoolean},
        {"STATION = 'QQ1XYZ'", false, etBoolean},
        {"STATION = 'qq1xyz/p'", false, etBoolean},
        {"BAND = 20", true, etBoolean},
        {"BAND .GE. 20 .AND. BAND LT 21", true, etBoolean},
        // NOT binds to its operand only, wherever it stands
        {".NOT. QSL .AND. QSL", false, etBoolean},
        {".F. .AND. .NOT. .T. .OR. .T.", true, etBoolean},
        {".F. .AND. .T. .OR. .T.", true, etBoolean},
        {".NOT. .NOT. .T.", true, etBoolean},
        {"!QSL", false, etBoolean},
        {"NOT BAND = 20", false, etBoolean},
        {"QSL = .NOT. QSL", false, etBoolean},
        {"not QSL or QSL", true, etBoolean},
        // arithmetic and precedence
        {"2^0", 1.0, etNumber},
        {"2^3", 8.0, etNumber},
        {"2**3", 8.0, etNumber},
        {"2^-1", 0.5, etNumber},
        {"2^3^2", 64.0, etNumber},
        {"9^0.5", 3.0, etNumber},
        {"10-3-2", 5.0, etNumber},
        {"2+3*4", 14.0, etNumber},
        {"(2+3)*4", 20.0, etNumber},
        {"-2*3", -6.0, etNumber},
        {"7/2", 3.5, etNumber},
        {"FREQ * 1000", 14070.0, etNumber},
        {"DATE + 1", 2444241.0, etNumber},
        {"1 + DATE", 2444241.0, etDate},
        {"{01/02/1980}", 2444241.0, etDate},
        {"{01/02/1980} > DATE", true, etBoolean},
        {"3 >= 3", true, etBoolean},
        {"3 => 4", false, etBoolean},
        {"3 =< 4", true, etBoolean},
        {"3 # 3", false, etBoolean},
        {"3 <> 4", true, etBoolean},
        {"3 != 4", true, etBoolean},
        {"3 == 3", true, etBoolean},
        {"3 EQ 3 AND 4 NE 3", true, etBoolean},
        // texts
        {"'AB  ' - 'CD'", "ABCD  "s, etText},
        {"'AB' + 'CD'", "ABCD"s, etText},
        {"[AB] + \"CD\"", "ABCD"s, etText},
        {"'X' $ 'XYZ'", true, etBoolean},
        {"'x' $ 'XYZ'", false, etBoolean},
        {"'B' > 'A'", true, etBoolean},
        {"'AB  ' = 'AB'", true, etBoolean},
        {"' AB' = 'AB'", false, etBoolean},
        {"'' < 'A'", true, etBoolean},
        {"'' = ''", true, etBoolean},
        // absent values are equal to each other; memo-typed values act as text
        {"IIF(.F., 1) = IIF(.F., 'x')", true, etBoolean},
        {"IIF(.F., 1) # IIF(.F., 'x')", false, etBoolean},
        {"COUNT + COUNT", std::string("\x01\0\0\0\x01\0\0\0", 8), etMemo},
        // constants
        {"TRUE .AND. .NOT. FALSE", true, etBoolean},
        {"PI", 3.14159265358979, etNumber},
        {".t.", true, etBoolean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto [v, type] = Eval(c.text);
        // EXPECT rather than ASSERT, so a wrong type does not hide whether the value is right.
        EXPECT_EQ(c.type, type);
        ExpectValue(c.value, v, c.text);
    }
}

TEST_F(ExprTest, CaseAndWildcardSettingsApplyToComparisons) {
    // Ignoring case affects the equality test but not $, which stays case-sensitive as the next
    // line shows.
    EXPECT_EQ(TzdExpValue(true), Eval("STATION = 'qq1xyz/p'", true).first);
    EXPECT_EQ(TzdExpValue(false), Eval("'x' $ 'XYZ'", true).first);
    // With partial comparison off the star is an ordinary character, and the record contains none.
    EXPECT_EQ(TzdExpValue(false), Eval("STATION = 'QQ1XYZ*'", false, false).first);
    EXPECT_EQ(TzdExpValue(true), Eval("STATION = 'QQ1XYZ*'", false, true).first);

    // The fourth constructor argument switches the wildcard from * to %.
    TzdExpHandler sql(link.get(), "STATION = 'QQ1%'", "", true);
    TzdExpValue v;
    sql.Evaluate(v);
    EXPECT_EQ(TzdExpValue(true), v);
    // The same handler gets a new text and keeps its wildcard mode: the star is now literal and no
    // longer matches.
    sql.SetExpression("STATION = 'QQ1*'");
    sql.Evaluate(v);
    EXPECT_EQ(TzdExpValue(false), v);
}

// Compiled once and evaluated for each record state. Fields are read during evaluation, so
// changing the table needs no new compile.
TEST_F(ExprTest, FilterFollowsTheCurrentRecord) {
    TzdExpHandler h(link.get(), "STATION = 'QQ1*' .AND. BAND = 20");
    TzdExpValue v;
    h.Evaluate(v);
    EXPECT_EQ(TzdExpValue(true), v);
    table.Set("BAND", "   40");
    h.Evaluate(v);
    EXPECT_EQ(TzdExpValue(false), v);
    // The star may stand for nothing but padding: "QQ1" followed by spaces still matches 'QQ1*'.
    table.Set("STATION", "QQ1       ");
    table.Set("BAND", "   20");
    h.Evaluate(v);
    EXPECT_EQ(TzdExpValue(true), v);
}

TEST_F(ExprTest, CanonicalTextFieldListAndCounts) {
    // Besides the canonical text, each row states the field list, which repeats a field for every
    // use, and the counts gathered while compiling.
    struct Form {
        const char* text;
        const char* canonical;
        const char* fields;
        int operands;
        int maxWidth;
        int maxDecimals;
    };
    // Functions count as operands too: DTOS(DATE)+TIME has DTOS, DATE and TIME, so 3. The widths
    // come from fields and numeric literals: 20.125 has width 6 and 3 decimals, more than BAND's
    // 5, while the eight-character text in the IIF row leaves the maximum at QSL's 1. Text is
    // written in double quotes unless it contains one. A LOGBOOK prefix is dropped before a field
    // but kept inside a literal.
    const Form forms[] = {
        {"DTOS(DATE)+TIME", "DTOS(DATE)+TIME", "DATE;TIME;", 3, 8, 0},
        {"(TIME)", "(TIME)", "TIME;", 1, 4, 0},
        {"STATION = 'QQ1XYZ*'", "STATION=\"QQ1XYZ*\"", "STATION;", 2, 10, 0},
        {"BAND = 20.125", "BAND=20.125", "BAND;", 2, 6, 3},
        {"qsl and not qsl", "QSL.AND..NOT.QSL", "QSL;QSL;", 2, 1, 0},
        {"'X' $ STATION", "\"X\"$STATION", "STATION;", 2, 10, 0},
        {"LOGBOOK.STATION + LOGBOOK->TIME", "STATION+TIME", "STATION;TIME;", 2, 10, 0},
        {"'LOGBOOK.TXT' $ STATION", "\"LOGBOOK.TXT\"$STATION", "STATION;", 2, 10, 0},
        {"IIF(QSL, 'say \"hi\"', [it's])", "IIF(QSL,'say \"hi\"',\"it's\")", "QSL;", 4, 1, 0},
        {"round(FREQ, 1)", "Round(FREQ,1)", "FREQ;", 3, 10, 0},
        {"{01/01/1980}", "{01/01/1980}", "", 1, 0, 0},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.text);
        // Naming the table lets LOGBOOK.STATION and LOGBOOK->TIME resolve to its fields.
        TzdExpHandler h(link.get(), f.text, "LOGBOOK");
        EXPECT_EQ(f.canonical, h.ExpressionText());
        EXPECT_EQ(f.fields, h.FieldList(17));
        EXPECT_EQ(f.operands, h.OperandCount);
        EXPECT_EQ(f.maxWidth, h.MaxWidth);
        EXPECT_EQ(f.maxDecimals, h.MaxDecimals);
        // The canonical text compiles to the same tree.
        TzdExpHandler again(link.get(), h.ExpressionText());
        // Writing the text out a second time must change nothing, so canonical text can be
        // compared or stored in place of the original.
        EXPECT_EQ(h.ExpressionText(), again.ExpressionText());
    }
}

TEST_F(ExprTest, EvaluateToStoresTheKeyByType) {
    struct Key {
        const char* text;
        uint8_t kind;
        int size;
        uint8_t resultType;
    };
    // The result type fixes the storage: numbers take 8 bytes, dates 4 and logical values 1, while
    // text takes its own length. An absent value and a memo-typed one both give an empty text key,
    // but their result types differ, etEmpty against etUnknown.
    const Key keys[] = {
        {"DTOS(DATE)+TIME", vkText, 12, etText},
        {"STATION", vkText, 10, etText},
        {"LEFT(STATION, 4)", vkText, 4, etText},
        {"STR(BAND, 5)", vkText, 5, etText},
        {"BAND", vkFloat, 8, etNumber},
        {"DATE", vkJulian, 4, etDate},
        {"QSL", vkBoolean, 1, etBoolean},
        {"CTOD('')", vkJulian, 4, etDate},
        {"IIF(.F., 'X')", vkText, 0, etEmpty},
        {"COUNT", vkText, 0, etUnknown},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.text);
        TzdExpHandler h(link.get(), k.text);
        TzdVariant v;
        // Filled beforehand so that content left over from an earlier record would show up in the
        // kind or size.
        v.PutString("previous record's key");
        h.EvaluateTo(v);
        EXPECT_EQ(k.kind, v.Kind);
        EXPECT_EQ(k.size, v.Size);
        EXPECT_EQ(k.resultType, h.ResultType);
    }
    TzdExpHandler key(link.get(), "DTOS(DATE)+TIME");
    TzdVariant v;
    key.EvaluateTo(v);
    EXPECT_EQ("198001011234", v.AsString());
    TzdExpHandler date(link.get(), "DATE");
    date.EvaluateTo(v);
    EXPECT_EQ(2444240, v.AsJulian());
    TzdExpHandler noDate(link.get(), "CTOD('')");
    // The variant still holds 2444240 from the date before, so 0 proves that an empty date is
    // really written.
    noDate.EvaluateTo(v);
    EXPECT_EQ(0, v.AsJulian());
}

TEST_F(ExprTest, EmptyExpressionHasNoValue) {
    // Text of nothing but spaces is no error; it compiles to no tree at all.
    TzdExpHandler h(link.get(), "   ");
    EXPECT_FALSE(h.Root);
    EXPECT_EQ(0, h.OperandCount);
    EXPECT_EQ("", h.ExpressionText());
    // Evaluate leaves the caller's value alone when there is no expression, so a caller must not
    // take an unchanged value for a result; ResultType stays etUnknown.
    TzdExpValue v = "kept"s;
    h.Evaluate(v);
    EXPECT_EQ(TzdExpValue("kept"s), v);
    EXPECT_EQ(etUnknown, h.ResultType);
    TzdVariant key;
    // EvaluateTo behaves differently from Evaluate here: the old number is replaced by an empty
    // text.
    key.PutFloat(1.5);
    h.EvaluateTo(key);
    EXPECT_EQ(vkText, key.Kind);
    EXPECT_EQ(0, key.Size);
}

// A syntax error quotes the text being compiled. For a function argument that is the argument
// alone, as in the last row, where only 'x' + is quoted and not the whole SUBSTR call.
TEST_F(ExprTest, CompileErrorsNameTheFault) {
    // Where a value is expected, a period has to begin a logical constant or .NOT., so .AND. QSL
    // is reported as a bad constant. A name that is neither a field nor a variable is looked up as
    // a function, and for this reason NOSUCH and the unknown prefix in OTHER->STATION both give
    // the message about a missing function.
    const std::pair<const char*, const char*> cases[] = {
        {"STATION =", "Syntax Error in expression \"STATION =\""},
        {"STATION BAND", "Syntax Error in expression \"STATION BAND\""},
        {"BAND AND", "Syntax Error in expression \"BAND AND\""},
        {"@", "Syntax Error in expression \"@\""},
        {"BAND =* 2", "Syntax Error in expression \"BAND =* 2\""},
        {"QSL NOT QSL", "Syntax Error in expression \"QSL NOT QSL\""},
        {"(STATION", "Missing closing parentheses"},
        {"DTOS(DATE", "Missing closing parentheses"},
        {"'abc", "Missing closing \"'\" on literal"},
        {"[abc", "Missing closing \"[\" on literal"},
        {"{01/01/1980", "Missing closing \"{\" on literal"},
        {".T", "Missing closing period"},
        {".X.", "Expecting \".T.\" or \".F.\""},
        {".AND. QSL", "Expecting \".T.\" or \".F.\""},
        {"NOSUCH", "There is no function for NOSUCH"},
        {"Nosuch(1)", "There is no function for Nosuch"},
        {"OTHER->STATION", "There is no function for OTHER"},
        {"SUBSTR(STATION, 1, 'x' +)", "Syntax Error in expression \"'x' +\""},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(message, EvalError(text)) << text;
}

// These texts are well formed enough to compile; the fault appears only when operand values and
// types are known.
TEST_F(ExprTest, EvaluationErrorsNameTheFault) {
    // Sides of different types give the mismatch message. Sides of the same type without such an
    // operation, as in 'a' * 'b' or QSL > QSL, give the message about an assigned value.
    // Memo-typed COUNT can be joined with itself, yet it does not match the text field STATION in
    // a comparison.
    const std::pair<const char*, const char*> cases[] = {
        {"BAND = '20'", "The two sides of an operation do not match"},
        {"STATION = 20", "The two sides of an operation do not match"},
        {"QSL + QSL", "A number value is required but invalid"},
        {"QSL > QSL", "A assigned value is required but invalid"},
        {"'a' * 'b'", "A assigned value is required but invalid"},
        {"1 $ 2", "A assigned value is required but invalid"},
        {"BAND .AND. BAND", "A assigned value is required but invalid"},
        {"QSL .AND.", "Target value missing for .AND. operation"},
        {"!", "Target value missing for .NOT. operation"},
        {"DTOS(STATION)", "Date needed for Argument 1 of DTOS"},
        {"STR()", "Number needed for Argument 1 of STR"},
        {"UPPER(BAND)", "Text needed for Argument 1 of UPPER"},
        {"TYPE('NOPE')", "There is no field name NOPE"},
        {"IIF(.F., 1) + IIF(.F., 1)", "A assigned value is required but invalid"},
        {"COUNT = STATION", "The two sides of an operation do not match"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(message, EvalError(text)) << text;
    // Arithmetic faults keep their standard exception types; 10^400 is beyond the largest double,
    // about 1.8e308.
    EXPECT_THROW(Eval("7/0"), std::domain_error);
    EXPECT_THROW(Eval("10^400"), std::overflow_error);
}

TEST_F(ExprTest, FailuresKeepTheHandlerConsistent) {
    TzdExpHandler h(link.get(), "BAND = 20");
    TzdExpValue v;
    h.Evaluate(v);
    ASSERT_EQ(etBoolean, h.ResultType);
    // Compiles although the sides can never match, because operand types are compared only during
    // evaluation.
    h.SetExpression("STATION = 20");
    EXPECT_THROW(h.Evaluate(v), EZedirizExpression);
    EXPECT_EQ(etUnknown, h.ResultType);  // reset by the new compile, not changed by the failure
    // A failed compile leaves the handler empty instead of keeping the earlier tree, so a later
    // evaluation cannot run an outdated expression.
    EXPECT_THROW(h.SetExpression("(BAND"), EZedirizExpression);
    EXPECT_FALSE(h.Root);
    EXPECT_EQ(0, h.OperandCount);
    EXPECT_THROW(TzdExpHandler(link.get(), "BAND ="), EZedirizExpression);
}

TEST(ExprWithoutTable, VariablesNeedATable) {
    // The lambda only constructs the handler, so these errors come from compiling and not from
    // evaluation.
    auto error = [](const char* text) -> std::string {
        try {
            TzdExpHandler h(nullptr, text);
        } catch (const EZedirizExpression& e) {
            return e.what();
        }
        return "(no error)";
    };
    // TRUE is known as a global variable but cannot be used without a link, hence a message of its
    // own. STATION is not known at all and ends in the function lookup.
    EXPECT_EQ("Field/variable TRUE is unknown", error("TRUE"));
    EXPECT_EQ("There is no function for STATION", error("STATION"));
    EXPECT_EQ("There is no function for NOSUCH", error("NOSUCH()"));
    // Literals and built-in functions need no link.
    TzdExpHandler h(nullptr, "UPPER('ab') + 'c'");
    TzdExpValue v;
    h.Evaluate(v);
    EXPECT_EQ(TzdExpValue("ABc"s), v);
}

TEST_F(ExprTest, RecordFunctionsReadTheTable) {
    // 'STATION' has 7 characters while the field is 10 wide, so the 7 shows which LEN was called.
    // Field names are found in either case, and FIELDNO gives 0 for an unknown one where TYPE
    // raises an error.
    const Case cases[] = {
        {"RECNO()", 7.0, etNumber},
        {"DELETED()", false, etBoolean},
        {"BOF() .OR. EOF()", false, etBoolean},
        {"TYPE('band')", "N"s, etText},
        {"FIELDNO('time')", 4.0, etNumber},
        {"FIELDNO('nope')", 0.0, etNumber},
        // The built-in LEN is found before the table's.
        {"LEN('STATION')", 7.0, etNumber},
    };
    for (const Case& c : cases) {
        auto [v, type] = Eval(c.text);
        EXPECT_EQ(c.type, type) << c.text;
        ExpectValue(c.value, v, c.text);
    }
    // The flag is read from the table during evaluation, so setting it on the fixture is enough.
    table.deleted = true;
    EXPECT_EQ(TzdExpValue(true), Eval("DELETED()").first);
}

TEST(ExprRegistries, NamesAreUniqueWithoutRegardToCase) {
    TzdExpUserLink link;
    // Overrides nothing but Name, which is all that registration needs.
    struct F : TzdUserDefFunction {
        std::string n;
        explicit F(std::string s) : n(std::move(s)) {}
        std::string Name() const override { return n; }
    };
    EXPECT_TRUE(link.AddFunction(std::make_unique<F>("Mine")));
    EXPECT_FALSE(link.AddFunction(std::make_unique<F>("MINE")));
    // Names are stored in upper case, which makes "Mine" and "MINE" collide. An index outside the
    // list gives an empty name or a null pointer, not an exception.
    EXPECT_EQ("MINE", link.Functions.FunctionName(0));
    EXPECT_EQ("", link.Functions.FunctionName(1));
    EXPECT_EQ(nullptr, link.Functions.FunctionAt(-1));

    // One string can carry several names separated by semicolons. Each name that registers holds
    // one reference, so this variable ends with two, and VarName gives the first name in upper
    // case.
    auto* a = new TzdUserDefFieldVar("call;log.call");
    EXPECT_TRUE(link.AddVariable(a));
    EXPECT_EQ(2, a->RefCount);
    EXPECT_EQ("CALL", a->VarName());
    auto* b = new TzdUserDefFieldVar("band;log.call");
    // False does not mean that nothing was registered: BAND still holds one reference to b, so the
    // caller must not delete it after a refusal.
    EXPECT_FALSE(link.AddVariable(b));  // the second name is taken; the first still registers
    EXPECT_EQ(1, b->RefCount);
    EXPECT_EQ(b, link.FindVariable("BAND"));
    EXPECT_EQ(a, link.FindVariable("log.call"));
    // Additions to a link stay in that link; the global lists keep their 56 functions and 3
    // variables.
    EXPECT_EQ(56, GlobalFunctions().Count());
    EXPECT_EQ(3, GlobalVariables().Count());
}

TEST(ExprRegistries, LookupUsesTheFirstTenCharacters) {
    TzdExpUserLink link;
    auto* v = new TzdUserDefFieldVar("ABCDEFGHIJ");
    link.AddVariable(v);
    // The name looked up is cut to ten characters, so the trailing KLM is ignored.
    EXPECT_EQ(v, link.FindVariable("abcdefghijKLM"));
    // Nine characters are not extended to a match: after the cut the names must be equal.
    EXPECT_EQ(nullptr, link.FindVariable("ABCDEFGHI"));
}

// Input that would otherwise drive recursion very deep has to end in an ordinary expression error
// instead of exhausting the stack.
TEST_F(ExprTest, DeepNestingIsRefusedNotFollowed) {
    const std::string deepGroups = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ("Expression cannot be evaluated", EvalError(deepGroups));
    const std::string deepCalls = [] {
        std::string s;
        for (int i = 0; i < 2000; ++i) s += "ABS(";
        return s + "1" + std::string(2000, ')');
    }();
    EXPECT_EQ("Expression cannot be evaluated", EvalError(deepCalls));
    // No brackets here, yet a long run of operators is bounded as well, as is a long run of NOTs
    // below.
    std::string longChain = "1";
    for (int i = 0; i < 20000; ++i) longChain += "+1";
    EXPECT_EQ("Expression cannot be evaluated", EvalError(longChain));
    std::string nots;
    for (int i = 0; i < 20000; ++i) nots += "!";
    EXPECT_EQ("Expression cannot be evaluated", EvalError(nots + "QSL"));
    // Within the bounds everything works.
    std::string chain = "1";
    // One plus 200 additions makes 201, so a chain of this length must stay within whatever limit
    // is set.
    for (int i = 0; i < 200; ++i) chain += "+1";
    EXPECT_EQ(TzdExpValue(201.0), Eval(chain).first);
}

}  // namespace
