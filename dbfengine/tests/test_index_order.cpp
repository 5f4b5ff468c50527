// Equal keys in descending tags: every index kind keeps them in ascending
// record order and adds a new duplicate after them, as other xBase programs
// do, so the walk and a seek give the same records whoever wrote the file.
#include "index_fixture.h"

#include "zd6_cdx.h"
#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zent::dbf;
using namespace dbftest;

namespace {

enum class Kind { Cdx, Ntx, Mdx };

std::unique_ptr<ZDobjIndexFile> OpenKind(Kind k, IndexedFiles& t, const std::string& dir, bool create) {
    switch (k) {
    case Kind::Cdx: return std::make_unique<ZDobjCDXFile>(&t, dir + "/T.cdx", true, false, create, false);
    case Kind::Ntx: return std::make_unique<ZDobjNTXFile>(&t, dir + "/NUMDESC.ntx", true, false, create, create);
    case Kind::Mdx: return std::make_unique<ZDobjMDXFile>(&t, dir + "/T.mdx", true, false, create, create);
    }
    return nullptr;
}

int32_t SeekNumber(ZDobjIndexTag* tag, double v) {
    ZDobjIndexKeyData key;
    key.PutFloat(v);
    key.KeyLink = -1;
    return tag->TagSeek(key);
}

int32_t SeekText(ZDobjIndexTag* tag, const std::string& v) {
    ZDobjIndexKeyData key;
    key.PutString(v);
    key.KeyLink = -1;
    return tag->TagSeek(key);
}

// The tag walked from its last key to its first.
std::vector<int32_t> WalkBack(ZDobjIndexTag* tag) {
    std::vector<int32_t> r;
    for (int32_t n = tag->TagMove(-4); n != 0 && r.size() < 100000; n = tag->TagMove(-2)) r.push_back(n);
    return r;
}

std::vector<int32_t> Reversed(std::vector<int32_t> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

// The seek of a key and the record the walk goes on to from there.
std::pair<int32_t, int32_t> SeekAndNext(ZDobjIndexTag* tag, double v) {
    const int32_t found = SeekNumber(tag, v);
    return {found, found ? tag->TagMove(-1) : 0};
}

void ChangeAmount(IndexedFiles& t, int32_t rec, double amt) {
    t.GoRecord(rec);
    t.PutNumberByName("AMT", amt);
    t.WriteRecord(rec);
}

const struct KindCase {
    const char* name;
    Kind kind;
    // Whether equal keys are kept by record number whenever they joined
    // (compound files); the other kinds add a joining key after its
    // equal keys.
    bool recordOrdered;
} kKinds[] = {{"cdx", Kind::Cdx, true}, {"ntx", Kind::Ntx, false}, {"mdx", Kind::Mdx, false}};

}  // namespace

// The walk forwards and backwards and a seek agree on one order of equal
// keys in a descending tag: ascending record numbers, a new duplicate last.
TEST(IndexOrder, DescendingTagsKeepEqualKeysInRecordOrder) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string dir = TempDir(std::string("descdup") + k.name);
        IndexedFiles t(MakeKeyTable(dir), "", true, false);
        // NUM 5, 5, 5, 7 (records 1-4); calls B, A, B, A.
        const std::pair<const char*, double> rows[] = {{"B", 5}, {"A", 5}, {"B", 5}, {"A", 7}};
        for (auto& [call, amt] : rows) AppendKeyRow(t, call, amt, "");
        t.Files.push_back(OpenKind(k.kind, t, dir, true));
        ZDobjIndexFile* f = t.Files.back().get();
        f->AddTag("NUMDESC", "AMT", "", false, false);
        if (k.kind != Kind::Ntx) f->AddTag("CALLDESC", "CALL", "", false, false);
        ZDobjIndexTag* num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        auto expectOrder = [&](const std::vector<int32_t>& order, int32_t seek5) {
            EXPECT_EQ(order, WalkTag(num));
            EXPECT_EQ(Reversed(order), WalkBack(num));
            if (seek5) {
                // The seek lands where the walk meets the key first, and
                // the walk goes on from there.
                const auto at = std::find(order.begin(), order.end(), seek5);
                ASSERT_NE(order.end(), at);
                EXPECT_EQ(std::make_pair(seek5, at + 1 == order.end() ? 0 : *(at + 1)), SeekAndNext(num, 5));
            }
        };
        // As built from the table.
        expectOrder({4, 1, 2, 3}, 1);
        // A new duplicate goes after its equal keys.
        AppendKeyRow(t, "B", 5, "");
        expectOrder({4, 1, 2, 3, 5}, 1);
        // A duplicate leaves (changed to a higher and to a lower key).
        ChangeAmount(t, 1, 8);
        expectOrder({1, 4, 2, 3, 5}, 2);
        ChangeAmount(t, 3, 1);
        expectOrder({1, 4, 2, 5, 3}, 2);
        // ... and comes back.
        ChangeAmount(t, 1, 5);
        if (k.recordOrdered)
            expectOrder({4, 1, 2, 5, 3}, 1);
        else
            expectOrder({4, 2, 5, 1, 3}, 2);
        if (ZDobjIndexTag* call = f->FindTag("CALLDESC")) {
            EXPECT_EQ((std::vector<int32_t>{1, 3, 5, 2, 4}), WalkTag(call));
            EXPECT_EQ((std::vector<int32_t>{4, 2, 5, 3, 1}), WalkBack(call));
            EXPECT_EQ(1, SeekText(call, "B"));
        }
        // The same order after the file is read again.
        const std::vector<int32_t> kept = WalkTag(num);
        t.ReleaseAll();
        t.Files.clear();
        t.Files.push_back(OpenKind(k.kind, t, dir, false));
        f = t.Files.back().get();
        ASSERT_TRUE(f->Opened);
        num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        EXPECT_EQ(kept, WalkTag(num));
        // A rebuild puts every run of equal keys in record order.
        f->RebuildTags();
        num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        expectOrder({4, 1, 2, 5, 3}, 1);
    }
}

// Runs of equal keys longer than a page, walked and sought in a descending
// tag, also from a record in the middle of a run and across a range.
TEST(IndexOrder, LongRunsOfEqualKeysInDescendingTags) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string dir = TempDir(std::string("descrun") + k.name);
        IndexedFiles t(MakeKeyTable(dir), "", true, false);
        // Keys 0, 1, 2 in turn over 900 records: 300 records each.
        for (int i = 1; i <= 900; ++i) AppendKeyRow(t, "C", i % 3, "");
        t.Files.push_back(OpenKind(k.kind, t, dir, true));
        t.Files.back()->AddTag("NUMDESC", "AMT", "", false, false);
        ZDobjIndexTag* num = t.Files.back()->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        std::vector<int32_t> order;
        for (int key : {2, 1, 0})
            for (int i = 1; i <= 900; ++i)
                if (i % 3 == key) order.push_back(i);
        EXPECT_EQ(order, WalkTag(num));
        EXPECT_EQ(Reversed(order), WalkBack(num));
        EXPECT_EQ(std::make_pair(3, 6), SeekAndNext(num, 0));
        EXPECT_EQ(std::make_pair(1, 4), SeekAndNext(num, 1));
        // Back from the first record of a run to the last of the key above.
        EXPECT_EQ(1, SeekNumber(num, 1));
        EXPECT_EQ(899, num->TagMove(-2));
        // From the last record of a run to the first of the key below.
        ZDobjIndexKeyData last;
        last.PutFloat(1);
        last.KeyLink = 898;
        EXPECT_EQ(898, num->TagSeek(last));
        EXPECT_EQ(3, num->TagMove(-1));
    }
}

TEST(IndexOrder, UniqueDescendingKeepsTheFirstRecordOfEachKey) {
    const std::string dir = TempDir("descuniq");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    for (double a : {5.0, 7.0, 5.0, 7.0}) AppendKeyRow(t, "A", a, "");
    t.Files.push_back(std::make_unique<ZDobjNTXFile>(&t, dir + "/U.ntx", true, false, true, true));
    t.Files.back()->AddTag("U", "AMT", "", false, true);
    EXPECT_EQ((std::vector<int32_t>{2, 1}), WalkTag(t.Files.back()->TagAt(0)));
}

TEST(IndexOrder, NdxRefusesDescendingTags) {
    const std::string dir = TempDir("descndx");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "A", 5, "");
    ZDobjNDXFile f(&t, dir + "/N.ndx", true, false, true, true);
    EXPECT_THROW(f.AddTag("N", "AMT", "", false, false), EZedirizError);
}

TEST(NtxIndex, HeaderNamesTheOrder) {
    const std::string dir = TempDir("ntxname");
    IndexedFiles t(MakeKeyTable(dir), "", true, false);
    AppendKeyRow(t, "A", 5, "");
    std::string cond = "AMT";
    for (int i = 0; i < 125; ++i) cond += "+0";
    cond += ">0";
    struct Case {
        const char* file;
        std::string cond;
        const char* name;
    } cases[] = {
        {"numdesc", "", "NUMDESC"},
        {"verylongordername", "", "VERYLONGOR"},  // ten characters and the end
        {"full", cond, "FULL"},  // the longest condition ends just before the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file + ".ntx";
        {
            ZDobjNTXFile f(&t, path, true, false, true, true);
            f.AddTag(c.file, "AMT", c.cond, false, false);
        }
        const std::string img = ReadFile(path);
        EXPECT_EQ(c.name, std::string(img.data() + 538));
        EXPECT_EQ(c.cond, std::string(img.data() + 282, strnlen(img.data() + 282, 256)));
        ZDobjNTXFile again(&t, path, true, false, false, false);
        ASSERT_TRUE(again.Opened);
        EXPECT_EQ(c.cond, again.TagAt(0)->ForExpression);
    }
}
