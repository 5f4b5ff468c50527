// Random and mutated input for the ADIF reader: it must always finish, and
// every view it returns must lie inside the input.
#include "AdifReader.h"
#include "AdifSamples.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace zent::adif;

namespace {

// An empty view passes whatever its pointer is, since it may point nowhere. Otherwise both ends
// are compared, and a view may end exactly where the input ends.
bool inside(std::string_view part, const std::string& whole) {
    if (part.empty()) return true;
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Returns void because the ASSERT macros of GoogleTest need that.
void checkViews(const std::string& input, bool noHeader) {
    const Document d = parse(input, noHeader);
    ASSERT_TRUE(inside(d.headerText, input));
    auto check = [&](const Field& f) {
        ASSERT_TRUE(inside(f.name, input));
        ASSERT_TRUE(inside(f.type, input));
        ASSERT_TRUE(inside(f.value, input));
    };
    for (const Field& f : d.headerFields) check(f);
    for (const Field& f : d.fields) check(f);
    // The records together must cover d.fields exactly, with no field left out or counted twice.
    std::size_t total = 0;
    for (std::size_t i = 0; i < d.recordCount(); ++i) total += d.record(i).size();
    ASSERT_EQ(total, d.fields.size());
    // The results are thrown away; what is tested is that the function copes with values of
    // arbitrary bytes.
    for (std::size_t i = 0; i < d.recordCount(); ++i)
        for (const Field& f : d.record(i)) (void)withoutCutCharacter(f.value);
}

// Pieces that make the reader take its less common turns.
const char* const kPieces[] = {"<", ">", ":", "<EOR>", "<eoh>", "<CALL:", "<CALL:4>", "<NAME:12:S>", "9", "99999",
                               "18446744073709551615", "18446744073709551616", "<X:999999999>", "\xEF\xBB\xBF",
                               "\xC3", "\xA9", "\r\n", "<TEN-TEN:", "::", "<A:1:>"};

} // namespace

TEST(AdifFuzz, RandomBytes) {
    // A fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 rng(40);
    for (int i = 0; i < 20000; ++i) {
        std::string s(rng() % 200, '\0');
        // About a quarter of the bytes are drawn from four characters that matter to the reader;
        // evenly random bytes would seldom form a specifier.
        for (char& c : s) c = static_cast<char>(rng() % 4 == 0 ? "<>:E"[rng() % 4] : rng() % 256);
        checkViews(s, i % 2 == 1);
    }
}

TEST(AdifFuzz, PiecesGlued) {
    std::mt19937 rng(41);
    constexpr std::size_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        // Glues 0 to 23 pieces. Two of them are the largest 64-bit unsigned number and the one
        // after it, which test the length arithmetic on both sides of overflow.
        for (int k = 0, n = int(rng() % 24); k < n; ++k) s += kPieces[rng() % kCount];
        checkViews(s, i % 3 == 0);
    }
}

TEST(AdifFuzz, MutatedRealFile) {
    using namespace zent::adif::testing;
    if (!haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    const std::string seed = readSample("skcc-logger.adi");
    std::mt19937 rng(42);
    constexpr std::size_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
    for (int i = 0; i < 3000; ++i) {
        std::string s = seed;
        for (int m = 0, n = 1 + int(rng() % 8); m < n; ++m) {
            // The + 1 allows an insertion at the very end, and keeps the divisor above zero once a
            // cut has emptied the string.
            const std::size_t pos = rng() % (s.size() + 1);
            switch (rng() % 4) {
            case 0: s.insert(pos, kPieces[rng() % kCount]); break;
            // erase() and the indexing below need a position inside the string, hence the tests;
            // an erase count running past the end is clamped.
            case 1: if (pos < s.size()) s.erase(pos, 1 + rng() % 16); break;
            case 2: if (pos < s.size()) s[pos] = static_cast<char>(rng() % 256); break;
            case 3: s.resize(pos); break; // cut short anywhere
            }
        }
        checkViews(s, false);
    }
}
