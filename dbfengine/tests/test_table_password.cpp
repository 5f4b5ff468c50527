// Table passwords: setting, changing and removing one rewrites records,
// memos, descriptors and open index files; a failure at any step leaves the
// table readable with exactly one password; copies and packs of a protected
// table keep working.
#include "dbf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "Zediriz6db.h"

using namespace zent::dbf;

namespace {

const std::string kScripts = ZENT_DBF_TESTSCRIPTS;

// Returns true only when the command ran and exited with 0. Its error output is dropped, so the
// same function can probe whether a peer is installed at all.
bool RunPeer(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return ::pclose(p) == 0;
}

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Peers list records in table order, while kRows is in name order. Sorting the lines makes them
// comparable, since every row starts with the same blank flag.
std::vector<std::string> Sorted(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) v.push_back(l);
    std::sort(v.begin(), v.end());
    return v;
}

struct MemoKind {
    uint8_t version;
    const char* ext;
    std::string empty;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// failure messages.
void PrintTo(const MemoKind& k, std::ostream* os) { *os << "version " << int(k.version); }

std::vector<MemoKind> MemoKinds() {
    return {{0x83, ".dbt", dbftest::EmptyDbt3()},
            {0x8B, ".dbt", dbftest::EmptyDbt4("T")},
            {0xF5, ".fpt", dbftest::EmptyFpt(64)}};
}

// At 1500 characters the memo cannot fit one 512-byte dBase III block, so chained storage is
// covered too. It must be defined before kRows, which copies it during static initialization.
const std::string kLongMemo = std::string(1500, 'x');

// "flag|NAME|NOTE" per record, as the peers print them.
const std::vector<std::string> kRows = {" |DL2XYZ|" + kLongMemo, " |K1ABC|first memo", " |W1AW|"};

// SetUp leaves a plain table with three records, a memo file and an index. Current and Protected
// then follow the password in force, so each SetPassword call can open the table as the previous
// one left it.
class TablePassword : public ::testing::TestWithParam<MemoKind> {
protected:
    std::string Dir, Table, MemoFile;

    void SetUp() override {
        const MemoKind& k = GetParam();
        // The version and the test's name go into the directory name, which keeps the files of
        // different cases apart.
        Dir = dbftest::TempDir("pw" + std::to_string(k.version) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Table = Dir + "/t.dbf";
        MemoFile = Dir + "/t" + k.ext;
        dbftest::WriteFile(Table, dbftest::MakeTable(k.version, {{"NAME", 'C', 10}, {"NOTE", 'M', 10}}));
        dbftest::WriteFile(MemoFile, k.empty);
        ZDO_dBHandler t(Table, "", true, false);
        // Appended out of name order on purpose of the index check: DL2XYZ is record 2 but comes
        // first by tag, so reading by record number would not match kRows.
        for (auto [name, note] : {std::pair<const char*, std::string>{"K1ABC", "first memo"},
                                  {"DL2XYZ", kLongMemo},
                                  {"W1AW", ""}}) {
            t.BlankRecord();
            t.PutTextByName("NAME", name);
            t.PutValueByName("NOTE", note);
            t.AppendRecord();
        }
        t.CreateTag(Dir + "/t.cdx", "NAME", "NAME", "", 1, 0);
    }

    // Records as our reader sees them with the given password, in the
    // order of the NAME tag (so the index is read too).
    std::vector<std::string> Rows(const std::string& password) {
        ZDO_dBHandler t(Table, password, false, false);
        t.OpenIndexFile(Dir + "/t.cdx");
        t.SelectTag("NAME", false);
        std::vector<std::string> out;
        // Code -3 goes to the first record in tag order and -1 to the next; an empty table would
        // set AtEOF at once and skip the loop.
        for (t.GoRecord(-3); !t.AtEOF; t.GoRecord(-1))
            out.push_back(std::string(t.IsDeleted() ? "*" : " ") + "|" + Trim(t.TextByName("NAME")) + "|" +
                          t.MemoTextByNumber(2));
        t.ExactMatch = true;
        // K1ABC must therefore exist in any table passed through here; the pack test deletes a
        // different record.
        EXPECT_TRUE(t.Seek("K1ABC"));
        EXPECT_EQ("first memo", t.MemoTextByNumber(2));
        return out;
    }

    // Which passwords open the table: the message of each refusal, or "ok".
    std::string OpenWith(const std::string& password) {
        return dbftest::ErrorMessage([&] { ZDO_dBHandler t(Table, password, false, false); });
    }

    void SetPassword(const std::string& password, std::function<void(int)> hook = {}) {
        // Opened for writing and not shared, because a password change is refused without full
        // access.
        ZDO_dBHandler t(Table, Protected ? Current : "", true, false);
        t.OpenIndexFile(Dir + "/t.cdx");
        t.SelectTag("NAME", false);
        t.PasswordStepHook = std::move(hook);
        t.SetPassword(password);
        // The handler goes on with the new password.
        t.GoRecord(-3);
        EXPECT_EQ("DL2XYZ", Trim(t.TextByName("NAME")));
        EXPECT_EQ(kLongMemo, t.MemoTextByNumber(2));
        // Reached only when the change succeeded. If the hook throws, the exception leaves earlier
        // and the fixture still knows the old password, which the failure test relies on from one
        // round to the next.
        Current = password;
        Protected = !password.empty();
    }

    std::vector<std::string> FolderFiles() {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(Dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so two listings can be compared only after
        // sorting.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Current;
    bool Protected = false;
};

TEST_P(TablePassword, SetChangeAndRemove) {
    const auto files = FolderFiles();
    SetPassword("SECRET");
    EXPECT_EQ(kRows, Rows("SECRET"));
    EXPECT_EQ("No Password for encrypted file " + Table, OpenWith(""));
    EXPECT_EQ("Invalid password for file " + Table, OpenWith("OTHER"));
    {
        // The dataset opens it with its EncryptionKey.
        TZedirizDataSet ds;
        ds.SetTableName(Table);
        ds.SetIndexFiles({"t.cdx"});
        ds.SetIndexName("NAME");
        // The refused Open must leave the dataset reusable: the same object opens once its key is
        // set.
        EXPECT_THROW(ds.Open(), EZedirizEncryption);
        ds.EncryptionKey = "SECRET";
        ds.Open();
        ASSERT_TRUE(ds.SeekKey("K1ABC", true, false));
        EXPECT_EQ("first memo", std::get<std::string>(ds.FieldValue("NOTE")));
    }
    // No memo text is left readable in the memo file.
    EXPECT_EQ(std::string::npos, dbftest::ReadFile(MemoFile).find("first memo"));
    // A run of eight would give away even one block of the long memo that stayed plain.
    EXPECT_EQ(std::string::npos, dbftest::ReadFile(MemoFile).find("xxxxxxxx"));

    SetPassword("NEWPW");
    EXPECT_EQ(kRows, Rows("NEWPW"));
    EXPECT_EQ("Invalid password for file " + Table, OpenWith("SECRET"));

    SetPassword("");
    EXPECT_EQ(kRows, Rows(""));
    EXPECT_EQ("A Password is included for unencrypted file " + Table, OpenWith("NEWPW"));
    EXPECT_EQ(files, FolderFiles());  // no copy or backup left behind

    // Another xBase reader lists the plain table again, memos included.
    std::string out;
    // The import alone is the probe. Where the module is missing, the comparison is skipped and
    // the test does not fail.
    if (RunPeer("/usr/bin/python3 -c 'import dbfread'", out)) {
        ASSERT_TRUE(RunPeer("/usr/bin/python3 " + kScripts + "/read_dbfread.py " + Table, out));
        EXPECT_EQ(kRows, Sorted(out));
    }
    if (RunPeer("perl -MXBase -e 1", out)) {
        ASSERT_TRUE(RunPeer("perl " + kScripts + "/read_xbase.pl " + Table, out));
        EXPECT_EQ(kRows, Sorted(out));
    }
}

TEST_P(TablePassword, SameOrNoPasswordChangesNothing) {
    const std::string before = dbftest::ReadFile(Table);
    SetPassword("");
    EXPECT_EQ(before, dbftest::ReadFile(Table));
    SetPassword("PW");
    // Taken after the first change, so the second call with the same password must leave every
    // byte of the table as it was.
    const std::string encrypted = dbftest::ReadFile(Table);
    SetPassword("PW");
    EXPECT_EQ(encrypted, dbftest::ReadFile(Table));
}

// A failure at every step of the swap puts the originals back: the table
// opens with the one password it had, memos and index included.
TEST_P(TablePassword, FailureAtAnyStepKeepsTheOldPassword) {
    SetPassword("OLD");
    const auto files = FolderFiles();
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE("failing at step " + std::to_string(failAt));
        const std::string message = dbftest::ErrorMessage([&] {
            // The hook is called with the number of the step and stands in for a real failure by
            // throwing there. Its text has to appear in brackets inside the final message.
            SetPassword("", [failAt](int step) {
                if (step == failAt) throw EZedirizError("disk full");
            });
        });
        EXPECT_EQ("Could not change the password of " + Table + " (disk full); it opens only with the old password",
                  message);
        // Rows reads names through the index and follows the memos, so this passes only if all
        // three files again belong to the old password.
        EXPECT_EQ(kRows, Rows("OLD"));
        EXPECT_EQ("No Password for encrypted file " + Table, OpenWith(""));
        EXPECT_EQ(files, FolderFiles());
    }
    // From a plain table the message says so.
    SetPassword("");
    const std::string message = dbftest::ErrorMessage([&] {
        SetPassword("NEW", [](int step) {
            if (step == 4) throw EZedirizError("disk full");
        });
    });
    EXPECT_EQ("Could not change the password of " + Table + " (disk full); it opens without a password", message);
    EXPECT_EQ(kRows, Rows(""));
}

TEST_P(TablePassword, PackAndCopyOfAProtectedTable) {
    SetPassword("PW");
    {
        ZDO_dBHandler t(Table, "PW", true, false);
        t.OpenIndexFile(Dir + "/t.cdx");
        // Record 2 is DL2XYZ, the one with the long memo. After packing, K1ABC and W1AW remain as
        // records 1 and 2.
        t.GoRecord(2);
        t.MarkDeleted();
        t.Pack();
        EXPECT_EQ(2, t.RecordCount);
        // The copy's password is independent of the source's: an empty one gives a plain table,
        // another one gives a table that opens only with that.
        t.CopyFile(Dir + "/plain.dbf", "");
        t.CopyFile(Dir + "/other.dbf", "OTHER");
    }
    EXPECT_EQ((std::vector<std::string>{" |K1ABC|first memo", " |W1AW|"}), Rows("PW"));
    EXPECT_EQ("No Password for encrypted file " + Table, OpenWith(""));
    // Reads by record number because no index is opened for the copies.
    auto list = [](const std::string& file, const std::string& password) {
        ZDO_dBaseFld t(file, password, false, false);
        std::vector<std::string> out;
        for (int r = 1; r <= t.RecordCount; ++r) {
            t.GoRecord(r);
            out.push_back(Trim(t.TextByName("NAME")) + "|" + t.MemoTextByNumber(2));
        }
        return out;
    };
    const std::vector<std::string> copied = {"K1ABC|first memo", "W1AW|"};
    EXPECT_EQ(copied, list(Dir + "/plain.dbf", ""));
    EXPECT_EQ(copied, list(Dir + "/other.dbf", "OTHER"));
    EXPECT_THROW(list(Dir + "/other.dbf", ""), EZedirizEncryption);
}

INSTANTIATE_TEST_SUITE_P(MemoKinds, TablePassword, ::testing::ValuesIn(MemoKinds()),
                         [](const ::testing::TestParamInfo<MemoKind>& i) {
                             char b[8];
                             // GoogleTest allows only letters, digits and underscores in these
                             // names; 0x8B becomes "v8B".
                             std::snprintf(b, sizeof b, "v%02X", i.param.version);
                             return std::string(b);
                         });

TEST(TablePasswordRefusal, SharedOrReadOnlyTableIsRefused) {
    const std::string dir = dbftest::TempDir("pwshared");
    const std::string table = dir + "/s.dbf";
    dbftest::WriteFile(table, dbftest::MakeTable(0x03, {{"NAME", 'C', 10}}, {"K1ABC"}));
    const std::string before = dbftest::ReadFile(table);
    // Each pair lacks one half of full access: the first is writable but shared, the second is
    // unshared but read-only.
    for (auto [readWrite, shared] : {std::pair{true, true}, std::pair{false, false}}) {
        ZDO_dBHandler t(table, "", readWrite, shared);
        EXPECT_EQ("SetPassword requires full access to file " + table,
                  dbftest::ErrorMessage([&] { t.SetPassword("PW"); }));
    }
    EXPECT_EQ(before, dbftest::ReadFile(table));
}

}  // namespace
