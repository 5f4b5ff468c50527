// Equal keys in descending tags: every index kind keeps them in ascending
// record order and adds a new duplicate after them, as other xBase programs
// do, so the walk and a seek give the same records whoever wrote the file.
#include "index_fixture.h"

#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

using namespace zent::dbf;
using namespace dbftest;

namespace {

enum class Kind { Ntx, Mdx };

std::unique_ptr<ZDobjIndexFile> OpenKind(Kind k, IndexedFiles& t, const std::string& dir, bool create) {
    switch (k) {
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

}  // namespace

TEST(IndexOrder, DescendingTagsKeepEqualKeysInRecordOrder) {
    const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"ntx", Kind::Ntx}, {"mdx", Kind::Mdx}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string dir = TempDir(std::string("descdup") + k.name);
        IndexedFiles t(MakeKeyTable(dir), "", true, false);
        // The numbers 5, 5, 5, 7 (records 1-4) and calls B, A, B, A.
        const std::pair<const char*, double> rows[] = {{"B", 5}, {"A", 5}, {"B", 5}, {"A", 7}};
        for (auto& [call, amt] : rows) AppendKeyRow(t, call, amt, "");
        t.Files.push_back(OpenKind(k.kind, t, dir, true));
        ZDobjIndexFile* f = t.Files.back().get();
        f->AddTag("NUMDESC", "AMT", "", false, false);
        if (k.kind != Kind::Ntx) f->AddTag("CALLDESC", "CALL", "", false, false);
        ZDobjIndexTag* num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        // As built from the table.
        EXPECT_EQ((std::vector<int32_t>{4, 1, 2, 3}), WalkTag(num));
        EXPECT_EQ(1, SeekNumber(num, 5));
        // A new duplicate goes after its equal keys.
        AppendKeyRow(t, "B", 5, "");
        AppendKeyRow(t, "C", 6, "");
        EXPECT_EQ((std::vector<int32_t>{4, 6, 1, 2, 3, 5}), WalkTag(num));
        EXPECT_EQ(1, SeekNumber(num, 5));
        EXPECT_EQ(6, SeekNumber(num, 6));
        // A record changed to an equal key joins it last, like a new one.
        t.GoRecord(4);
        t.PutNumberByName("AMT", 5);
        t.WriteRecord(4);
        EXPECT_EQ((std::vector<int32_t>{6, 1, 2, 3, 5, 4}), WalkTag(num));
        if (ZDobjIndexTag* call = f->FindTag("CALLDESC")) {
            EXPECT_EQ((std::vector<int32_t>{6, 1, 3, 5, 2, 4}), WalkTag(call));
            EXPECT_EQ(1, SeekText(call, "B"));
        }
        // The same order after the file is read again and after a rebuild.
        t.ReleaseAll();
        t.Files.clear();
        t.Files.push_back(OpenKind(k.kind, t, dir, false));
        f = t.Files.back().get();
        ASSERT_TRUE(f->Opened);
        num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        EXPECT_EQ((std::vector<int32_t>{6, 1, 2, 3, 5, 4}), WalkTag(num));
        EXPECT_EQ(1, SeekNumber(num, 5));
        // A rebuild puts every run of equal keys in record order.
        f->RebuildTags();
        num = f->FindTag("NUMDESC");
        ASSERT_NE(nullptr, num);
        EXPECT_EQ((std::vector<int32_t>{6, 1, 2, 3, 4, 5}), WalkTag(num));
        EXPECT_EQ(1, SeekNumber(num, 5));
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
