// Table builders: the bytes of new table and memo files, and that the
// tables they make open and take records.
#include "dbf_fixture.h"
#include "zd6_dbf.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zent::dbf;

namespace {

TEST(TableBuild, DBaseFourTableWithoutMemo) {
    const std::string dir = dbftest::TempDir("build");
    {
        // The inner scope ends the builder's life before the file is read. Names and types may be
        // given in small letters; the file holds them in capitals.
        ZDO_DB4Build b(dir + "/log");
        b.AddField("date", "D", 0, 0);
        b.AddField("TIME", "c", 6, 0);
        b.AddField("STATION", "C", 15, 0);
        b.AddField("NUMBER", "N", 20, 4);
        b.AddField("", "C", 5, 0);  // not added
        b.BuildTable();
        ASSERT_TRUE(b.TableFile);
    }
    const std::string img = dbftest::ReadFile(dir + "/log.DBF");
    // The header length plus the end mark.
    ASSERT_EQ(162u, img.size());
    EXPECT_EQ(0x03, static_cast<uint8_t>(img[0]));
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    EXPECT_EQ(tm.tm_year % 100, img[1]);
    EXPECT_EQ(tm.tm_mon + 1, img[2]);
    // 161 is the 32-byte header, four field entries of 32 bytes and the 0x0D mark. 50 is the
    // deletion byte plus 8 + 6 + 15 + 20, so a date field gets width 8 although 0 was passed.
    EXPECT_EQ(161, static_cast<uint8_t>(img[8]) + 256 * static_cast<uint8_t>(img[9]));
    EXPECT_EQ(50, static_cast<uint8_t>(img[10]) + 256 * static_cast<uint8_t>(img[11]));
    // A name fills 11 bytes with NULs, and the type letter follows. The length 12 is given because
    // the literal contains NULs.
    EXPECT_EQ(std::string("DATE\0\0\0\0\0\0\0D", 12), img.substr(32, 12));
    EXPECT_EQ('\x0D', img[160]);
    EXPECT_EQ('\x1A', img[161]);

    // The builder made log.DBF; the table opens under log.dbf because letter case is ignored when
    // the file is looked up.
    ZDO_dBaseFld t(dir + "/log.dbf", "", true, false);
    EXPECT_EQ(0, t.RecordCount);
    EXPECT_EQ(4, t.FieldCount);
    t.BlankRecord();
    t.PutTextByName("STATION", "QQ1ABC");
    t.AppendRecord();
    EXPECT_EQ(1, t.RecordCount);
}

TEST(TableBuild, MemoFilesOfTheThreeBuilders) {
    const std::string dir = dbftest::TempDir("buildmemo");
    struct Case {
        std::unique_ptr<ZDO_DBFBuild> b;
        uint8_t version;
        std::string memo;
        std::string want;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<ZDO_DBFBuild>(dir + "/three.dbf"), 0x83, "three.DBT", ""});
    cases.push_back({std::make_unique<ZDO_DB4Build>(dir + "/FOURTABLENAME"), 0x8B, "FOURTABLENAME.DBT",
                     std::string("\x01\0\0\0\0\0\0\0FOURTABLEN\x02\x01\0\x02\0\0", 24)});
    cases.push_back({std::make_unique<ZDO_DBFoxBuild>(dir + "/fox.dbf"), 0xF5, "fox.fpt", ""});
    for (auto& c : cases) {
        SCOPED_TRACE(c.memo);
        c.b->AddField("REMARK", "M", 99, 3);
        c.b->AddField("longfieldname", "C", 300, 0);
        // Copied first, because the reset below destroys the builder that holds the name.
        const std::string table = c.b->TableFileName;
        c.b.reset();  // destruction builds
        const std::string img = dbftest::ReadFile(table);
        EXPECT_EQ(c.version, static_cast<uint8_t>(img[0]));
        // 311 is the deletion byte, 10 for the memo field and 300 for the text. The memo field
        // gets width 10 whatever was passed, here 99 and 3.
        EXPECT_EQ(311, static_cast<uint8_t>(img[10]) + 256 * static_cast<uint8_t>(img[11]));
        EXPECT_EQ(10, img[32 + 16]);
        EXPECT_EQ(std::string("LONGFIELDN\0C", 12), img.substr(64, 12));
        // A text field longer than 255 keeps the high part of its length in the decimals byte: 44
        // + 1 * 256 = 300.
        EXPECT_EQ(44, img[64 + 16]);
        EXPECT_EQ(1, img[64 + 17]);
        const std::string memo = dbftest::ReadFile(dir + "/" + c.memo);
        if (!c.want.empty()) {
            EXPECT_EQ(c.want, memo);
        }
        if (c.version == 0x83) {
            // One block of 512 bytes and the end mark.
            ASSERT_EQ(513u, memo.size());
            EXPECT_EQ("three", memo.substr(8, 5));
            EXPECT_EQ('\x1A', memo[512]);
        }
        if (c.version == 0xF5) {
            EXPECT_EQ(dbftest::EmptyFpt(), memo);
        }

        ZDO_dBaseFld t(table, "", true, false);
        t.BlankRecord();
        const std::string text = "a memo text";
        t.AppendRecord();
        t.WriteMemo(1, text.data(), static_cast<int64_t>(text.size()));
        // The record is written after its memo and then read again, so the text is reached through
        // the stored record and not through what the buffer still held.
        t.WriteRecord(1);
        t.GoRecord(1);
        EXPECT_EQ("a memo text", t.MemoTextByNumber(1));
    }
}

}  // namespace
