// Single index files (.ndx): header sizes, the bottom-up build's node
// layout, key order of numbers and dates, upkeep after writes, and what a
// damaged header does.
#include "index_fixture.h"

#include "zd6_ndx.h"

#include <gtest/gtest.h>

#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// A node is 512 bytes with a 4-byte key count in front, which leaves 508 for entries: 508 / 20
// gives 25 keys and 508 / 16 gives 31. Numbers and dates share type 1; text has type 0.
TEST(NdxIndex, NewTagSizesFollowTheKeyType) {
    const std::string dir = TempDir("ndxsizes");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "K1ABC", 14, "20240101");
    struct Case {
        const char* expr;
        int headerKeyLength, entrySize, maxKeys, type;
    } cases[] = {{"AMT", 8, 20, 25, 1}, {"DAY", 8, 16, 31, 1}, {"CALL", 10, 20, 25, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        ZDobjNDXFile f(&t, dir + "/X.ndx", true, false, true, true);
        ASSERT_TRUE(f.Opened);
        f.AddTag("X", c.expr, "", true, false);
        // The tags are freed by hand because f is still open when the image is read; the other
        // tests let the file object go out of scope first.
        f.Tags.FreeAll();
        const std::string img = ReadFile(dir + "/X.ndx");
        EXPECT_EQ(static_cast<uint32_t>(c.headerKeyLength), Le16(img, 12));
        EXPECT_EQ(static_cast<uint32_t>(c.maxKeys), Le16(img, 14));
        EXPECT_EQ(static_cast<uint32_t>(c.type), Le16(img, 16));
        EXPECT_EQ(static_cast<uint32_t>(c.entrySize), Le16(img, 18));
        // The expression is stored as text ended by a zero, so building a string from the pointer
        // stops at its end.
        EXPECT_EQ(std::string(c.expr), std::string(img.data() + 24));
    }
}

TEST(NdxIndex, BuildFillsLeavesThenTheRoot) {
    const std::string dir = TempDir("ndxbuild");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    // Rows go in from C126 down to C101, so record order is the reverse of key order and the build
    // has to sort.
    for (int i = 26; i >= 1; --i) AppendKeyRow(t, "C" + std::to_string(100 + i), i, "");
    {
        ZDobjNDXFile f(&t, dir + "/C.ndx", true, false, true, true);
        f.AddTag("C", "CALL", "", true, false);
    }
    const std::string img = ReadFile(dir + "/C.ndx");
    // Header, two leaves and the root take one block each. The leaves are written first, so the
    // root is the last block, number 3.
    ASSERT_EQ(4u * 512, img.size());
    EXPECT_EQ(3u, Le32(img, 0));        // root
    EXPECT_EQ(4u, Le32(img, 4));        // next free block
    EXPECT_EQ(25u, Le32(img, 512));     // first leaf
    EXPECT_EQ(1u, Le32(img, 1024));     // second leaf
    EXPECT_EQ(1u, Le32(img, 1536));     // root: one key, one pointer-only entry
    // An entry is 20 bytes: child block, record number, then the key. The first starts at 4, with
    // its key at 12, and the second starts at 24.
    EXPECT_EQ(1u, Le32(img, 1536 + 4)); // children 1 and 2
    EXPECT_EQ(2u, Le32(img, 1536 + 24));
    // The root's key is the last one of the first leaf, filled up with blanks to the field width
    // of 10.
    EXPECT_EQ("C125      ", img.substr(1536 + 12, 10));
    uint32_t root;
    FixedLayout l = NdxLayout(img, root);
    FixedWalker w(img, l, root);
    EXPECT_EQ(26u, w.Keys.size());
    // Walking the tree from the root has to give the 26 keys, starting with C101, which was
    // appended last.
    EXPECT_EQ(26u, w.Keys.front().second);  // C101 is record 26
}

TEST(NdxIndex, EmptyTableGetsAnEmptyRootAndTakesKeys) {
    const std::string dir = TempDir("ndxempty");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    t.Files.push_back(std::make_unique<ZDobjNDXFile>(&t, dir + "/C.ndx", true, false, true, true));
    t.Files[0]->AddTag("C", "CALL", "", true, false);
    // One header block and one empty root block: the tag has a valid root before the first key
    // exists.
    EXPECT_EQ(1024, t.Files[0]->IndexDisk->GetSize());
    EXPECT_EQ(1, t.Files[0]->TagAt(0)->RootPage);
    AppendKeyRow(t, "W1AW", 7, "");
    ZDobjIndexKeyData k;
    k.PutString("W1AW");
    k.KeyLink = -1;
    // The row was appended after the tag was made, so finding it shows that an empty root takes
    // its first key through upkeep.
    EXPECT_EQ(1, t.Files[0]->TagAt(0)->TagSeek(k));
}

TEST(NdxIndex, NumbersAndDatesOrderAsValues) {
    // As values the numbers order as -12.25, -1, 0, 2.5, which is records 4, 2, 3, 1. Comparing
    // text or raw bytes could misplace the negative ones. Records 1 and 4 share a date and stay in
    // record order.
    struct Row {
        const char* call;
        double band;
        const char* day;
    } rows[] = {{"A", 2.5, "20000101"}, {"B", -1, ""}, {"C", 0, "19991231"}, {"D", -12.25, "20000101"}};
    struct Case {
        const char* expr;
        std::vector<int32_t> order;
    } cases[] = {{"AMT", {4, 2, 3, 1}}, {"DAY", {3, 1, 4, 2}}};  // no date sorts after every date
    for (const Case& c : cases) {
        // Built from the records, and kept up while the records go in.
        for (bool built : {true, false}) {
            SCOPED_TRACE(std::string(c.expr) + (built ? " built" : " kept up"));
            // Expression and mode are both part of the folder name, so the four runs do not share
            // files.
            const std::string dir = TempDir(std::string("ndxorder") + c.expr + (built ? "b" : "k"));
            IndexedFiles t(MakeKeyTable(dir), "", true, false);
            if (built)
                for (const Row& r : rows) AppendKeyRow(t, r.call, r.band, r.day);
            // The tag is made between the two append loops, one of which runs: rows added before
            // it are indexed by the build, rows added after it by upkeep.
            t.Files.push_back(std::make_unique<ZDobjNDXFile>(&t, dir + "/N.ndx", true, false, true, true));
            t.Files[0]->AddTag("N", c.expr, "", true, false);
            if (!built)
                for (const Row& r : rows) AppendKeyRow(t, r.call, r.band, r.day);
            EXPECT_EQ(c.order, WalkTag(t.Files[0]->TagAt(0)));
        }
    }
}

TEST(NdxIndex, UniqueTagKeepsTheFirstRecordOfAKey) {
    const std::string dir = TempDir("ndxunique");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    for (const char* c : {"B", "A", "B", "A", "C"}) AppendKeyRow(t, c, 1, "");
    t.Files.push_back(std::make_unique<ZDobjNDXFile>(&t, dir + "/U.ndx", true, false, true, true));
    t.Files[0]->AddTag("U", "CALL", "", true, true);
    // A stands in records 2 and 4, B in 1 and 3, C in 5. The lowest record of each key stays,
    // listed in key order.
    EXPECT_EQ((std::vector<int32_t>{2, 1, 5}), WalkTag(t.Files[0]->TagAt(0)));
    AppendKeyRow(t, "C", 1, "");
    AppendKeyRow(t, "D", 1, "");
    // Record 6 repeats C and gets no entry, while record 7 brings the new key D, so upkeep follows
    // the same rule as the build.
    EXPECT_EQ((std::vector<int32_t>{2, 1, 5, 7}), WalkTag(t.Files[0]->TagAt(0)));
}

TEST(NdxIndex, ConditionsAndDescendingOrderAreRefused) {
    const std::string dir = TempDir("ndxrefuse");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "A", 1, "");
    ZDobjNDXFile f(&t, dir + "/R.ndx", true, false, true, true);
    EXPECT_THROW(f.AddTag("R", "CALL", "AMT > 0", true, false), EZedirizError);
    EXPECT_THROW(f.AddTag("R", "CALL", "", false, false), EZedirizError);
    // A refused tag must not be left half added to the list.
    EXPECT_EQ(0, f.TagCount());
}

// Each case spoils one field of a good header, and the open must leave Opened false and set
// Corrupt. The last check uses a shortened file.
TEST(NdxIndex, DamagedHeadersAreRefused) {
    const std::string dir = TempDir("ndxdamage");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    // At 25 keys per leaf, 60 rows need three leaves and a root, so the good tree has two levels.
    for (int i = 0; i < 60; ++i) AppendKeyRow(t, "K" + std::to_string(i), i, "");
    {
        ZDobjNDXFile f(&t, dir + "/D.ndx", true, false, true, true);
        f.AddTag("D", "CALL", "", true, false);
    }
    const std::string good = ReadFile(dir + "/D.ndx");
    // Low byte first, "\x10\x02" is an entry of 528 bytes in a 512-byte node, and "\x30\0" is a
    // 48-byte key in a 20-byte entry. The 488 letters fill the header block from offset 24 to its
    // end at 512, leaving no closing zero.
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
    } cases[] = {
        {"root beyond the file", 0, std::string("\x40\0\0\0", 4)},
        {"root 0", 0, std::string(4, '\0')},
        {"key longer than its entry", 12, std::string("\x30\0", 2)},
        {"no keys per node", 14, std::string("\0\0", 2)},
        {"more keys than a node holds", 14, std::string("\x40\0", 2)},
        {"entry larger than a node", 18, std::string("\x10\x02", 2)},
        {"numeric type for a text key", 16, std::string("\x01\0", 2)},
        {"expression without its end", 24, std::string(488, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string img = good;
        img.replace(c.at, c.bytes.size(), c.bytes);
        WriteFile(dir + "/D.ndx", img);
        ZDobjNDXFile f(&t, dir + "/D.ndx", true, false, false, false);
        EXPECT_FALSE(f.Opened);
        EXPECT_TRUE(f.Corrupt);
    }
    // 700 bytes keep the header block whole but cut block 1 after 188 bytes, so the header reads
    // well while the blocks it counts on are not there.
    WriteFile(dir + "/D.ndx", good.substr(0, 700));
    EXPECT_FALSE(ZDobjNDXFile(&t, dir + "/D.ndx", true, false, false, false).Opened);
}

// Perl XBase lists the same keys in the same order, for text, numbers
// (negative ones too) and dates (empty ones too), unique and not, after a
// build and after upkeep.
TEST(NdxIndex, PerlXBaseReadsWhatWeWrite) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    const std::string dir = TempDir("ndxperl");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    std::mt19937 rng(45);
    AppendRandomRows(t, rng, 1500);
    struct Case {
        const char* file;
        const char* expr;
        bool unique;
        char type;
    } cases[] = {{"CALL", "CALL", false, 'C'}, {"UCALL", "CALL", true, 'C'}, {"AMT", "AMT", false, 'N'},
                 {"UAMT", "AMT", true, 'N'},  {"DAY", "DAY", false, 'D'},   {"MIX", "CALL+DTOS(DAY)", false, 'C'}};
    for (const Case& c : cases) {
        // An .ndx file holds a single tag, so each case gets a file of its own, and the files are
        // kept up side by side by the writes below.
        t.Files.push_back(std::make_unique<ZDobjNDXFile>(&t, dir + "/" + c.file + ".ndx", true, false, true, true));
        t.Files.back()->AddTag(c.file, c.expr, "", true, c.unique);
    }
    AppendRandomRows(t, rng, 700);
    EditRandomRows(t, rng, 500, 2200);
    t.ReleaseAll();
    // The index i pairs a case with its file, which works because the files were added in the
    // order of cases.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        const std::string want = EngineListing(t.Files[i]->TagAt(0));
        EXPECT_EQ(want, PerlIndexListing(dir + "/" + cases[i].file + ".ndx", cases[i].type));
        // Tags that are not unique must list 1500 + 700 records. Edits change keys but not the
        // number of rows, so a stale or missing entry would change this count.
        if (!cases[i].unique) EXPECT_EQ(2200, std::count(want.begin(), want.end(), '\n'));
    }
}

}  // namespace
