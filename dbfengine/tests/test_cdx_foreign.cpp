// Compound index files written by other xBase programs: the standard layout
// with their marks in the tag headers opens and stays correct; layouts that
// really differ are refused and left untouched.
#include "cdx_fixture.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

using namespace zent::dbf;
using namespace logtest;

namespace {

// Takes an index the engine has built, rewrites its headers on disk the way another program would
// leave them, and checks what the engine then does with it. The fixture creates a log of 40
// contacts with its index and closes it, because the tests change the index file's bytes directly
// and need the table closed while they do. MarkAsForeign finds the headers through a walker for
// the standard layout, so it has to start from a file in that layout. OpenOn then opens the table
// on a tag, and Walk collects one field in that tag's order.
std::string ReadAll(const std::string& path) { return dbftest::ReadFile(path); }

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first: 1024 is 0x0400 and is stored as 00 04. Only values up to 65535 fit.
void PutLe16(std::string& f, size_t at, unsigned v) {
    f[at] = static_cast<char>(v & 0xFF);
    f[at + 1] = static_cast<char>(v >> 8);
}

// The numeric tags of the log fill their keys with zero bytes.
std::map<std::string, char> NumericFills() { return {{"NUMBER", '\0'}, {"BAND", '\0'}}; }

// Offsets of the directory header and of every tag header of a CDX file.
std::vector<size_t> HeaderOffsets(const std::string& cdx) {
    dbftest::CdxWalker walk(cdx, NumericFills());
    // The directory header sits at offset 0 and is not among the walker's tags, so it is put in by
    // hand.
    std::vector<size_t> at{0};
    for (const auto& t : walk.Tags) at.push_back(t.Header);
    return at;
}

// Other writers mark every tag header (the directory's too), also in the
// standard layout: bytes 16-17 header length (1024, little-endian), 18-19
// page length (512), 20-23 a four-letter signature. `change` may alter the
// header further to make a layout that really differs.
void MarkAsForeign(const std::string& cdx, unsigned pageLength = 512,
                   const std::function<void(std::string&, size_t)>& change = {}) {
    std::string f = ReadAll(cdx);
    for (size_t h : HeaderOffsets(cdx)) {
        PutLe16(f, h + 16, 1024);
        PutLe16(f, h + 18, pageLength);
        f.replace(h + 20, 4, "XBSE");
        // Runs after the standard marks are set, so a change can overwrite one of them, as the
        // header length variant does with 512.
        if (change) change(f, h);
    }
    WriteAll(cdx, f);
}

class ForeignIndex : public ::testing::Test {
protected:
    std::string Dir, Path, Cdx;
    TZedirizDataSet Log;

    void SetUp() override {
        Dir = dbftest::TempDir("foreign_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        Path = Dir + "/LOG.DBF";
        Cdx = Dir + "/LOG.cdx";
        CreateLog(Path);
        Log.SetTableName(Path);
        Log.Open();
        for (int i = 1; i <= 40; ++i) AddContact(Log, Generated(i));
        BuildLogIndex(Log, Cdx);
        Log.Close();
    }
    void OpenOn(const std::string& tag) {
        Log.SetIndexFiles({"LOG.cdx"});
        Log.SetIndexName(tag);
        Log.Open();
    }
    // Collects the text values of a field in the order of the active tag. Values of another type
    // are left out, so the count equals the record count only for a text field.
    std::vector<std::string> Walk(const char* field) {
        std::vector<std::string> out;
        for (Log.First(); !Log.Eof(); Log.Next()) {
            const TFieldValue v = Log.FieldValue(field);
            if (auto* s = std::get_if<std::string>(&v)) out.push_back(*s);
            // Ends the walk when a faulty index leads round in a circle; the lists here have about
            // 40 entries, so a caller's comparison then fails instead of hanging.
            if (out.size() > 1000) break;
        }
        return out;
    }
};

TEST_F(ForeignIndex, StandardLayoutWithMarksBehavesLikeOurOwn) {
    OpenOn("STATION");
    const auto ours = Walk("STATION");
    Log.Close();
    MarkAsForeign(Cdx);

    OpenOn("STATION");
    EXPECT_EQ(ours, Walk("STATION"));
    EXPECT_TRUE(Log.SeekKey(Generated(17).Station, true, false));
    EXPECT_EQ(Generated(17).Station, std::get<std::string>(Log.FieldValue("STATION")));
    EXPECT_FALSE(Log.SeekKey("QQ9NOTHERE", true, false));

    Contact c = Generated(41);
    // Sorts ahead of the generated stations, so the new key has to become the first one in the
    // tag.
    c.Station = "QQ0AAAA";
    AddContact(Log, c);
    const auto after = Walk("STATION");
    // Stops the test here on a wrong count, since front() needs a list that is not empty.
    ASSERT_EQ(41u, after.size());
    EXPECT_EQ("QQ0AAAA", after.front());
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    Log.Close();

    // The marks stay where other programs look for them, on every header.
    const std::string f = ReadAll(Cdx);
    for (size_t h : HeaderOffsets(Cdx)) {
        EXPECT_EQ(0, static_cast<uint8_t>(f[h + 16])) << h;
        EXPECT_EQ(4, static_cast<uint8_t>(f[h + 17])) << h;
        EXPECT_EQ(0, static_cast<uint8_t>(f[h + 18])) << h;
        EXPECT_EQ(2, static_cast<uint8_t>(f[h + 19])) << h;
        EXPECT_EQ("XBSE", f.substr(h + 20, 4)) << h;
    }
    dbftest::CdxWalker check(Cdx, NumericFills());  // throws on a structural fault
    EXPECT_EQ(7u, check.Tags.size());
}

TEST_F(ForeignIndex, RebuildAndPackKeepTheMarks) {
    MarkAsForeign(Cdx);
    OpenOn("DATE");
    Log.RebuildIndexes();
    // The active tag is DATE; STATION is only the field read, so this counts the records reached
    // through DATE.
    EXPECT_EQ(40u, Walk("STATION").size());
    Log.Close();
    std::string f = ReadAll(Cdx);
    for (size_t h : HeaderOffsets(Cdx)) EXPECT_EQ("XBSE", f.substr(h + 20, 4)) << "rebuild, header at " << h;

    // Set while the table is closed, so that it is in force when OpenOn opens the table for the
    // pack.
    Log.Exclusive = true;
    OpenOn("DATE");
    Log.First();
    Log.Delete();
    Log.PackTable();
    EXPECT_EQ(39u, Walk("STATION").size());
    Log.Close();
    f = ReadAll(Cdx);
    for (size_t h : HeaderOffsets(Cdx)) EXPECT_EQ("XBSE", f.substr(h + 20, 4)) << "pack, header at " << h;
}

TEST_F(ForeignIndex, PerlXBaseReadsTheAppendedKeyInOrder) {
    if (std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    MarkAsForeign(Cdx);
    OpenOn("STATION");
    Contact c = Generated(41);
    c.Station = "QQ5MIDDLE";
    AddContact(Log, c);
    Log.Close();

    const std::string cmd = "/usr/bin/perl " + std::string(ZENT_DBF_TESTSCRIPTS) + "/read_cdx_tags.pl '" + Cdx +
                            "' STATION:C 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    std::vector<std::string> keys;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = out.substr(start, nl - start);
        // The key is what stands between the first and the last bar, so it may contain bars
        // itself. With one bar or none both searches give the same position, and the check fails
        // and prints the output, error text included.
        const size_t a = line.find('|'), b = line.rfind('|');
        ASSERT_NE(a, b) << out;
        keys.push_back(line.substr(a + 1, b - a - 1));
    }
    ASSERT_EQ(41u, keys.size()) << out;
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << out;
    // Count and order alone would also hold for a wrong key, so the new one is looked up by name.
    EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), "QQ5MIDDLE"));
}

TEST_F(ForeignIndex, LayoutsThatReallyDifferAreRefusedAndLeftAlone) {
    struct Variant {
        const char* what;
        unsigned pageLength;
        std::function<void(std::string&, size_t)> change;
    };
    // Each variant alters one property in every header and keeps the other standard marks, so a
    // refusal can be traced to that property.
    const std::vector<Variant> variants{
        {"page length 1024", 1024, {}},
        {"page numbers for offsets", 512, [](std::string& f, size_t h) { f[h + 15] = 0x21; }},
        {"keys stored upper-cased", 512, [](std::string& f, size_t h) { f[h + 499] = 1; }},
        {"header length other than 1024", 512, [](std::string& f, size_t h) { PutLe16(f, h + 16, 512); }},
    };
    const std::string pristine = ReadAll(Cdx);
    for (const auto& v : variants) {
        // Each round starts from the unaltered file, so changes do not add up and the walker in
        // MarkAsForeign meets the standard layout.
        WriteAll(Cdx, pristine);
        MarkAsForeign(Cdx, v.pageLength, v.change);
        const std::string before = ReadAll(Cdx);
        std::string message;
        try {
            OpenOn("STATION");
        } catch (const std::exception& e) {
            message = e.what();
        }
        Log.Close();
        EXPECT_NE(std::string::npos, message.find("is corrupted")) << v.what << ": " << message;
        EXPECT_EQ(before, ReadAll(Cdx)) << v.what;
    }
}

// Other index kinds are read too; a file of such a kind that is not a
// valid index is named as damaged and left as it was.
TEST_F(ForeignIndex, AnIndexOfAnotherKindThatCannotBeReadIsNamed) {
    WriteAll(Dir + "/LOG.ntx", std::string(1024, '\0'));
    std::string message;
    try {
        Log.SetIndexFiles({"LOG.ntx"});
        Log.Open();
    } catch (const std::exception& e) {
        message = e.what();
    }
    Log.Close();
    EXPECT_NE(std::string::npos, message.find("LOG.ntx is corrupted")) << message;
    EXPECT_EQ(std::string(1024, '\0'), ReadAll(Dir + "/LOG.ntx"));

    message.clear();
    try {
        Log.SetIndexFiles({"NONE.ntx"});
        Log.Open();
    } catch (const std::exception& e) {
        message = e.what();
    }
    Log.Close();
    EXPECT_NE(std::string::npos, message.find("NONE.ntx")) << message;
    EXPECT_EQ(std::string::npos, message.find("compound")) << message;
}

}  // namespace
