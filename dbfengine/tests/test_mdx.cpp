// Multiple index files (.mdx): the decimal form of numbers, tag sizes, the
// slot table in name order, production flags, conditions, descending tags,
// damaged headers, and what Perl XBase reads from our files.
#include "index_fixture.h"

#include "zd6_mdx.h"

#include <gtest/gtest.h>

#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

TEST(MdxIndex, DecimalFormOfNumbers) {
    struct Case {
        double v;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {123.45, {0x37, 0x19, 0x12, 0x34, 0x50, 0, 0, 0, 0, 0, 0, 0}},
        {-123.45, {0x37, 0x99, 0x12, 0x34, 0x50, 0, 0, 0, 0, 0, 0, 0}},
        {0, {0x34, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.05, {0x33, 0x09, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1e20, {0x43, 0x41, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90, 0, 0}},  // capped at 15 nines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        uint8_t d[12];
        // d starts uninitialised and all 12 bytes are compared, so the encoder has to write the
        // unused tail as zeros too.
        EncodeDecimalKey(c.v, d);
        EXPECT_EQ(c.bytes, std::vector<uint8_t>(d, d + 12));
        // The capped 1e20 cannot come back as itself, so the exact round trip is asked only of
        // values below 1e15.
        if (c.v < 1e15) EXPECT_EQ(c.v, DecodeDecimalKey(d));
    }
    // Fifteen significant digits survive, whatever the scale.
    for (double v : {0.1, 3.14159265358979, -987654.321, 1e-12, 12345678901234.5}) {
        uint8_t d[12];
        EncodeDecimalKey(v, d);
        // The tolerance grows with the value: about 1e-8 for -987654.321, but 1e-26 for 1e-12. A
        // fixed tolerance would let the small values pass whatever was decoded.
        EXPECT_NEAR(v, DecodeDecimalKey(d), std::fabs(v) * 1e-14) << v;
    }
}

// Adds tags in the order B, A, D and expects A, B, D in the file, then replaces and deletes them
// until none is left. The inner scopes close the index before its bytes are read.
TEST(MdxIndex, TagsKeepNameOrderInTheSlots) {
    const std::string dir = TempDir("mdxslots");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "K1ABC", 14, "20240101");
    {
        ZDobjMDXFile f(&t, dir + "/X.mdx", true, false, true, false);
        ASSERT_TRUE(f.Opened);
        f.AddTag("B", "AMT", "", true, false);
        f.AddTag("A", "CALL", "", true, false);
        f.AddTag("D", "DAY", "", true, false);
    }
    std::string img = ReadFile(dir + "/X.mdx");
    EXPECT_EQ(3u, Le16(img, 28));
    // These bytes lie 32 apart, the same stride as the slots read below, and form a run of 1, 2, 3
    // that ends with 0 after the third tag.
    EXPECT_EQ(1, img[529]);
    EXPECT_EQ(2, img[561]);
    EXPECT_EQ(3, img[593]);
    EXPECT_EQ(0, img[625]);
    auto tags = MdxTags(img);
    ASSERT_EQ(3u, tags.size());
    struct Want {
        const char* name;
        char type;
        int maxKeys;
    } want[] = {{"A", 'C', 62}, {"B", 'N', 62}, {"D", 'D', 83}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(want[i].name, tags[i].Name);
        EXPECT_EQ(want[i].type, tags[i].Type);
        // A slot starts with the place of its tag header, counted in 512-byte blocks, hence the
        // factor. The first tag's slot is at 544 and the next ones follow at 576 and 608.
        const size_t h = size_t(Le32(img, 544 + 32 * i)) * 512;
        EXPECT_EQ(static_cast<uint32_t>(want[i].maxKeys), Le16(img, h + 14)) << want[i].name;
    }
    // A tag of an existing name is replaced; the only tag deleted leaves the header area.
    {
        ZDobjMDXFile f(&t, dir + "/X.mdx", true, false, false, false);
        ASSERT_TRUE(f.Opened);
        ASSERT_EQ(3, f.TagCount());
        // Names match without regard to case: "a" replaces "A", so the count stays at 3 while the
        // key type turns from text to number.
        f.AddTag("a", "AMT", "", true, false);
        EXPECT_EQ(3, f.TagCount());
        EXPECT_EQ('N', f.FindTag("A")->KeyType);
        EXPECT_TRUE(f.DeleteTag("b"));
        EXPECT_TRUE(f.DeleteTag("D"));
        // Deleting a name that is already gone returns false and does not throw.
        EXPECT_FALSE(f.DeleteTag("D"));
        EXPECT_TRUE(f.DeleteTag("A"));
    }
    img = ReadFile(dir + "/X.mdx");
    // With the last tag deleted the file shrinks back to its first 2048 bytes, so the blocks of
    // deleted tags do not stay behind.
    EXPECT_EQ(2048u, img.size());
    EXPECT_EQ(0u, Le16(img, 28));
}

// The constructor arguments are alike in both cases; the file name decides. STATIONS.mdx shares
// its base name with the table and sets bit 0 of the table's byte 28, while OTHER.mdx leaves it
// clear.
TEST(MdxIndex, ProductionFileMarksItsTable) {
    const std::string dir = TempDir("mdxprod");
    struct Case {
        const char* index;
        uint8_t flag;
    } cases[] = {{"STATIONS.mdx", 1}, {"OTHER.mdx", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The table is made again for each case; otherwise the flag set by the first would still
        // be there when the second expects 0.
        const std::string path = MakeKeyTable(dir, "STATIONS");
        {
            // t is declared before f, so f, which holds a pointer to t, is destroyed first. Both
            // are closed before the bytes are read.
            IndexedFiles t(path, "", true, false);
            ZDobjMDXFile f(&t, dir + "/" + c.index, true, false, true, true);
            ASSERT_TRUE(f.Opened);
        }
        const std::string img = ReadFile(dir + "/" + c.index);
        EXPECT_EQ("STATIONS", img.substr(4, 8));
        EXPECT_EQ(48, img[25]);
        // 4 blocks of 512 bytes are the 2048 bytes that a file without tags takes.
        EXPECT_EQ(4u, Le32(img, 32));
        EXPECT_EQ(c.flag, ReadFile(path)[28] & 1);
    }
}

TEST(MdxIndex, ConditionsAndDescendingTags) {
    const std::string dir = TempDir("mdxfor");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    // Records 1 to 4 get 3.5, -2, 10 and 0, so descending order is 3, 1, 4, 2, and the records
    // above zero are 1 and 3.
    for (double b : {3.5, -2.0, 10.0, 0.0}) AppendKeyRow(t, "C", b, "");
    // The index goes into t.Files, which owns it, so that the record writes below also update its
    // tags.
    t.Files.push_back(std::make_unique<ZDobjMDXFile>(&t, dir + "/F.mdx", true, false, true, false));
    ZDobjIndexFile& f = *t.Files[0];
    f.AddTag("NONE", "CALL", "AMT > 100", true, false);
    f.AddTag("DOWN", "AMT", "", false, false);
    f.AddTag("POS", "AMT", "AMT > 0", true, false);
    EXPECT_EQ(std::vector<int32_t>{}, WalkTag(f.FindTag("NONE")));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 4, 2}), WalkTag(f.FindTag("DOWN")));
    EXPECT_EQ((std::vector<int32_t>{1, 3}), WalkTag(f.FindTag("POS")));
    AppendKeyRow(t, "C", 200, "");
    // The record is loaded before one field is changed, so the other fields are written back with
    // their old values. Going from -2 to 5 moves record 2 from last place to between 3.5 and 10 in
    // DOWN and brings it into POS for the first time.
    t.GoRecord(2);
    t.PutNumberByName("AMT", 5);
    t.WriteRecord(2);
    EXPECT_EQ(std::vector<int32_t>{5}, WalkTag(f.FindTag("NONE")));
    EXPECT_EQ((std::vector<int32_t>{5, 3, 2, 1, 4}), WalkTag(f.FindTag("DOWN")));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5}), WalkTag(f.FindTag("POS")));
    // The same after a rebuild and when opened again.
    f.RebuildTags();
    EXPECT_EQ((std::vector<int32_t>{5, 3, 2, 1, 4}), WalkTag(f.FindTag("DOWN")));
    // Clearing destroys the index that f refers to, so f must not be used after this line; the
    // checks below go through t.Files[0].
    t.Files.clear();
    t.Files.push_back(std::make_unique<ZDobjMDXFile>(&t, dir + "/F.mdx", true, false, false, false));
    ASSERT_TRUE(t.Files[0]->Opened);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5}), WalkTag(t.Files[0]->FindTag("POS")));
    EXPECT_EQ((std::vector<int32_t>{5, 3, 2, 1, 4}), WalkTag(t.Files[0]->FindTag("DOWN")));
}

// Each case overwrites one header field of a good file and expects the open to fail by leaving
// Opened false, without an exception.
TEST(MdxIndex, DamagedHeadersAreRefused) {
    const std::string dir = TempDir("mdxdamage");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    // 100 rows are more than the 62 keys that a page takes for a CALL tag, so the good file has a
    // tree of several pages.
    for (int i = 0; i < 100; ++i) AppendKeyRow(t, "K" + std::to_string(i), i, "");
    {
        ZDobjMDXFile f(&t, dir + "/D.mdx", true, false, true, false);
        f.AddTag("D", "CALL", "", true, false);
    }
    const std::string good = ReadFile(dir + "/D.mdx");
    const size_t h = size_t(Le32(good, 544)) * 512;
    // Numbers are low byte first: "\0\x10\0\0" is block 4096, about 2 MB into the file and far
    // past its end, and "\x40\0" is 64 tags where the header allows 48.
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
    } cases[] = {
        {"other page length", 22, std::string("\0\x08", 2)},
        {"more tags than slots", 28, std::string("\x40\0", 2)},
        {"tag header beyond the file", 544, std::string("\0\x10\0\0", 4)},
        {"tag name without end", 548, std::string(11, 'N')},
        {"root beyond the file", h, std::string("\0\x10\0\0", 4)},
        {"unknown key type", h + 9, "F"},
        {"key longer than its entry", h + 12, std::string("\x40\0", 2)},
        {"more keys than a page holds", h + 14, std::string("\x50\0", 2)},
        {"expression without its end", h + 24, std::string(230, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string img = good;
        // As many bytes are replaced as are put in, starting from the good image each time, so the
        // file keeps its length and one field alone can cause the refusal.
        img.replace(c.at, c.bytes.size(), c.bytes);
        WriteFile(dir + "/D.mdx", img);
        ZDobjMDXFile f(&t, dir + "/D.mdx", true, false, false, false);
        EXPECT_FALSE(f.Opened);
    }
}

// Perl XBase lists the same keys in the same order for text, numbers
// (negative ones too) and dates (empty ones too), unique and not.
TEST(MdxIndex, PerlXBaseReadsWhatWeWrite) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    const std::string dir = TempDir("mdxperl");
    IndexedFiles t(MakeKeyTable(dir, "PL"), "", true, false);
    // A fixed seed gives the same rows on each run, so a mismatch can be reproduced.
    std::mt19937 rng(45);
    AppendRandomRows(t, rng, 1500);
    // type tells the Perl listing how to read the keys. MIX counts as text because DTOS turns the
    // date into characters before it is joined to CALL.
    struct Case {
        const char* tag;
        const char* expr;
        bool unique;
        char type;
    } cases[] = {{"CALL", "CALL", false, 'C'}, {"UCALL", "CALL", true, 'C'}, {"AMT", "AMT", false, 'N'},
                 {"UAMT", "AMT", true, 'N'},  {"DAY", "DAY", false, 'D'},   {"MIX", "CALL+DTOS(DAY)", false, 'C'}};
    t.Files.push_back(std::make_unique<ZDobjMDXFile>(&t, dir + "/PL.mdx", true, false, true, false));
    for (const Case& c : cases) t.Files[0]->AddTag(c.tag, c.expr, "", true, c.unique);
    // The tags are built from 1500 rows, then kept up through 700 appends and 500 edits, so the
    // comparison covers both ways a key gets into the tree.
    AppendRandomRows(t, rng, 700);
    EditRandomRows(t, rng, 500, 2200);
    t.Files.clear();  // closed: the header is stamped
    t.Files.push_back(std::make_unique<ZDobjMDXFile>(&t, dir + "/PL.mdx", true, false, false, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string want = EngineListing(t.Files[0]->FindTag(c.tag));
        EXPECT_EQ(want, PerlIndexListing(dir + "/PL.mdx", c.type, c.tag));
        // A tag that is not unique lists each of the 1500 + 700 records once. The length of a
        // unique listing depends on the random duplicates, so it is only compared with Perl's.
        if (!c.unique) EXPECT_EQ(2200, std::count(want.begin(), want.end(), '\n'));
    }
}

}  // namespace
