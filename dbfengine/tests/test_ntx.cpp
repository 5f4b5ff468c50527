// Clipper-style index files (.ntx): number and date keys as text, page and
// header layout as other programs write it, the evenly filled bottom-up
// build, the right edge of the tree when its last keys go, the change
// counter, damaged headers, and what Perl XBase reads from our files.
#include "index_fixture.h"

#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// When the caller drops the returned pointer, the index object is destroyed at the end of that
// statement, so the file can then be read raw or overwritten. To keep the index maintained through
// later record writes, callers push it into t.Files.
std::unique_ptr<ZDobjIndexFile> Create(IndexedFiles& t, const std::string& file, const std::string& expr,
                                       const std::string& cond = "", bool ascending = true, bool unique = false) {
    auto f = std::make_unique<ZDobjNTXFile>(&t, file, true, false, true, true);
    f->AddTag("X", expr, cond, ascending, unique);
    return f;
}

TEST(NtxIndex, KeysAreTextAndHeaderFollowsOtherWriters) {
    const std::string dir = TempDir("ntxkeys");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "B", 12.5, "20000101");
    AppendKeyRow(t, "A", -12.5, "");
    AppendKeyRow(t, "C", 0, "19991231");
    struct Case {
        const char* expr;
        int keyLength, maxKeys;
        // A negative number is stored as its digits with each character code c replaced by 92 - c.
        // For -12.5 the text 00012.50 becomes ",,,+*.',": '0' (48) turns into ',' (44), '5' (53)
        // into an apostrophe (39), and the point (46) maps to itself. All these codes lie below
        // '0', so negatives sort before zero in a plain byte comparison.
        std::vector<std::string> keys;  // in order
        std::vector<uint32_t> records;
    } cases[] = {
        {"AMT", 8, 54, {",,,+*.',", "00000.00", "00012.50"}, {2, 3, 1}},
        {"DAY", 8, 54, {"        ", "19991231", "20000101"}, {2, 3, 1}},  // no date before every date
        {"CALL", 10, 50, {"A         ", "B         ", "C         "}, {2, 1, 3}},
        {"CALL+CALL", 20, 32, {"A         A         ", "B         B         ", "C         C         "}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        Create(t, dir + "/K.ntx", c.expr);
        const std::string img = ReadFile(dir + "/K.ntx");
        EXPECT_EQ(6u, Le16(img, 0));
        EXPECT_EQ(1u, Le16(img, 2));
        EXPECT_EQ(static_cast<uint32_t>(c.keyLength), Le16(img, 14));
        EXPECT_EQ(static_cast<uint32_t>(c.maxKeys), Le16(img, 18));
        // The listed maxima are all even, so this half is exact: 54 gives 27, 50 gives 25 and 32
        // gives 16.
        EXPECT_EQ(static_cast<uint32_t>(c.maxKeys / 2), Le16(img, 20));
        NtxWalker w(img);
        std::vector<std::string> keys;
        std::vector<uint32_t> recs;
        for (auto& [k, r] : w.Keys) {
            keys.push_back(k);
            recs.push_back(r);
        }
        EXPECT_EQ(c.keys, keys);
        EXPECT_EQ(c.records, recs);
    }
    // Options at the places other programs read them.
    Create(t, dir + "/K.ntx", "CALL", "AMT > 0", false, true);
    const std::string img = ReadFile(dir + "/K.ntx");
    // The plain tags above have 6 here; this tag, with its condition, descending order and
    // uniqueness, has 7.
    EXPECT_EQ(7u, Le16(img, 0));
    EXPECT_EQ(1, img[278]);
    EXPECT_EQ(0, img[279]);
    EXPECT_EQ(1, img[280]);
    // Constructing the string from a pointer stops at the first zero byte, so this also checks
    // that the condition is terminated right after its text.
    EXPECT_EQ("AMT > 0", std::string(img.data() + 282));
}

TEST(NtxIndex, BuildSpreadsKeysEvenly) {
    const std::string dir = TempDir("ntxbuild");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    for (int i = 1; i <= 100; ++i) AppendKeyRow(t, "K" + std::to_string(1000 + i), i, "");
    t.Files.push_back(Create(t, dir + "/B.ntx", "CALL"));
    const std::string img = ReadFile(dir + "/B.ntx");
    const uint32_t root = Le32(img, 4);
    // 100 keys would fit in two leaves, as 50 + 1 separator + 49, but the build leaves room in
    // each: 34 + 1 + 34 + 1 + 30 makes three leaves under a root of two keys.
    ASSERT_EQ(2u, Le16(img, root));
    // A page starts with a two-byte key count, followed by two-byte item offsets relative to the
    // page. An item holds the child page (4 bytes), the record number (4 bytes) and then the key
    // text, hence the + 8 below.
    auto item = [&](uint32_t page, int i) { return size_t(page) + Le16(img, page + 2 + 2 * static_cast<size_t>(i)); };
    EXPECT_EQ("K1035", img.substr(item(root, 0) + 8, 5));
    EXPECT_EQ("K1070", img.substr(item(root, 1) + 8, 5));
    // Item 2 lies one past the root's two keys: it carries no key of its own, just the page to the
    // right of the last separator.
    const uint32_t leaves[] = {Le32(img, item(root, 0)), Le32(img, item(root, 1)), Le32(img, item(root, 2))};
    EXPECT_EQ(34u, Le16(img, leaves[0]));
    EXPECT_EQ(34u, Le16(img, leaves[1]));
    EXPECT_EQ(30u, Le16(img, leaves[2]));
    EXPECT_EQ("K1100", img.substr(item(leaves[2], 29) + 8, 5));
    NtxWalker w(img);
    ASSERT_EQ(100u, w.Keys.size());
    std::vector<int32_t> all;
    for (int i = 1; i <= 100; ++i) all.push_back(i);
    EXPECT_EQ(all, WalkTag(t.Files[0]->TagAt(0)));
    // The right edge loses its keys: the root's last item moves down and
    // stays findable; then the whole tree empties and fills again.
    for (int r = 100; r >= 1; --r) {
        t.GoRecord(r);
        // 'A' sorts before 'K', so each pass takes the greatest K key off the right edge and
        // inserts a key further left. The total stays at 100 throughout.
        t.PutTextByName("CALL", "A" + std::to_string(1000 + r));
        t.WriteRecord(r);
        // At 71 the 30 keys first built into the last leaf have gone, and the separator K1070 is
        // the greatest key left. At 36 the same holds for K1035, and at 2 just K1001 still has its
        // old name.
        if (r == 71 || r == 36 || r == 2) {
            SCOPED_TRACE(r);
            t.ReleaseAll();
            const std::string now = ReadFile(dir + "/B.ntx");
            NtxWalker again(now);
            EXPECT_EQ(100u, again.Keys.size());
            // Only the count is compared because the order has changed: at r = 71 the walk gives
            // records 71 to 100 first, then 1 to 70.
            EXPECT_EQ(all.size(), WalkTag(t.Files[0]->TagAt(0)).size());
        }
    }
    for (int r = 1; r <= 100; ++r) {
        ZDobjIndexKeyData k;
        k.PutString("A" + std::to_string(1000 + r));
        k.KeyLink = -1;
        // The sought text has five characters while the stored keys are padded to ten, and an
        // exact seek must still match them.
        t.ExactMatch = true;
        EXPECT_EQ(r, t.Files[0]->TagAt(0)->TagSeek(k));
    }
}

// Counts of keys at the edges of page filling: one key, a full page, and
// 2295 keys of 50 a page, whose last key would close a leaf (and so have
// no key to its right) if it were sent up as a separator.
TEST(NtxIndex, BuildKeepsEveryKeyWhateverTheCount) {
    const std::string dir = TempDir("ntxcounts");
    // 2295 is 45 * 51: filling leaves with 50 keys and sending the next one up would use the very
    // last key as a separator. 51 is the smallest count of that kind, and 50 exactly fills one
    // page.
    for (int n : {1, 2, 50, 51, 2295}) {
        SCOPED_TRACE(n);
        const std::string sub = dir + "/" + std::to_string(n);
        std::filesystem::create_directories(sub);
        IndexedFiles t(MakeKeyTable(sub), "", true, false);
        // Counting from 100001 gives every number six digits, so text order equals record order.
        for (int i = 1; i <= n; ++i) AppendKeyRow(t, "K" + std::to_string(100000 + i), i, "");
        t.Files.push_back(Create(t, sub + "/N.ntx", "CALL"));
        // The keys are counted twice, once from the raw pages and once through the engine's own
        // walk, so a key lost to either way of reading shows up.
        EXPECT_EQ(static_cast<size_t>(n), NtxWalker(ReadFile(sub + "/N.ntx")).Keys.size());
        EXPECT_EQ(static_cast<size_t>(n), WalkTag(t.Files[0]->TagAt(0)).size());
    }
}

TEST(NtxIndex, ChangeCounterMovesWithEveryWrite) {
    const std::string dir = TempDir("ntxcounter");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "A", 1, "");
    t.Files.push_back(Create(t, dir + "/C.ntx", "CALL"));
    // ReleaseAll comes first so that the counter is read from the file after the table has let go
    // of it.
    auto counter = [&] {
        t.ReleaseAll();
        return Le16(ReadFile(dir + "/C.ntx"), 2);
    };
    EXPECT_EQ(1u, counter());
    AppendKeyRow(t, "B", 1, "");
    EXPECT_EQ(2u, counter());
    t.GoRecord(1);
    t.PutNumberByName("AMT", 5);  // not in the key: the counter moves all the same
    t.WriteRecord(1);
    EXPECT_EQ(3u, counter());
    std::string img = ReadFile(dir + "/C.ntx");
    // Low byte first, these two bytes make 0x7FFF, or 32767. The next write must take the counter
    // round to 1, neither on to 32768 nor back to 0.
    img[2] = '\xFF';
    img[3] = '\x7F';
    // The open index object has to go before its file is replaced, and the new object then starts
    // from the altered counter.
    t.Files.clear();
    WriteFile(dir + "/C.ntx", img);
    t.Files.push_back(std::make_unique<ZDobjNTXFile>(&t, dir + "/C.ntx", true, false, false, false));
    AppendKeyRow(t, "C", 1, "");
    EXPECT_EQ(1u, counter());
}

TEST(NtxIndex, ConditionsAndDescendingTags) {
    const std::string dir = TempDir("ntxfor");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    for (double a : {3.5, -2.0, 10.0, 0.0}) AppendKeyRow(t, "C", a, "");
    // No row meets this condition yet, so the tag is built with no keys at all and has to accept
    // its first one later, when the 200 is appended.
    t.Files.push_back(Create(t, dir + "/N.ntx", "CALL", "AMT > 100"));
    t.Files.push_back(Create(t, dir + "/D.ntx", "AMT", "", false));
    EXPECT_EQ(std::vector<int32_t>{}, WalkTag(t.Files[0]->TagAt(0)));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 4, 2}), WalkTag(t.Files[1]->TagAt(0)));
    AppendKeyRow(t, "C", 200, "");
    EXPECT_EQ(std::vector<int32_t>{5}, WalkTag(t.Files[0]->TagAt(0)));
    EXPECT_EQ((std::vector<int32_t>{5, 3, 1, 4, 2}), WalkTag(t.Files[1]->TagAt(0)));
    // The order reached by adding a key to the existing tree must match the one a fresh build
    // gives.
    t.Files[1]->RebuildTags();
    EXPECT_EQ((std::vector<int32_t>{5, 3, 1, 4, 2}), WalkTag(t.Files[1]->TagAt(0)));
}

TEST(NtxIndex, DamagedHeadersAreRefused) {
    const std::string dir = TempDir("ntxdamage");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    for (int i = 0; i < 200; ++i) AppendKeyRow(t, "K" + std::to_string(i), i, "");
    Create(t, dir + "/D.ntx", "CALL");
    const std::string good = ReadFile(dir + "/D.ntx");
    struct Case {
        const char* what;
        size_t at;
        // The explicit lengths keep the zero bytes, which a plain literal would end at. Low byte
        // first, the roots are 1048576, far past this small file, and 1040, which is 16 bytes past
        // a page start at 1024. The entry size becomes 32 where a 10-byte key needs 18, and the
        // key maximum becomes 96 where 50 is right.
        std::string bytes;
    } cases[] = {
        {"partial index flag", 0, std::string("\x0E\0", 2)},
        {"large file flag", 0, std::string("\x06\x01", 2)},
        {"root beyond the file", 4, std::string("\0\0\x10\0", 4)},
        {"root not on a page", 4, std::string("\x10\x04\0\0", 4)},
        {"entry size not key + 8", 12, std::string("\x20\0", 2)},
        {"more keys than a page holds", 18, std::string("\x60\0", 2)},
        {"expression without its end", 22, std::string(256, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the intact image, so one kind of damage is tested at a time; the
        // replacement has equal length, so the file size stays the same.
        std::string img = good;
        img.replace(c.at, c.bytes.size(), c.bytes);
        WriteFile(dir + "/D.ntx", img);
        // Refusal is reported through the two flags; an exception from the constructor would fail
        // the test.
        ZDobjNTXFile f(&t, dir + "/D.ntx", true, false, false, false);
        EXPECT_FALSE(f.Opened);
        EXPECT_TRUE(f.Corrupt);
    }
}

// Perl XBase lists the same keys in the same order for text, numbers
// (negative ones too) and dates (empty ones too), unique and not.
TEST(NtxIndex, PerlXBaseReadsWhatWeWrite) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    const std::string dir = TempDir("ntxperl");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    // The fixed seed gives the same rows and edits on each run.
    std::mt19937 rng(45);
    AppendRandomRows(t, rng, 1500);
    struct Case {
        const char* file;
        const char* expr;
        bool unique;
    } cases[] = {{"CALL", "CALL", false}, {"UCALL", "CALL", true}, {"AMT", "AMT", false},
                 {"UAMT", "AMT", true},   {"DAY", "DTOS(DAY)", false}, {"MIX", "CALL+DTOS(DAY)", false}};
    for (const Case& c : cases)
        t.Files.push_back(Create(t, dir + "/" + c.file + ".ntx", c.expr, "", true, c.unique));
    // The indexes were built from 1500 rows; these 700 and the 500 edits go through key-by-key
    // upkeep, so the listings cover both ways of writing pages.
    AppendRandomRows(t, rng, 700);
    EditRandomRows(t, rng, 500, 2200);
    t.ReleaseAll();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        // Keys as stored, text all of them.
        std::string want;
        // Files were pushed in the order of cases, so index i means the same tag in both.
        ZDobjIndexTag* tag = t.Files[i]->TagAt(0);
        // TagMove(-3) goes to the first key and TagMove(-1) to the next one; a record number of 0
        // ends the walk.
        for (int32_t r = tag->TagMove(-3); r != 0; r = tag->TagMove(-1)) {
            std::string k(reinterpret_cast<const char*>(tag->CurrentEntry.Data()), static_cast<size_t>(tag->CurrentEntry.Size));
            while (!k.empty() && k.back() == ' ') k.pop_back();
            want += k + "|" + std::to_string(r) + "\n";
        }
        EXPECT_EQ(want, PerlIndexListing(dir + "/" + cases[i].file + ".ntx", 'C'));
        // Equal listings could still both lack rows, so the total is checked too: 1500 + 700 =
        // 2200. Unique tags leave out repeated keys and have no fixed count.
        if (!cases[i].unique) EXPECT_EQ(2200, std::count(want.begin(), want.end(), '\n'));
    }
}

}  // namespace
