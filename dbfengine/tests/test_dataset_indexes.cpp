// The dataset and table handler with single and multiple index files:
// creating tags of every kind, one index-file list of mixed kinds whose
// tags stay current on appends, edits and deletions, pack and reindex of
// every kind, damaged files, and tables protected by a password.
#include "dbf_fixture.h"
#include "index_fixture.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zent::dbf;
using namespace logtest;

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Text(const TFieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

class MixedIndexTest : public ::testing::Test {
protected:
    std::string Dir, Path;
    TZedirizDataSet Log;

    void SetUp() override {
        Dir = dbftest::TempDir("mixed_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        Path = Dir + "/LOG.DBF";
    }
    // A log with the given contacts and tags of every kind: STATION and
    // BANDDOWN in LOG.mdx, DATE in DATE.ndx, NUMS in NUMS.ntx, QTH in LOG.cdx.
    void Make(int contacts, bool exclusive) {
        CreateLog(Path);
        Log.SetTableName(Path);
        Log.Exclusive = exclusive;
        Log.Open();
        for (int i = 1; i <= contacts; ++i) AddContact(Log, Generated(i));
        Log.CreateIndexTag("LOG.mdx", "STATION", "STATION", "", 1, 0);
        Log.CreateIndexTag("LOG.mdx", "BANDDOWN", "BAND", "", 1, 1);
        Log.CreateIndexTag("DATE.ndx", "", "DTOS(DATE)+TIME", "", 1, 0);
        Log.CreateIndexTag("NUMS.ntx", "", "NUMBER", "", 1, 0);
        Log.CreateIndexTag("LOG.cdx", "QTH", "QTH+STATION", "", 1, 0);
        Log.Close();
        Log.SetIndexFiles({"LOG.mdx", "DATE.ndx", "NUMS.ntx", "LOG.cdx"});
        Log.SetIndexName("STATION");
        Log.Open();
    }
    std::vector<int32_t> Order() {
        std::vector<int32_t> out;
        for (Log.First(); !Log.Eof(); Log.Next()) {
            out.push_back(Log.TableHandler()->RecNo);
            if (out.size() > 100000) break;
        }
        return out;
    }
    // The records in the order a key of each record gives (ties by record
    // for ascending tags; descending ones reversed).
    std::vector<int32_t> Expected(const std::function<std::string()>& key, bool descending = false) {
        std::vector<std::pair<std::string, int32_t>> keys;
        ZDO_dBHandler* h = Log.TableHandler();
        const std::string tag = Log.IndexName();
        Log.SelectIndexTag("");
        for (Log.First(); !Log.Eof(); Log.Next()) keys.emplace_back(key(), h->RecNo);
        Log.SelectIndexTag(tag);
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
        if (descending) std::reverse(keys.begin(), keys.end());
        std::vector<int32_t> out;
        for (auto& k : keys) out.push_back(k.second);
        return out;
    }
    std::string Field(const char* name) { return Log.TableHandler()->TextByName(name); }
    void CheckAllTags(const std::string& when) {
        SCOPED_TRACE(when);
        auto sorted = [](std::vector<int32_t> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        Log.SelectIndexTag("STATION");
        const auto st = Order();
        EXPECT_EQ(sorted(Expected([&] { return Field("STATION"); })), sorted(st));
        std::vector<std::string> stations;
        for (int32_t r : st) {
            Log.TableHandler()->GoRecord(r);
            stations.push_back(Field("STATION"));
        }
        EXPECT_TRUE(std::is_sorted(stations.begin(), stations.end()));
        Log.SelectIndexTag("DATE");
        const auto dates = Order();
        EXPECT_EQ(sorted(Expected([&] { return Field("DATE") + Field("TIME"); })), sorted(dates));
        Log.SelectIndexTag("QTH");
        EXPECT_EQ(Expected([&] { return Field("QTH") + Field("STATION"); }), Order());
        Log.SelectIndexTag("NUMS");
        std::vector<double> numbers;
        for (Log.First(); !Log.Eof(); Log.Next()) numbers.push_back(Log.TableHandler()->NumberByName("NUMBER"));
        EXPECT_EQ(st.size(), numbers.size());
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        Log.SelectIndexTag("BANDDOWN");
        std::vector<double> bands;
        for (Log.First(); !Log.Eof(); Log.Next()) bands.push_back(Log.TableHandler()->NumberByName("BAND"));
        EXPECT_EQ(st.size(), bands.size());
        EXPECT_TRUE(std::is_sorted(bands.rbegin(), bands.rend()));
    }
};

TEST_F(MixedIndexTest, TagsOfEveryKindStayCurrent) {
    Make(300, false);
    EXPECT_EQ(5, Log.IndexTagCount());
    CheckAllTags("opened");
    // Appends and edits under each tag in turn.
    int n = 301;
    for (const char* tag : {"STATION", "DATE", "NUMS", "QTH", "BANDDOWN"}) {
        Log.SelectIndexTag(tag);
        for (int i = 0; i < 40; ++i) AddContact(Log, Generated(n++ * 7));
        for (int i = 0; i < 40; ++i) {
            Log.SetRecNo(1 + (i * 37 + n) % Log.TableHandler()->RecordCount);
            Log.Edit();
            Log.SetFieldValue("STATION", "QQ" + std::to_string(i % 9) + "EDIT");
            Log.SetFieldValue("DATE", std::string("2021010") + std::to_string(1 + i % 9));
            Log.SetFieldValue("BAND", static_cast<double>(i % 5) * 10 - 10);
            Log.SetFieldValue("NUMBER", static_cast<double>(i % 7) - 3.5);
            Log.Post();
        }
    }
    CheckAllTags("after appends and edits");
    // Seeks through each kind's tag.
    Log.SelectIndexTag("STATION");
    EXPECT_TRUE(Log.SeekKey("QQ3EDIT", true, false));
    EXPECT_EQ("QQ3EDIT", Text(Log.FieldValue("STATION")));
    Log.SelectIndexTag("DATE");
    EXPECT_TRUE(Log.SeekKey("20210105", false, false));
    EXPECT_EQ("20210105", Field("DATE"));
    // Opened again, the files hold the same.
    Log.Close();
    Log.Open();
    CheckAllTags("reopened");
}

TEST_F(MixedIndexTest, ReindexAndPackKeepEveryKind) {
    Make(200, true);
    Log.SelectIndexTag("DATE");
    for (int r : {5, 17, 60, 199}) {
        Log.SetRecNo(r);
        Log.Delete();
    }
    Log.RebuildIndexes();
    CheckAllTags("reindexed");
    Log.SelectIndexTag("DATE");
    Log.PackTable();
    EXPECT_EQ(196, Log.TableHandler()->RecordCount);
    EXPECT_EQ("DATE", Log.IndexName());
    CheckAllTags("packed");
    // The multiple index file still names the log and marks it as its table's.
    EXPECT_EQ("LOG", dbftest::ReadFile(Dir + "/LOG.mdx").substr(4, 3));
    EXPECT_EQ(1, dbftest::ReadFile(Path)[28] & 1);
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Dir)) names.insert(e.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"LOG.DBF", "LOG.mdx", "DATE.ndx", "NUMS.ntx", "LOG.cdx"}), names);
}

TEST_F(MixedIndexTest, CreatingTagsByExtension) {
    Make(20, false);
    ZDO_dBHandler* h = Log.TableHandler();
    struct Case {
        const char* file;
        const char* tag;
        const char* error;  // nullptr: made
    } cases[] = {
        {"CALLS.ndx", "", nullptr},                 // named after its file
        {"CALLS2", "IGNORED", nullptr},             // no extension: a single index file
        {"MORE.mdx", "", "Cannot find index tag "},  // a multiple file needs the name
        {"ODD.idx", "X", "could not be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            h->CreateTag(c.file, c.tag, "STATION", "", 1, 0);
            EXPECT_EQ(nullptr, c.error);
        } catch (const EZedirizError& e) {
            ASSERT_NE(nullptr, c.error) << e.what();
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << e.what();
        }
    }
    h->OpenIndexFile("CALLS.ndx");
    h->OpenIndexFile("CALLS2");
    EXPECT_TRUE(h->TagByNumber(1) && h->TagByNumber(1)->TagName == "CALLS");
    EXPECT_TRUE(h->TagByNumber(2) && h->TagByNumber(2)->TagName == "CALLS2");
    EXPECT_FALSE(std::filesystem::exists(Dir + "/ODD.idx"));
}

TEST_F(MixedIndexTest, DamagedFilesAreNamed) {
    Make(50, false);
    Log.Close();
    for (const char* file : {"LOG.mdx", "DATE.ndx", "NUMS.ntx"}) {
        SCOPED_TRACE(file);
        const std::string good = dbftest::ReadFile(Dir + "/" + file);
        std::string bad = good;
        bad[0] = '\x7F';  // an NDX root, an NTX signature; an MDX version stays readable
        bad[22] = '\x09';  // an MDX page length
        bad[12] = '\xFF';  // an NDX key length
        dbftest::WriteFile(Dir + "/" + file, bad);
        TZedirizDataSet ds;
        ds.SetTableName(Path);
        ds.SetIndexFiles({file});
        try {
            ds.Open();
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("is corrupted")) << e.what();
        }
        dbftest::WriteFile(Dir + "/" + file, good);
    }
}

TEST(ProtectedTable, PackAndCopyOfAScrambledTableKeepTheirPasswords) {
    const std::string dir = dbftest::TempDir("protected_pack");
    const std::string path = dir + "/P.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("NAME", "C", 10, 0);
        b.BuildTable();
    }
    {
        ZDO_dBaseFld t(path, "", true, false);
        for (const char* n : {"ONE", "TWO", "THREE"}) {
            t.BlankRecord();
            t.PutTextByName("NAME", n);
            t.AppendRecord();
        }
    }
    // Scramble it as a protected table is stored.
    std::string img = dbftest::ReadFile(path);
    const int hl = static_cast<uint8_t>(img[8]) | (static_cast<uint8_t>(img[9]) << 8);
    const int rl = static_cast<uint8_t>(img[10]) | (static_cast<uint8_t>(img[11]) << 8);
    img[15] = 1;
    CryptBlock("PW", img.data() + 32, img.data() + 32, static_cast<size_t>(hl - 33), true);
    for (int r = 0; r < 3; ++r) CryptBlock("PW", img.data() + hl + r * rl, img.data() + hl + r * rl, static_cast<size_t>(rl), true);
    dbftest::WriteFile(path, img);
    auto names = [](const std::string& file, const std::string& password) {
        ZDO_dBaseFld t(file, password, false, false);
        std::vector<std::string> out;
        for (int r = 1; r <= t.RecordCount; ++r) {
            t.GoRecord(r);
            out.push_back(Trim(t.TextByName("NAME")));
        }
        return out;
    };
    {
        ZDO_dBHandler h(path, "PW", true, false);
        h.GoRecord(2);
        ASSERT_EQ("TWO", Trim(h.TextByName("NAME")));
        h.MarkDeleted();
        h.Pack();
        h.GoRecord(2);
        EXPECT_EQ("THREE", Trim(h.TextByName("NAME")));
        h.CopyFile(dir + "/PLAIN.DBF", "");
        h.CopyFile(dir + "/COPY.DBF", "PW");
    }
    const std::vector<std::string> kept = {"ONE", "THREE"};
    EXPECT_EQ(kept, names(path, "PW"));
    EXPECT_THROW(names(path, ""), EZedirizEncryption);
    EXPECT_EQ(kept, names(dir + "/PLAIN.DBF", ""));
    EXPECT_EQ(kept, names(dir + "/COPY.DBF", "PW"));
    EXPECT_THROW(names(dir + "/COPY.DBF", ""), EZedirizEncryption);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++files;
    EXPECT_EQ(3u, files);
}

}  // namespace
