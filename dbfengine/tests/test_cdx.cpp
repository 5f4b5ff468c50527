// Compound index files: layout, key images, builds, upkeep after record
// writes, moves, seeks and ranges, and refusal of files this engine cannot
// read correctly.
#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// The members stand in the order in which the tests' brace lists fill them.
struct Contact {
    std::string date, time;
    double number;
    std::string station;
    double band;
    std::string qth, state;
};

// The buffer is blanked first so that nothing of an earlier record stays in it. When the table has
// an index attached, AppendRecord also adds the keys, and many tests below depend on that.
void Append(IndexedTable& t, const Contact& c) {
    t.BlankRecord();
    t.PutTextByName("DATE", c.date);
    t.PutTextByName("TIME", c.time);
    t.PutNumberByName("NUMBER", c.number);
    t.PutTextByName("STATION", c.station);
    t.PutNumberByName("BAND", c.band);
    t.PutTextByName("QTH", c.qth);
    t.PutTextByName("STATE", c.state);
    t.AppendRecord();
}

// Lists the record numbers in tag order by way of TagMove: -3 goes to the first entry, -4 to the
// last, -1 forward and -2 back, and 0 means no further entry. The limit of 100000 ends the walk if
// damaged page links form a ring.
std::vector<int32_t> WalkRecords(ZDobjIndexTag* tag, bool backwards = false) {
    std::vector<int32_t> out;
    for (int32_t r = tag->TagMove(backwards ? -4 : -3); r != 0; r = tag->TagMove(backwards ? -2 : -1)) {
        out.push_back(r);
        if (out.size() > 100000) break;
    }
    return out;
}

// Makes a key to search for. In an entry that was found, KeyLink is the record number; -1 is no
// record's number, so the search goes by the key alone.
ZDobjIndexKeyData Key(const std::string& text) {
    ZDobjIndexKeyData k;
    k.PutString(text);
    k.KeyLink = -1;
    return k;
}

TEST(CompoundIndex, NewFileLayoutAndTagHeader) {
    const std::string dir = TempDir("cdxlayout");
    IndexedTable t(MakeLog(dir), "", true, false);
    Append(t, {"20000101", "1200", 1, "QQ1AA", 20, "Here", "AL"});
    // The fifth argument creates a new file; where it is false, an existing one is opened. The
    // fourth is true only in the tests that open the log shared.
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    ASSERT_TRUE(t.Cdx->Opened);
    t.Cdx->AddTag("station", "STATION", "", true, false);
    const std::string img = ReadFile(dir + "/LOG.cdx");
    // Directory header at 0, its root at 1024, the tag header at 1536 and
    // the tag's root after it.
    EXPECT_EQ(0xE0, static_cast<uint8_t>(img[14]));
    EXPECT_EQ(1024u, static_cast<uint8_t>(img[0]) | (static_cast<uint8_t>(img[1]) << 8));
    EXPECT_EQ(0x60, static_cast<uint8_t>(img[1536 + 14]));
    // The key length is the width of the STATION field, 15.
    EXPECT_EQ(15, img[1536 + 12]);
    EXPECT_EQ(1, img[1536 + 15]);
    EXPECT_EQ(std::string("STATION\0", 8), img.substr(1536 + 512, 8));
    // 8 is the length of STATION with its closing NUL.
    EXPECT_EQ(8, img[1536 + 504]);
    EXPECT_EQ(1, img[1536 + 506]);
    // The tag header and its expression area take 1024 bytes, so the root page comes at 1536 +
    // 1024 = 2560.
    EXPECT_EQ(2560u, static_cast<uint8_t>(img[1536]) | (static_cast<uint8_t>(img[1537]) << 8));
    EXPECT_EQ(3, img[2560]);  // a one-page tag: leaf and root
    // The first open of an index of the table's own name marks the table.
    EXPECT_EQ(1, t.ProductionIndex);

    CdxWalker w(dir + "/LOG.cdx");
    ASSERT_EQ(1u, w.Tags.size());
    EXPECT_EQ("STATION", w.Tags[0].Name);
    ASSERT_EQ(1u, w.Tags[0].Keys.size());
    // Keys come back at full length: five characters and ten blanks, although a leaf stores
    // trailing blanks only as a count.
    EXPECT_EQ("QQ1AA          ", w.Tags[0].Keys[0].first);
}

TEST(CompoundIndex, KeyImagesOrderNumbersDatesAndText) {
    const std::string dir = TempDir("cdximages");
    IndexedTable t(MakeLog(dir), "", true, false);
    const std::vector<Contact> rows = {
        {"20000101", "0000", 2.5, "B", -1, "NEW YORK", "X"}, {"19991231", "2359", -1, "A", 0, "NEW", "X"},
        {"20000101", "0001", 0, "AB", 2.5, "NEWARK", "X"},   {"19000101", "0000", -1e6, "ABC", -0.25, "", "X"},
    };
    for (auto& r : rows) Append(t, r);
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    for (auto [name, expr] : std::vector<std::pair<std::string, std::string>>{
             {"DATE", "DTOS(DATE)+TIME"}, {"NUMBER", "NUMBER"}, {"BAND", "BAND"}, {"QTH", "QTH"}, {"D", "DATE"}})
        t.Cdx->AddTag(name, expr, "", true, false);
    EXPECT_EQ((std::vector<int32_t>{4, 2, 1, 3}), WalkRecords(t.Cdx->FindTag("DATE")));
    // Records 1 and 3 have the same date. Equal keys keep the order of their record numbers.
    EXPECT_EQ((std::vector<int32_t>{4, 2, 1, 3}), WalkRecords(t.Cdx->FindTag("D")));
    EXPECT_EQ((std::vector<int32_t>{4, 2, 3, 1}), WalkRecords(t.Cdx->FindTag("NUMBER")));
    EXPECT_EQ((std::vector<int32_t>{1, 4, 2, 3}), WalkRecords(t.Cdx->FindTag("BAND")));
    // A blank sorts below A, so NEW YORK comes before NEWARK, and the empty field comes first of
    // all.
    EXPECT_EQ((std::vector<int32_t>{4, 2, 1, 3}), WalkRecords(t.Cdx->FindTag("QTH")));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 2, 4}), WalkRecords(t.Cdx->FindTag("QTH"), true));
    EXPECT_EQ('N', t.Cdx->FindTag("NUMBER")->KeyType);
    EXPECT_EQ('D', t.Cdx->FindTag("D")->KeyType);
    // Eight characters from DTOS and six from TIME.
    EXPECT_EQ(14, t.Cdx->FindTag("DATE")->KeyLength);
    // Comes before the walker reads the file. The index object outlives the call and is used for
    // the seeks below.
    t.ReleaseAll();

    // The images: 0 starts 0x80, -1 starts 0x40; a negative key is found
    // again by its own value.
    CdxWalker w(dir + "/LOG.cdx", {{"NUMBER", '\0'}, {"BAND", '\0'}, {"D", '\0'}});
    auto& num = w.Tag("NUMBER").Keys;
    EXPECT_EQ(NumberImage(0), num[2].first);
    // A double is stored high byte first. From 0 up only the sign bit is turned, so 0 starts 0x80.
    // Below 0 all bits are turned: -1 is BF F0 and becomes 40 0F. Comparing bytes then gives the
    // order of the numbers.
    EXPECT_EQ(0x80, static_cast<uint8_t>(num[2].first[0]));
    EXPECT_EQ(0x40, static_cast<uint8_t>(num[1].first[0]));
    ZDobjIndexTag* band = t.Cdx->FindTag("BAND");
    for (double v : {-1.0, -0.25, 0.0, 2.5}) {
        ZDobjIndexKeyData k;
        k.PutFloat(v);
        k.KeyLink = -1;
        EXPECT_NE(0, band->TagSeek(k)) << v;
    }
}

TEST(CompoundIndex, LeafKeysThatShareBytesWithThePreviousKeysFill) {
    // "NEW" then "NEW YORK" written by a program that counts the shared
    // blank: duplicate count 4 for the second key.
    const std::string dir = TempDir("cdxnew");
    IndexedTable t(MakeLog(dir), "", true, false);
    Append(t, {"20000101", "0000", 1, "NEW", 1, "", ""});
    Append(t, {"20000101", "0000", 2, "NEW YORK", 1, "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    t.Cdx->AddTag("STATION", "STATION", "", true, false);
    // Noted while the index is open, because the page is edited in the file image at this offset.
    const int32_t root = t.Cdx->FindTag("STATION")->RootPage;
    // The index is closed before its file is changed, so the next open has to read the edited page
    // from disk.
    t.Cdx.reset();
    std::string img = ReadFile(dir + "/LOG.cdx");
    // Rewrite the leaf: key length 15 gives 4-bit counts; B = 3, R = 16.
    std::string page = img.substr(static_cast<size_t>(root), 512);
    ASSERT_EQ(3, page[0]);
    ASSERT_EQ(3, page[23]);
    // Packs one entry into three bytes, low byte first: 16 bits for the record, 4 for the bytes
    // shared with the key before and 4 for the trailing blanks. entry(2, 4, 7) is 0x740002, stored
    // as 02 00 74.
    auto entry = [](uint32_t rec, uint32_t dup, uint32_t trail) {
        uint32_t v = rec | (dup << 16) | (trail << 20);
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16)};
    };
    // What an entry leaves to be stored is 15 minus both counts: 15 - 0 - 12 = 3 bytes for NEW and
    // 15 - 4 - 7 = 4 for YORK.
    std::string leaf = page.substr(0, 24) + entry(1, 0, 12) + entry(2, 4, 7);
    leaf.resize(512, '\0');
    // Key bytes fill the page from its end towards the entries, so the first key stands last and
    // YORK goes just below it.
    leaf.replace(512 - 3, 3, "NEW");
    leaf.replace(512 - 3 - 4, 4, "YORK");
    // 488 bytes follow the 24-byte page head. The two keys take 6 and 7 of them, entry and text
    // together, which leaves 475 free.
    PutLe(leaf, 12, 488 - (3 + 3) - (3 + 4), 2);
    img.replace(static_cast<size_t>(root), 512, leaf);
    WriteFile(dir + "/LOG.cdx", img);

    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, false, false);
    ASSERT_TRUE(t.Cdx->Opened);
    ZDobjIndexTag* tag = t.Cdx->FindTag("STATION");
    EXPECT_EQ(2, tag->TagSeek(Key("NEW YORK")));
    // The fourth shared byte is the blank after NEW, which the page does not hold. It is right
    // only if the previous key is filled to full length before its bytes are reused.
    EXPECT_EQ("NEW YORK", tag->CurrentEntry.AsString());
    EXPECT_EQ(1, tag->TagSeek(Key("NEW")));
}

TEST(CompoundIndex, BuildsUniqueAndForTagsAndKeepsThemOnWrites) {
    const std::string dir = TempDir("cdxfor");
    IndexedTable t(MakeLog(dir), "", true, false);
    for (int i = 1; i <= 6; ++i)
        Append(t, {"20000101", "0000", double(i), i == 2 || i == 5 ? "A" : "B" + std::to_string(i), double(i * 10), "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    // Records 2 and 5 both have station A. A unique tag keeps the first of them, so 5 is absent
    // from the walk.
    t.Cdx->AddTag("UNIQ", "STATION", "", true, true);
    // BAND is ten times the record number, so the condition lets in records 1 to 3. Record 2 leads
    // because its station is A.
    t.Cdx->AddTag("LOW", "STATION", "BAND < 35", true, false);
    EXPECT_EQ((std::vector<int32_t>{2, 1, 3, 4, 6}), WalkRecords(t.Cdx->FindTag("UNIQ")));
    EXPECT_EQ((std::vector<int32_t>{2, 1, 3}), WalkRecords(t.Cdx->FindTag("LOW")));
    // A write that makes the condition false removes the key; a write that
    // does not touch the key leaves the tag alone.
    t.GoRecord(1);
    t.PutNumberByName("BAND", 80);
    t.WriteRecord(1);
    EXPECT_EQ((std::vector<int32_t>{2, 3}), WalkRecords(t.Cdx->FindTag("LOW")));
    t.GoRecord(3);
    t.PutTextByName("QTH", "Somewhere");
    t.WriteRecord(3);
    EXPECT_FALSE(t.Cdx->FindTag("UNIQ")->TagChanged);
    t.GoRecord(6);
    t.WriteRecord(6);  // not modified
    // The first write did change this tag, so the flag has been cleared again since then.
    EXPECT_FALSE(t.Cdx->FindTag("LOW")->TagChanged);
    t.ReleaseAll();
    CdxWalker w(dir + "/LOG.cdx");
    EXPECT_EQ("BAND < 35", w.Tag("LOW").ForExpression);
    // 0x60 is the value of a plain tag, as in the layout test. A FOR condition adds 0x08 and a
    // unique tag 0x01.
    EXPECT_EQ(0x68, w.Tag("LOW").Options);
    EXPECT_EQ(0x61, w.Tag("UNIQ").Options);
}

// Plain-field keys are read straight from the record; they must be exactly
// what the expression gives, odd dates and numbers included.
TEST(CompoundIndex, KeysReadFromTheRecordMatchTheExpression) {
    const std::string dir = TempDir("cdxplan");
    IndexedTable t(MakeLog(dir), "", true, false);
    const std::vector<std::string> dates = {"20261217", "        ", "00000000", "20260230", "19000229", "20000229",
                                            "00010101", "99991231", "2026AB01", "  2026  ", "20261300", "2026121 "};
    const std::vector<std::string> numbers = {"12.5", "", "-0.0001", "1E3", "  7  ", "99999999999999999999"};
    // The tags are made on the empty table: a build stops at the first date
    // the engine cannot read, and those dates are wanted here.
    ZDobjCDXFile cdx(&t, dir + "/LOG.cdx", true, false, true, false);
    // The flag tells whether the key can be put together from record bytes. Fields, parentheses, a
    // table prefix, DTOS and joining with + allow it; UPPER, the minus operator and a bare date
    // field leave the work to the evaluator.
    const std::vector<std::pair<std::string, bool>> expressions = {
        {"DTOS(DATE)+TIME", true}, {"(TIME)", true},          {"STATION", true},
        {"LOG.STATION", true},     {"NUMBER", true},          {"STATION+DTOS(DATE)+(TIME)", true},
        {"UPPER(STATION)", false}, {"DTOS(DATE)-TIME", false}, {"DATE", false}};
    int n = 0;
    for (const auto& [expression, planned] : expressions) cdx.AddTag("T" + std::to_string(++n), expression, "", true, false);
    int i = 0;
    // 12 dates with 6 numbers give 72 records. The running count i varies TIME and STATION on
    // different cycles, so short, full and missing values meet in many combinations.
    for (const std::string& d : dates)
        for (const std::string& n : numbers) {
            t.BlankRecord();
            t.PutTextByName("DATE", d);
            t.PutTextByName("TIME", i % 3 ? "12:3" + std::to_string(i % 10) : "");
            t.PutTextByName("NUMBER", n);
            // The long station fills all 15 characters, the others need blanks behind them.
            t.PutTextByName("STATION", i % 4 ? "QQ" + std::to_string(i) + "XYZ" : "QQ1ABCDEFGHIJKL");
            t.AppendRecord();
            ++i;
        }
    // Counting starts again so that T1, T2 and so on name the tags in the order in which they were
    // added.
    n = 0;
    for (const auto& [expression, planned] : expressions) {
        SCOPED_TRACE(expression);
        ZDobjIndexTag* tag = cdx.FindTag("T" + std::to_string(++n));
        EXPECT_EQ(planned, !tag->KeyPlan.empty());
        for (int32_t r = 1; r <= t.RecordCount; ++r) {
            t.GoRecord(r);
            // Both ways are tried on the same record. They must fail with the same message, or
            // both succeed with the same kind and the same stored image.
            TzdVariant fast, slow;
            std::string fastError, slowError;
            try {
                tag->EvaluateKey(fast);
            } catch (const EZedirizError& e) {
                fastError = e.what();
            }
            try {
                tag->KeyEvaluator->EvaluateTo(slow);
            } catch (const EZedirizError& e) {
                slowError = e.what();
            }
            ASSERT_EQ(slowError, fastError) << "record " << r;
            if (!slowError.empty()) continue;
            ASSERT_EQ(slow.Kind, fast.Kind) << "record " << r;
            ASSERT_EQ(tag->ImageOf(slow, true), tag->ImageOf(fast, true)) << "record " << r;
        }
    }
}

TEST(CompoundIndex, ReplaceDeleteAndRebuildTags) {
    const std::string dir = TempDir("cdxreplace");
    IndexedTable t(MakeLog(dir), "", true, false);
    for (int i = 1; i <= 300; ++i) Append(t, {"20000101", "0000", double(i), "S" + std::to_string(i % 17), 20, "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    t.Cdx->AddTag("STATION", "STATION", "", true, false);
    // The fourth argument false makes the tag descending.
    t.Cdx->AddTag("NUMBER", "NUMBER", "", false, false);
    const int64_t before = t.Cdx->IndexDisk->GetSize();
    // A tag of the same name in other letter case is replaced, not added, so the count stays at 2.
    // The file still grows, because the new tag is written before the old one's room could be used
    // again.
    t.Cdx->AddTag("station", "STATION+TIME", "", true, false);
    EXPECT_GT(t.Cdx->IndexDisk->GetSize(), before);
    ASSERT_EQ(2, t.Cdx->TagCount());
    EXPECT_EQ(21, t.Cdx->FindTag("STATION")->KeyLength);
    // Descending: first is the highest number.
    EXPECT_EQ(300, t.Cdx->FindTag("NUMBER")->TagMove(-3));
    EXPECT_EQ(299, t.Cdx->FindTag("NUMBER")->TagMove(-1));
    t.Cdx->RebuildTags();
    CdxWalker w(dir + "/LOG.cdx", {{"NUMBER", '\0'}});
    ASSERT_EQ(2u, w.Tags.size());
    EXPECT_EQ(300u, w.Tag("STATION").Keys.size());
    EXPECT_TRUE(t.Cdx->DeleteTag("number"));
    EXPECT_TRUE(t.Cdx->DeleteTag("STATION"));
    // The tag was already deleted one line earlier, so there is nothing left to delete and the
    // call reports false without throwing.
    EXPECT_FALSE(t.Cdx->DeleteTag("STATION"));
    // Deleting the last tag leaves only the directory.
    EXPECT_EQ(1536, t.Cdx->IndexDisk->GetSize());
}

TEST(CompoundIndex, RefusesBadNamesLongKeysAndExpressions) {
    const std::string dir = TempDir("cdxrefuse");
    IndexedTable t(MakeLog(dir), "", true, false);
    Append(t, {"20000101", "0000", 1, "A", 20, "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    // Returns the text of the refusal, or "no error" when the tag was made, so that one comparison
    // covers both outcomes.
    auto message = [&](const std::string& name, const std::string& expr, const std::string& filter = "") {
        try {
            t.Cdx->AddTag(name, expr, filter, true, false);
        } catch (const EZedirizError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ("Index tag name ELEVENCHARS must have 1 to 10 characters", message("ELEVENCHARS", "STATION"));
    EXPECT_EQ("Index tag name  must have 1 to 10 characters", message("", "STATION"));
    EXPECT_EQ("Sort key length must be 1-240 bytes, is 300", message("LONG", "QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH+QTH"));
    // The trailing blanks count: 607 characters do not fit into the 512-byte expression area that
    // ends the tag header.
    EXPECT_EQ("Index expression of tag BIG is too long", message("BIG", "STATION" + std::string(600, ' ')));
    // A key that grows past the key length later is cut, not overflowed.
    EXPECT_EQ("no error", message("TRIMMED", "TRIM(STATION)"));
    t.GoRecord(1);
    t.PutTextByName("STATION", "MUCHLONGERCALL");
    t.WriteRecord(1);
    t.ReleaseAll();
    CdxWalker w(dir + "/LOG.cdx");
    // The key length was fixed at 1 when the tag was made, from the only record there, whose
    // trimmed station was A.
    EXPECT_EQ("M", w.Tag("TRIMMED").Keys.at(0).first);
    // Just TRIMMED is there: the refused calls left no tag behind.
    EXPECT_EQ(0, t.Cdx->TagCount() - 1);
}

std::string WithHeaderByte(const std::string& img, size_t at, char v) {
    std::string s = img;
    s[at] = v;
    return s;
}

TEST(CompoundIndex, RefusesDamagedAndExtendedFiles) {
    const std::string dir = TempDir("cdxbad");
    IndexedTable t(MakeLog(dir), "", true, false);
    Append(t, {"20000101", "0000", 1, "A", 20, "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    t.Cdx->AddTag("STATION", "STATION", "", true, false);
    t.Cdx.reset();
    // Each case below starts from this intact image and changes one thing in it, so a refusal can
    // only come from that change.
    const std::string good = ReadFile(dir + "/LOG.cdx");
    struct Case {
        const char* what;
        std::string image;
    };
    std::string root100 = good;
    PutLe(root100, 1536, 100, 4);
    std::string bigKey = good;
    // One more than the longest key allowed, 240.
    PutLe(bigKey, 1536 + 12, 241, 2);
    std::string pageSize = good;
    PutLe(pageSize, 16, 1024, 4);
    std::string signature = good;
    signature.replace(20, 4, "RCHB");
    std::string general = good;
    general.replace(1536 + 494, 7, "GENERAL");
    // 0x40 lacks the 0x20 bit, which marks compact pages.
    std::string noCompact = WithHeaderByte(good, 1536 + 14, 0x40);
    const std::vector<Case> cases = {
        {"root offset 100", root100},
        {"key length 241", bigKey},
        {"larger pages", pageSize},
        {"foreign signature", signature},
        {"large-file mark", WithHeaderByte(good, 15, 0x21)},
        {"case folding", WithHeaderByte(good, 1536 + 499, 1)},
        {"other collation", general},
        {"not compact", noCompact},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir + "/LOG.cdx", c.image);
        // The constructor does not throw on a file it refuses; the caller has to look at Opened
        // and Corrupt.
        ZDobjCDXFile f(&t, "LOG", true, false, false, false);
        EXPECT_FALSE(f.Opened);
        EXPECT_TRUE(f.Corrupt);
    }
    WriteFile(dir + "/LOG.cdx", good);
    ZDobjCDXFile f(&t, "LOG", true, false, false, false);
    EXPECT_TRUE(f.Opened);
    // A missing file also leaves Opened false, but it must not be reported as damage.
    ZDobjCDXFile none(&t, "MISSING", true, false, false, false);
    EXPECT_FALSE(none.Opened);
    EXPECT_FALSE(none.Corrupt);
}

TEST(CompoundIndex, SeeksMovesAndRanges) {
    const std::string dir = TempDir("cdxrange");
    IndexedTable t(MakeLog(dir), "", true, false);
    // In tag order the records are A 3, A 7, B 5, BX 2, C 4, CA 6 and D 1; the numbers expected
    // below follow from this.
    for (const char* s : {"D", "BX", "A", "C", "B", "CA", "A"}) Append(t, {"20000101", "0000", 1, s, 20, "", ""});
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOG", true, false, true, false);
    t.Cdx->AddTag("STATION", "STATION", "", true, false);
    ZDobjIndexTag* tag = t.Cdx->FindTag("STATION");
    EXPECT_EQ((std::vector<int32_t>{3, 7, 5, 2, 4, 6, 1}), WalkRecords(tag));
    // Equal keys: the first record; a key between two: 0, the path on the
    // greater key; partial matching only when exact matching is off.
    EXPECT_EQ(3, tag->TagSeek(Key("A")));
    EXPECT_EQ(0, tag->TagSeek(Key("BB")));
    // -5 reads the entry the tag stands on. After the failed search for BB that is BX, the next
    // greater key.
    EXPECT_EQ(2, tag->TagMove(-5));
    EXPECT_EQ(4, tag->TagSeek(Key("C")));
    t.ExactMatch = true;
    EXPECT_EQ(5, tag->TagSeek(Key("B")));
    EXPECT_EQ(0, tag->TagSeek(Key("CX")));
    // A trailing blank makes no difference even with exact matching, because keys are filled with
    // blanks to the key length.
    EXPECT_EQ(4, tag->TagSeek(Key("C ")));
    t.ExactMatch = false;
    EXPECT_EQ(5, tag->TagSeek(Key("B")));  // partial: B, then BX
    EXPECT_EQ(2, tag->TagSeek(Key("BX")));
    // No key is greater than E, so the tag ends up past its last entry.
    EXPECT_EQ(0, tag->TagSeek(Key("E")));
    EXPECT_TRUE(tag->TagEOF);
    // Moving past either end.
    EXPECT_EQ(1, tag->TagMove(-4));
    EXPECT_EQ(0, tag->TagMove(-1));
    EXPECT_TRUE(tag->TagEOF);
    EXPECT_EQ(3, tag->TagMove(-3));
    EXPECT_EQ(0, tag->TagMove(-2));
    EXPECT_TRUE(tag->TagBOF);
    // Range B..C: B, BX, C; partial also covers CA.
    TzdVariant lo, hi;
    lo.PutString("B");
    hi.PutString("C");
    // Both bounds belong to the range. The last argument turns on partial matching, which lets in
    // keys that begin with the upper bound, such as CA.
    EXPECT_TRUE(tag->SetTagRange(&lo, false, &hi, false, false));
    EXPECT_EQ((std::vector<int32_t>{5, 2, 4}), WalkRecords(tag));
    EXPECT_EQ((std::vector<int32_t>{4, 2, 5}), WalkRecords(tag, true));
    EXPECT_TRUE(tag->SetTagRange(&lo, false, &hi, false, true));
    EXPECT_EQ((std::vector<int32_t>{5, 2, 4, 6}), WalkRecords(tag));
    // The same range set again reports false, so the result tells whether the range changed, not
    // whether it is valid.
    EXPECT_FALSE(tag->SetTagRange(&lo, false, &hi, false, true));
    // FindKeyKeepPosition leaves the position alone.
    tag->TagMove(-3);
    tag->TagMove(-1);
    // The two moves leave the tag on BX, record 2. The search finds C, yet the next step forward
    // still starts from BX.
    EXPECT_EQ(4, tag->FindKeyKeepPosition(Key("C")));
    EXPECT_EQ(2, tag->CurrentEntry.KeyLink);
    EXPECT_EQ(4, tag->TagMove(-1));
    // Null for both bounds lifts the range, and all seven entries are seen again.
    EXPECT_TRUE(tag->SetTagRange(nullptr, false, nullptr, false, false));
    EXPECT_EQ(7u, WalkRecords(tag).size());
    // SyncToRecord finds the entry of a record.
    t.GoRecord(6);
    EXPECT_EQ(6, tag->SyncToRecord(6));
    // Record 6 is CA, and the entry after it is D, record 1. The tag therefore really stands on
    // the entry, not just on a matching number.
    EXPECT_EQ(1, tag->TagMove(-1));
}

// One log opened twice in shared mode, as two programs would, with a
// STATION tag both keep up to date.
struct SharedHandles {
    explicit SharedHandles(const std::string& path) : a(path, "", true, true), b(path, "", true, true) {
        a.Cdx = std::make_unique<ZDobjCDXFile>(&a, "LOG", true, true, true, false);
        a.Cdx->AddTag("STATION", "STATION", "", true, false);
        // Opened last, once the first handle has made the file and its tag, since this handle does
        // not create one.
        b.Cdx = std::make_unique<ZDobjCDXFile>(&b, "LOG", true, true, false, false);
    }
    IndexedTable a, b;
};

TEST(CompoundIndex, SharedLockAndChangeCounter) {
    const std::string dir = TempDir("cdxshared");
    SharedHandles handles(MakeLog(dir));
    IndexedTable& a = handles.a;
    IndexedTable& b = handles.b;
    ASSERT_TRUE(b.Cdx->Opened);
    EXPECT_FALSE(b.Cdx->ChangedByOthers());
    Append(a, {"20000101", "0000", 1, "QQ1AA", 20, "", ""});
    EXPECT_TRUE(b.Cdx->ChangedByOthers());
    // Takes in the record count that the other handle has changed, before anything is searched
    // for.
    b.RefreshHeader();
    EXPECT_EQ(1, b.Cdx->FindTag("STATION")->TagSeek(Key("QQ1AA")));
    Append(b, {"20000101", "0000", 2, "QQ0ZZ", 20, "", ""});
    // This handle sees the other's new key without a refresh of its own. QQ0ZZ sorts before QQ1AA,
    // so record 2 is now the first.
    EXPECT_EQ(2, a.Cdx->FindTag("STATION")->TagMove(-3));

    dbftest::LockTimes brief(200);
    ASSERT_TRUE(a.Cdx->LockIndexFile());
    try {
        // A lock that cannot be had ends in an exception, so the line after this call is reached
        // only if the lock was wrongly granted.
        b.Cdx->LockIndexFile();
        ADD_FAILURE() << "second lock granted";
    } catch (const EZedirizError& e) {
        EXPECT_STREQ("Can not Lock file LOG.cdx", e.what());
    }
    a.Cdx->UnlockIndexFile();
}

// Two shared handles write in turn; each must see what the other wrote, not
// the pages it remembers from before.
TEST(CompoundIndex, SharedHandlesNeverSeekInStalePages) {
    const std::string dir = TempDir("cdxtwo");
    SharedHandles two(MakeLog(dir));
    IndexedTable* handles[] = {&two.a, &two.b};
    // A fixed seed repeats the same steps on every run, so a failing step number can be looked
    // into again.
    std::mt19937 rng(11);
    std::vector<std::string> model;  // station by record
    // Only 60 different stations, so equal keys soon pile up and a search must choose among them.
    auto station = [&] { return "QQ" + std::to_string(rng() % 60); };
    for (int step = 0; step < 1500; ++step) {
        IndexedTable& w = *handles[rng() % 2];
        IndexedTable& r = *handles[rng() % 2];
        // About two steps in three append. The first one has to, as there is no record yet to
        // change.
        if (model.empty() || rng() % 3 != 0) {
            model.push_back(station());
            Append(w, {"20000101", "0000", double(model.size()), model.back(), 20, "", ""});
        } else {
            const int32_t n = static_cast<int32_t>(rng() % model.size()) + 1;
            // The record may have been appended through the other handle, so the count is brought
            // up to date before going to it.
            w.RefreshHeader();
            w.GoRecord(n);
            model[static_cast<size_t>(n - 1)] = station();
            w.PutTextByName("STATION", model[static_cast<size_t>(n - 1)]);
            w.WriteRecord(n);
        }
        const std::string sought = station();
        int32_t want = 0;
        // The lowest record with the station is the expected answer, because a search among equal
        // keys stops at the first. 0 stands for none.
        for (size_t i = 0; i < model.size() && !want; ++i)
            if (model[i] == sought) want = static_cast<int32_t>(i + 1);
        r.RefreshHeader();
        // Without exact matching a search for QQ1 would accept QQ10 and disagree with the model.
        r.ExactMatch = true;
        ASSERT_EQ(want, r.Cdx->FindTag("STATION")->TagSeek(Key(sought))) << "step " << step << " " << sought;
    }
    two.a.ReleaseAll();
    two.b.ReleaseAll();
    std::vector<std::pair<std::string, uint32_t>> keys;
    // The key is filled to 15 characters and paired with its record number, so sorting gives the
    // order in the file: by key, then by record.
    for (size_t i = 0; i < model.size(); ++i) keys.emplace_back(model[i] + std::string(15 - model[i].size(), ' '), i + 1);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, CdxWalker(dir + "/LOG.cdx").Tag("STATION").Keys);
}

}  // namespace
