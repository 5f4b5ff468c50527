// Bounded fuzzing of the compiler and evaluator: random and mutated texts
// must compile or fail with an error, never crash or hang.
#include "test_expr_fake_table.h"

#include <gtest/gtest.h>

#include <random>

using namespace zent::dbf;
using zent::dbf::testing::FakeTable;

namespace {

// Each seed must compile and evaluate without error against FakeTable, as
// EverySeedCompilesAndEvaluates checks. A seed whose value depends on the clock has to contain the
// text DATE(), or the comparison of values there may fail.
const char* const kSeeds[] = {
    "DTOS(DATE)+TIME",
    "STATION = 'QQ1XYZ*' .AND. BAND = 20",
    ".NOT. QSL .OR. (BAND >= 20 .AND. BAND <= 40)",
    "IIF(EMPTY(STATION), SPACE(10), UPPER(STATION))",
    "SUBSTR(STATION, 2, 3) $ 'ABCQQ1'",
    "STR(FREQ * 1000, 10, 2) + PADL(TIME, 6, '0')",
    "LOGBOOK->STATION # [X] .AND. {01/02/1980} > DATE",
    "ROUND(2^0.5, 3) - MOD(7, 3) / 2 ** 2",
    "STRTRAN(STATION, '/', '-', 1, 1) + SOUNDEX(PROPER(STATION))",
    "INLIST(BAND, 10, 20, 40) .AND. BETWEEN(FREQ, 14, 14.35)",
    "MAX(BAND, 3, 7) + MIN(1, 2) + AT('A', 'BANANA', 3) + VAL('12.5')",
    "DESCEND(DTOS(CTOD('19800101'))) + DTOC(DATE(), 1) + CHR(65) + LEFT(NOTES, 3)",
    "RECNO() > 0 .AND. !DELETED() .AND. FIELDNO('BAND') = 2",
};

// Many pieces are deliberately incomplete, such as an open call, a lone quote or half of a dotted
// operator, so that joining them reaches the error paths as well as valid expressions.
const char* const kFragments[] = {
    "STATION", "BAND", "DATE", "TIME", "QSL", "FREQ", "NOTES", "COUNT", "TRUE", "PI", "LOGBOOK.", "->",
    "DTOS(", "STR(", "SUBSTR(", "IIF(", "ROUND(", "PADL(", "STRTRAN(", "MAX(", "CTOD(", "SPACE(", "LEFT(",
    "TYPE(", "AT(", "(", ")", ",", "'", "\"", "[", "]", "{", "}", ".", ".T.", ".F.", ".AND.", ".OR.",
    ".NOT.", "!", "AND", "OR", "NOT", "=", "==", "#", "<>", "!=", "<", ">", "<=", ">=", "=>", "$", "+",
    "-", "*", "/", "^", "**", "0", "1", "20", "-3", "2.5", "99999999999999999999", "'QQ1*'", "'*/P'",
    "{01/01/1980}", "{99/99/9999}", " ", "\t", "\x01", "\xff", "%", "_", "?", "@",
};

// The canonical text of a compiled expression compiles to the same text.
void CheckRoundTrip(TzdExpUserLink* link, const TzdExpHandler& h, const std::string& text) {
    std::string again;
    try {
        // Compiled without the table name that Exercise passes, because canonical text no longer
        // carries the LOGBOOK prefix. A failure is turned into text so that the comparison below
        // reports it along with the source expression.
        again = TzdExpHandler(link, h.ExpressionText()).ExpressionText();
    } catch (const std::exception& e) {
        again = std::string("error: ") + e.what();
    }
    EXPECT_EQ(h.ExpressionText(), again) << "from " << text;
}

// Compiling may fail, and that ends the case. Once a text has compiled, its canonical form must
// compile again, so that check stands outside both try blocks; evaluation may fail again with an
// exception.
void Exercise(TzdExpUserLink* link, const std::string& text) {
    // Held by pointer so the handler outlives the try block that separates compile errors from
    // evaluation errors.
    std::unique_ptr<TzdExpHandler> compiled;
    try {
        compiled = std::make_unique<TzdExpHandler>(link, text, "LOGBOOK");
    } catch (const std::exception&) {
        return;
    }
    CheckRoundTrip(link, *compiled, text);
    try {
        TzdExpHandler& h = *compiled;
        TzdExpValue v;
        h.Evaluate(v);
        TzdVariant key;
        h.EvaluateTo(key);
        (void)h.ExpressionText();
        (void)h.FieldList(17);
    } catch (const std::exception&) {
        // Every failure is an exception with a message; that is all we ask.
    }
}

TEST(ExprFuzz, RandomTextsNeverCrash) {
    FakeTable table;
    auto link = MakeTableLink(table);
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20261217);
    const size_t fragmentCount = sizeof kFragments / sizeof kFragments[0];
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 14);
        // Pieces are joined without separators, so neighbours can merge: "STATION" and "BAND"
        // become one unknown name.
        for (int k = 0; k < n; ++k) text += kFragments[rng() % fragmentCount];
        Exercise(link.get(), text);
    }
}

TEST(ExprFuzz, MutatedExpressionsNeverCrash) {
    FakeTable table;
    auto link = MakeTableLink(table);
    std::mt19937 rng(4711);
    const size_t seedCount = sizeof kSeeds / sizeof kSeeds[0];
    for (int i = 0; i < 6000; ++i) {
        std::string text = kSeeds[rng() % seedCount];
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can leave nothing, and the remainder by text.size() below would then divide by
        // zero; hence the check for empty before each edit.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0: text.erase(at, 1 + rng() % 3); break;
                case 1: text.insert(at, 1, static_cast<char>(rng() % 256)); break;
                // The 21 is the number of characters in the literal and must change with it.
                case 2: text[at] = "()'\"[]{}.,+-*/^=#<>$!"[rng() % 21]; break;
                // Copies up to 11 characters from elsewhere in the text, which produces repeated
                // and nested pieces of valid syntax.
                default: text.insert(at, text.substr(rng() % text.size(), rng() % 12)); break;
            }
        }
        Exercise(link.get(), text);
    }
}

TEST(ExprFuzz, EverySeedCompilesAndEvaluates) {
    FakeTable table;
    auto link = MakeTableLink(table);
    for (const char* seed : kSeeds) {
        SCOPED_TRACE(seed);
        TzdExpHandler h(link.get(), seed, "LOGBOOK");
        TzdExpValue v;
        EXPECT_NO_THROW(h.Evaluate(v));
        TzdExpHandler again(link.get(), h.ExpressionText());
        TzdExpValue w;
        EXPECT_NO_THROW(again.Evaluate(w));
        // The two evaluations happen at different moments, so seeds that read today's date are
        // left out of the comparison. The search needs the parentheses: the DATE field in
        // DTOS(DATE) does not match.
        if (std::string(seed).find("DATE()") == std::string::npos) {
            EXPECT_EQ(v, w);
        }
    }
}

}  // namespace
