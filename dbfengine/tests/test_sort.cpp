// The key sorter: order, ties, unique mode, kinds and refusals.
#include "zd6_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zent::dbf;

namespace {

// Drains the sorter until it reports no more keys. Reading ends the adding phase, so every
// AddSortKey call must come before this one.
std::vector<std::pair<std::string, int32_t>> DrainText(TzdSort& s, bool unique = false) {
    std::vector<std::pair<std::string, int32_t>> out;
    TzdVariant v;
    int32_t rec = 0;
    while (unique ? s.NextUniqueKey(v, rec) : s.NextKey(v, rec)) out.emplace_back(v.AsString(), rec);
    return out;
}

TzdVariant Text(const std::string& t) {
    TzdVariant v;
    v.PutString(t);
    return v;
}

TEST(KeySorter, OrdersTextAscendingAndDescending) {
    for (bool ascending : {true, false}) {
        TzdSort s(10, nullptr, ascending, false);
        s.AddSortKey(Text("B"), 1);
        s.AddSortKey(Text("A"), 2);
        s.AddSortKey(Text("C"), 3);
        auto got = DrainText(s);
        std::vector<std::pair<std::string, int32_t>> want = {{"A", 2}, {"B", 1}, {"C", 3}};
        // Reversing the ascending list is a valid expectation only because the three keys differ.
        // Tied keys stay in ascending record order even when sorting downwards.
        if (!ascending) std::reverse(want.begin(), want.end());
        EXPECT_EQ(want, got);
    }
}

TEST(KeySorter, EqualKeysComeInRecordOrderAndUniqueKeepsTheFirst) {
    for (bool unique : {false, true}) {
        TzdSort s(10, nullptr, true, unique);
        s.AddSortKey(Text("A"), 7);
        // The trailing blanks do not count: this key ties with the "AB" of record 4 and comes back
        // as "AB".
        s.AddSortKey(Text("AB  "), 9);
        s.AddSortKey(Text("A"), 3);
        s.AddSortKey(Text("AB"), 4);
        // NextUniqueKey is called in both passes, so the flag given to the constructor is what
        // decides. Without it, all four keys come back even through the unique call.
        auto got = DrainText(s, true);
        std::vector<std::pair<std::string, int32_t>> want =
            unique ? std::vector<std::pair<std::string, int32_t>>{{"A", 3}, {"AB", 4}}
                   : std::vector<std::pair<std::string, int32_t>>{{"A", 3}, {"A", 7}, {"AB", 4}, {"AB", 9}};
        EXPECT_EQ(want, got);
    }
}

TEST(KeySorter, EmptySortAndLateAdd) {
    TzdSort s(10, nullptr, true, false);
    TzdVariant v;
    int32_t rec;
    // An empty sort returns false at once, but the call still counts as the start of retrieval,
    // which is why the add below is refused.
    EXPECT_FALSE(s.NextKey(v, rec));
    try {
        s.AddSortKey(Text("A"), 1);
        FAIL() << "added after retrieval";
    } catch (const EZedirizError& e) {
        EXPECT_STREQ("Cannot add sort keys after beginning retrieval", e.what());
    }
}

TEST(KeySorter, RefusesBadLengthsAndKinds) {
    // Turns a refusal into its text. A call that does not throw yields "no error", so a missing
    // refusal shows up as a plain mismatch.
    auto message = [](auto f) {
        try {
            f();
        } catch (const EZedirizError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ("Sort key length must be 1-240 bytes, is 241", message([] { TzdSort s(241, nullptr, true, false); }));
    EXPECT_EQ("Sort key length must be 1-240 bytes, is 0", message([] { TzdSort s(0, nullptr, true, false); }));
    // The upper bound in this message is the sorter's own key length, 5, whereas the constructor
    // checks against 240.
    EXPECT_EQ("Sort key length must be 1-5 bytes, is 6", message([] {
                  TzdSort s(5, nullptr, true, false);
                  s.AddSortKey(Text("ABCDEF"), 1);
              }));
    EXPECT_EQ("Variant type cannot be sorted", message([] {
                  TzdSort s(5, nullptr, true, false);
                  TzdVariant b;
                  b.PutBoolean('T');
                  s.AddSortKey(b, 1);
              }));
}

TEST(KeySorter, NumbersAndDaysInValueOrder) {
    // Includes values that differ only in low-order mantissa bytes, where a
    // shortened image would let the record number decide.
    std::vector<double> values = {2.25, -1.5, 0.0, -0.0, 1.0, 1.0000000000000002, -1e300, 1e300, -1.0000000000000002,
                                  0.5, -2.25};
    // The order has to hold across signs and magnitudes, and down to the last mantissa bit:
    // 1.0000000000000002 is the next double after 1.0.
    TzdSort s(9, nullptr, true, false);
    for (size_t i = 0; i < values.size(); ++i) {
        TzdVariant v;
        v.PutFloat(values[i]);
        // Record numbers fall as the index rises, so keys wrongly treated as ties would come out
        // in reverse order of insertion.
        s.AddSortKey(v, static_cast<int32_t>(0x7F000000 - i));  // large record numbers
    }
    std::vector<double> got;
    TzdVariant v;
    int32_t rec;
    while (s.NextKey(v, rec)) {
        ASSERT_EQ(vkFloat, v.Kind);
        got.push_back(v.AsFloat());
    }
    auto want = values;
    std::stable_sort(want.begin(), want.end());
    ASSERT_EQ(want.size(), got.size());
    // 0.0 and -0.0 compare equal here, so either order of the two zeros passes.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i], got[i]) << i;

    TzdSort d(4, nullptr, true, false);
    for (int32_t jd : {2444241, 2444240, -5, 0}) {
        TzdVariant j;
        j.PutJulian(jd);
        // All four keys share record number 1, so only the day value can order them. Negative days
        // must come before zero, as signed numbers do.
        d.AddSortKey(j, 1);
    }
    std::vector<int32_t> days;
    while (d.NextKey(v, rec)) days.push_back(v.AsJulian());
    EXPECT_EQ((std::vector<int32_t>{-5, 0, 2444240, 2444241}), days);
}

TEST(KeySorter, ManyRandomKeysMatchAReferenceSort) {
    std::mt19937 rng(17);
    std::vector<std::pair<std::string, int32_t>> keys;
    TzdSort s(12, nullptr, true, false);
    for (int32_t i = 1; i <= 200000; ++i) {
        std::string k;
        // Lengths run from 0 to 8 over four letters, which allows 87381 different strings. With
        // 200000 keys, duplicates are certain, and empty keys take part too.
        const int len = static_cast<int>(rng() % 9);
        for (int j = 0; j < len; ++j) k += static_cast<char>('A' + rng() % 4);
        s.AddSortKey(Text(k), i);
        keys.emplace_back(k, i);
    }
    // Pairs compare by text and then by record number, which is the order the sorter promises for
    // ties.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, DrainText(s));
}

// Keys longer than the sorter's prefix, keys that tie on it, raw bytes and
// records added out of order, both directions, against a reference sort.
TEST(KeySorter, LongAndTiedKeysInAnyRecordOrderMatchAReferenceSort) {
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::mt19937 rng(ascending ? 5 : 6);
        std::vector<int32_t> records(60000);
        for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<int32_t>(i + 1);
        // Shuffling separates arrival order from record order, so ties can only be settled by the
        // record number itself.
        std::shuffle(records.begin(), records.end(), rng);
        TzdSort s(30, nullptr, ascending, false);
        std::vector<std::pair<std::string, int32_t>> want;
        for (int32_t r : records) {
            // A shared 14-byte head, so keys differ around the prefix's end.
            std::string k = "HEADHEADHEADHE";
            // Adds 0 to 14 letters to the shared head, giving keys of 14 to 28 bytes, within the
            // sorter's limit of 30.
            const int len = static_cast<int>(rng() % 15);
            for (int j = 0; j < len; ++j) k += static_cast<char>('A' + rng() % 3);
            s.AddSortKey(Text(k), r);
            want.emplace_back(k, r);
        }
        // Descending keys keep equal keys in ascending record order.
        std::sort(want.begin(), want.end(), [&](const auto& a, const auto& b) {
            // Only the text comparison turns round with the direction; the record comparison below
            // it does not.
            if (a.first != b.first) return ascending ? a.first < b.first : b.first < a.first;
            return a.second < b.second;
        });
        EXPECT_EQ(want, DrainText(s));
    }
    // Raw bytes with zeros: a shorter key sorts before a longer one that
    // only adds zero bytes.
    TzdSort raw(20, nullptr, true, false);
    // The explicit lengths are needed because a string built from a plain literal would stop at
    // its first zero byte.
    std::vector<std::string> keys = {std::string("\0\0", 2), std::string("\0", 1), std::string("\x01", 1),
                                     std::string(17, '\0'), std::string(18, '\0')};
    for (size_t i = 0; i < keys.size(); ++i) {
        TzdVariant v;
        v.PutRaw(reinterpret_cast<const uint8_t*>(keys[i].data()), static_cast<int32_t>(keys[i].size()));
        // Records run from 10 down to 6. If zero padding made the 17 and 18 byte keys tie, records
        // 7 and 6 would put the longer one first.
        raw.AddSortKey(v, static_cast<int32_t>(10 - i));
    }
    std::vector<size_t> order;
    TzdVariant v;
    int32_t rec;
    while (raw.NextKey(v, rec)) order.push_back(static_cast<size_t>(v.Size));
    // Sizes identify the keys: the first 1 is the single zero byte, the last 1 is the byte 0x01,
    // which follows every run of zeros.
    EXPECT_EQ((std::vector<size_t>{1, 2, 17, 18, 1}), order);
}

TEST(KeySorter, CollationTableDecidesTextOrder) {
    uint8_t fold[256];
    // Maps small letters onto capitals, for example 'b' (98) to 66, and leaves other bytes alone.
    for (int i = 0; i < 256; ++i) fold[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
    TzdSort s(10, fold, true, false);
    s.AddSortKey(Text("b"), 1);
    s.AddSortKey(Text("A"), 2);
    s.AddSortKey(Text("a"), 3);
    s.AddSortKey(Text("ABCDEFGHIz"), 4);
    s.AddSortKey(Text("ABCDEFGHIY"), 5);
    // "A" and "a" tie after folding, so records 2 and 3 order them, yet each comes back in its own
    // case. By raw bytes, "a" would follow both ten-letter keys.
    std::vector<std::pair<std::string, int32_t>> want = {{"A", 2}, {"a", 3}, {"ABCDEFGHIY", 5}, {"ABCDEFGHIz", 4}, {"b", 1}};
    EXPECT_EQ(want, DrainText(s));
}

}  // namespace
