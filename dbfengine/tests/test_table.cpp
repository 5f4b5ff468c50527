/*
 * Checks table access on real files: the tests write a byte image into a temporary directory, open
 * it as a table, and compare the object's state, the bytes on disk or the text of a refusal. One
 * image of ten records recurs, and its layout explains the offsets used throughout: a 97-byte
 * header, 50-byte records and a closing end mark. Tests of sharing open the same file through two
 * objects that stand for two users. Position, count and locks live in each object, so what one
 * user appends reaches the other only when the header is read again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "dbf_fixture.h"
#include "zd6_dbf.h"

using namespace zent::dbf;
using dbftest::ErrorMessage;
using dbftest::OtherCanLock;
using dbftest::FieldSpec;

namespace {
struct TableTest : ::testing::Test {
    std::string dir = dbftest::TempDir("table");
    std::string path(const std::string& n) { return dir + "/" + n; }
    // Applies for the whole of each test. Tests that expect a refused lock create a second one
    // with 150, so they do not sit out the long setting.
    dbftest::LockTimes times{5000};
    // Ten records of length 50 with header length 97 (two fields).
    std::string tenRecords() {
        // The flag byte plus 40 and 9 make 50 bytes per record. The header is 32 bytes, two
        // descriptors of 32 and a terminator, 97 in all, so the file has 97 + 500 + 1 = 598 bytes.
        std::vector<std::string> recs;
        for (int i = 1; i <= 10; ++i) recs.push_back("REC" + std::to_string(i));
        return dbftest::MakeTable(0x03, {{"NAME", 'C', 40}, {"NUM", 'N', 9}}, recs);
    }
    // The length is passed because the buffer is not a C string. The first character is the
    // deletion flag, hence the leading blank in the expected texts.
    std::string rec(ZDO_dBaseDBF& t) { return std::string(reinterpret_cast<char*>(t.CurrentRecord), t.RecordLength); }
};

}  // namespace

TEST_F(TableTest, RecordCountFromTheFileSize) {
    std::string img = tenRecords();
    ASSERT_EQ(img.size(), 598u);
    dbftest::WriteFile(path("ten.dbf"), img);
    {
        ZDO_dBaseDBF t(path("ten.dbf"), "", false, false);
        EXPECT_EQ(t.HeaderLength, 97);
        EXPECT_EQ(t.RecordLength, 50);
        EXPECT_EQ(t.RecordCount, 10);
        EXPECT_EQ(t.FieldCount, 2);
        EXPECT_EQ(t.AliasName, "TEN");
        EXPECT_TRUE(t.AtBOF);
    }
    // Of 596 bytes, 499 follow the header, which is nine whole records and 49 bytes over. The
    // count in the header still says 10, but the file size wins.
    dbftest::WriteFile(path("short.dbf"), img.substr(0, 596));  // end mark gone, last record short
    ZDO_dBaseDBF s(path("short.dbf"), "", false, false);
    EXPECT_EQ(s.RecordCount, 9);
}

TEST_F(TableTest, OpeningErrors) {
    EXPECT_EQ(ErrorMessage([&] { ZDO_dBaseDBF t(path("none"), "", false, false); }),
              "File " + path("none.DBF") + " could not be found");
    std::string img = tenRecords();
    img[0] = 0x05;
    dbftest::WriteFile(path("v5.dbf"), img);
    EXPECT_EQ(ErrorMessage([&] { ZDO_dBaseDBF t(path("v5.dbf"), "", false, false); }),
              "Table Header for " + path("v5.dbf") + " is invalid");
    // Twenty bytes do not fill the 32-byte header, so the failure is reported as a read error and
    // not as an invalid header.
    dbftest::WriteFile(path("tiny.dbf"), img.substr(0, 20));
    EXPECT_EQ(ErrorMessage([&] { ZDO_dBaseDBF t(path("tiny.dbf"), "", false, false); }),
              "Error on Read of file " + path("tiny.dbf"));
    dbftest::WriteFile(path("plain.dbf"), tenRecords());
    // Caught by hand because the exception's type matters here as well as its text.
    try {
        ZDO_dBaseDBF t(path("plain.dbf"), "secret", false, false);
        FAIL();
    } catch (const EZedirizEncryption& e) {
        EXPECT_EQ(std::string(e.what()), "A Password is included for unencrypted file " + path("plain.dbf"));
    }
}

// Damaged or crafted headers are refused before anything is read from them.
TEST_F(TableTest, DamagedHeadersAreRefused) {
    const std::string good = tenRecords();
    // The offsets follow from the layout: 32 is the first descriptor, and its length bytes are 48
    // and 49. Setting byte 49 to 0x7F makes the length 0x7F * 256 + 40 = 32552, far beyond the
    // 50-byte record.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"dBase 7 version byte", [](std::string& s) { s[0] = 0x04; }},
        {"record length 0", [](std::string& s) { dbftest::PutLe(s, 10, 0, 2); }},
        {"record length shorter than the fields", [](std::string& s) { dbftest::PutLe(s, 10, 20, 2); }},
        {"header length below 33", [](std::string& s) { dbftest::PutLe(s, 8, 10, 2); }},
        {"header length beyond the file", [](std::string& s) { dbftest::PutLe(s, 8, 60000, 2); }},
        {"no field at all", [](std::string& s) { s[32] = 0x0D; }},
        {"field of length 0", [](std::string& s) { s[32 + 16] = 0; }},
        {"C field with a huge high byte", [](std::string& s) { s[32 + 17] = 0x7F; }},
    };
    for (auto& c : cases) {
        // Each case damages a fresh copy, so a refusal can only come from that one change.
        std::string img = good;
        c.damage(img);
        dbftest::WriteFile(path("bad.dbf"), img);
        EXPECT_EQ(ErrorMessage([&] { ZDO_dBaseFld t(path("bad.dbf"), "", false, false); }),
                  "Table Header for " + path("bad.dbf") + " is invalid")
            << c.what;
    }
    // A visual table whose integer field is too short for its binary form.
    std::string vfp = dbftest::MakeTable(0x30, {{"N", 'I', 2}});
    dbftest::WriteFile(path("vfp.dbf"), vfp);
    EXPECT_EQ(ErrorMessage([&] { ZDO_dBaseFld t(path("vfp.dbf"), "", false, false); }),
              "Table Header for " + path("vfp.dbf") + " is invalid");
}

TEST_F(TableTest, MovesAndPositionCodes) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    ZDO_dBaseDBF t(path("ten.dbf"), "", false, false);
    t.GoRecord(-3);
    EXPECT_EQ(t.RecNo, 1);
    EXPECT_EQ(rec(t).substr(0, 5), " REC1");
    // Stepping back from record 1 sets AtBOF but leaves the record number at 1. Stepping on from
    // record 10 likewise sets AtEOF and stays at 10.
    t.GoRecord(-2);
    EXPECT_TRUE(t.AtBOF);
    EXPECT_EQ(t.RecNo, 1);
    t.GoRecord(-4);
    EXPECT_EQ(t.RecNo, 10);
    t.GoRecord(-1);
    EXPECT_TRUE(t.AtEOF);
    EXPECT_EQ(t.RecNo, 10);
    // One past the last record counts as end of file and is accepted; 12 is the first number to be
    // refused.
    t.GoRecord(11);
    EXPECT_TRUE(t.AtEOF);
    EXPECT_EQ(ErrorMessage([&] { t.GoRecord(12); }), "Record number 12 is not in table " + path("ten.dbf"));
    EXPECT_EQ(ErrorMessage([&] { t.GoRecord(-6); }), "Record number -6 is not in table " + path("ten.dbf"));
    t.GoRecord(5);
    std::memset(t.CurrentRecord, 'x', 5);
    // Code -5 reads the current record from disk again, which discards the edits in the buffer and
    // refreshes SavedRecord. Code 0 below leaves the position as it is.
    t.GoRecord(-5);
    EXPECT_EQ(rec(t).substr(0, 5), " REC5");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t.SavedRecord.data()), 5), " REC5");
    t.GoRecord(0);
    EXPECT_EQ(t.RecNo, 5);

    dbftest::WriteFile(path("empty.dbf"), dbftest::MakeTable(0x03, {{"A", 'C', 3}}));
    ZDO_dBaseDBF e(path("empty.dbf"), "", false, false);
    // With no records there is nothing to stand on, so both end flags are set together.
    e.GoRecord(-3);
    EXPECT_TRUE(e.AtBOF);
    EXPECT_TRUE(e.AtEOF);
}

TEST_F(TableTest, AppendAndWriteKeepTheEndMark) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    {
        ZDO_dBaseDBF t(path("ten.dbf"), "", true, false);
        // This fills the flag byte too, yet the stored record must begin with a blank: an append
        // never writes a record that is already marked.
        std::memset(t.CurrentRecord, 'N', t.RecordLength);
        t.AppendRecord();
        EXPECT_EQ(t.RecNo, 11);
        EXPECT_EQ(t.RecordCount, 11);
        EXPECT_EQ(t.CurrentRecord[0], ' ');
        std::string f = dbftest::ReadFile(path("ten.dbf"));
        // The new record overwrites the old end mark and a new mark follows it: 97 + 550 + 1 = 648
        // bytes.
        EXPECT_EQ(f.size(), 97u + 11 * 50 + 1);
        EXPECT_EQ(f.back(), '\x1A');
        EXPECT_EQ(f.substr(97 + 10 * 50, 50), " " + std::string(49, 'N'));
        EXPECT_EQ(uint8_t(f[4]), 11);  // the header count
        // Writing record 0 or beyond the end appends.
        t.WriteRecord(0);
        // The count is 12 by now, so this asks for record 17. The record still lands at 13,
        // without leaving a gap.
        t.WriteRecord(t.RecordCount + 5);
        EXPECT_EQ(t.RecordCount, 13);
        t.GoRecord(13);
        // Offset 1 skips the deletion flag.
        std::memset(t.CurrentRecord + 1, 'L', 3);
        t.WriteRecord(13);
        f = dbftest::ReadFile(path("ten.dbf"));
        EXPECT_EQ(f.size(), 97u + 13 * 50 + 1);
        EXPECT_EQ(f.back(), '\x1A');
        EXPECT_EQ(f.substr(97 + 12 * 50, 4), " LLL");
    }
}

TEST_F(TableTest, HeaderWritesWaitForTheTableLock) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    ZDO_dBaseDBF t(path("ten.dbf"), "", true, true);
    // The lock is taken twice and must be released twice. The appended record is written at once,
    // but the count in the header stays at 10 until the last release.
    ASSERT_TRUE(t.LockTable());
    EXPECT_TRUE(t.LockTable());  // nests
    t.AppendRecord();
    EXPECT_EQ(uint8_t(dbftest::ReadFile(path("ten.dbf"))[4]), 10);  // not yet
    t.ReleaseLock();
    EXPECT_EQ(uint8_t(dbftest::ReadFile(path("ten.dbf"))[4]), 10);
    t.ReleaseLock();
    EXPECT_EQ(uint8_t(dbftest::ReadFile(path("ten.dbf"))[4]), 11);
    EXPECT_FALSE(t.TableLocked);
}

TEST_F(TableTest, LockOffsetsPerProtocol) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    ZDO_dBaseDBF t(path("ten.dbf"), "", true, true);
    t.GoRecord(7);
    // Expected offsets for record 7. ClipLock adds the number to 1000000000, DB4Lock counts down
    // from 0xEFFFFFFE, and the other two add the record's file position, 97 + 6 * 50 = 397, to
    // 0x40000000.
    struct Case {
        uint8_t protocol;
        uint64_t offset;
    } cases[] = {{ClipLock, 1000000007}, {DB4Lock, 0xEFFFFFF7}, {Default, 0x40000000 + 97 + 6 * 50},
                 {FoxLock, 0x40000000 + 97 + 6 * 50}};
    for (auto& c : cases) {
        t.SetLockProtocol(c.protocol);
        ASSERT_TRUE(t.LockRecord());
        EXPECT_FALSE(OtherCanLock(path("ten.dbf"), c.offset)) << int(c.protocol);
        // The next byte must stay free, or locking one record would also block a neighbour under
        // the protocols that give each record one byte.
        EXPECT_TRUE(OtherCanLock(path("ten.dbf"), c.offset + 1));
        t.ReleaseLock();
        EXPECT_TRUE(OtherCanLock(path("ten.dbf"), c.offset));
    }
    // An unknown protocol makes the lock fail with false instead of falling back to another
    // scheme.
    t.SetLockProtocol(9);
    EXPECT_FALSE(t.LockRecord());
    t.SetLockProtocol(Default);
    ASSERT_TRUE(t.LockHeader());
    EXPECT_FALSE(OtherCanLock(path("ten.dbf"), 0x7FFFFFFE));
    EXPECT_FALSE(t.LockRecord());  // one region at a time
    t.ReleaseLock();
    ASSERT_TRUE(t.LockWholeTable());
    // Holding the whole table gives full access even though the file was opened shared.
    EXPECT_TRUE(t.HasFullAccess());
    t.ReleaseLock();
}

TEST_F(TableTest, SharedAppendFailsWhenTheHeaderLockIsRefused) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    // Both objects live in one process and must still shut each other out. Locks owned by the
    // process as a whole would let the second one in.
    ZDO_dBaseDBF holder(path("ten.dbf"), "", true, true);
    ZDO_dBaseDBF t(path("ten.dbf"), "", true, true);
    ASSERT_TRUE(holder.LockHeader());
    dbftest::LockTimes brief(150);
    EXPECT_EQ(ErrorMessage([&] { t.AppendRecord(); }), "Can not Lock file " + path("ten.dbf"));
    EXPECT_EQ(t.RecordCount, 10);  // no phantom record
    EXPECT_EQ(t.RecNo, 0);
    EXPECT_EQ(dbftest::ReadFile(path("ten.dbf")).size(), 598u);
    holder.ReleaseLock();
    // The same object can append once the lock is free, so the failed attempt has left it in
    // working order.
    t.AppendRecord();
    EXPECT_EQ(t.RecordCount, 11);
}

TEST_F(TableTest, SharedAppendRereadsTheCount) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    ZDO_dBaseDBF a(path("ten.dbf"), "", true, true), b(path("ten.dbf"), "", true, true);
    std::memset(a.CurrentRecord, 'A', a.RecordLength);
    std::memset(b.CurrentRecord, 'B', b.RecordLength);
    a.AppendRecord();
    // Using its old count, b would write at 97 + 10 * 50 = 597, right over the record that a has
    // just added.
    b.AppendRecord();  // b still believes there are 10 records
    EXPECT_EQ(a.RecNo, 11);
    EXPECT_EQ(b.RecNo, 12);
    std::string f = dbftest::ReadFile(path("ten.dbf"));
    EXPECT_EQ(f.substr(97 + 10 * 50, 2), " A");
    EXPECT_EQ(f.substr(97 + 11 * 50, 2), " B");
    EXPECT_EQ(uint8_t(f[4]), 12);
    a.GoRecord(12);  // beyond the known count: the header is read again
    EXPECT_EQ(rec(a).substr(0, 2), " B");
}

TEST_F(TableTest, SharedWriteTakesTheRecordLock) {
    dbftest::WriteFile(path("ten.dbf"), tenRecords());
    ZDO_dBaseDBF holder(path("ten.dbf"), "", true, true), t(path("ten.dbf"), "", true, true);
    holder.GoRecord(3);
    ASSERT_TRUE(holder.LockRecord());
    t.GoRecord(3);
    t.CurrentRecord[1] = 'Z';
    dbftest::LockTimes brief(150);
    EXPECT_EQ(ErrorMessage([&] { t.WriteRecord(3); }), "Record is locked by another user");
    // Byte 198 is the first letter of record 3, after its flag byte. It is still the 'R' of
    // "REC3", so the refused write changed nothing.
    EXPECT_EQ(dbftest::ReadFile(path("ten.dbf"))[97 + 2 * 50 + 1], 'R');
    holder.ReleaseLock();
    t.WriteRecord(3);
    EXPECT_EQ(dbftest::ReadFile(path("ten.dbf"))[97 + 2 * 50 + 1], 'Z');
    // The writer's own record lock is used, not taken twice.
    t.GoRecord(4);
    ASSERT_TRUE(t.LockRecord());
    t.CurrentRecord[1] = 'Y';
    t.WriteRecord(4);
    // A count of 1 shows that the write neither added a lock of its own nor released the caller's.
    EXPECT_EQ(t.LockCount, 1);
    t.ReleaseLock();
    EXPECT_EQ(dbftest::ReadFile(path("ten.dbf"))[97 + 3 * 50 + 1], 'Y');
}

TEST_F(TableTest, EncryptedTables) {
    // Build an encrypted image: descriptors and records scrambled with the key.
    std::string img = tenRecords();
    // Byte 15 is the encryption flag. It stays readable, as do the rest of the first 32 bytes and
    // the terminator at 96.
    img[15] = 1;
    const std::string key = "PW1";
    CryptBlock(key, img.data() + 32, img.data() + 32, 64, true);
    // Each record is scrambled by a call of its own, flag byte included, so that it can be read or
    // rewritten without its neighbours.
    for (int r = 0; r < 10; ++r) CryptBlock(key, img.data() + 97 + r * 50, img.data() + 97 + r * 50, 50, true);
    dbftest::WriteFile(path("enc.dbf"), img);
    {
        ZDO_dBaseFld t(path("enc.dbf"), key, true, false);
        t.GoRecord(2);
        EXPECT_EQ(t.TextByName("NAME").substr(0, 4), "REC2");
        t.PutTextByName("NAME", "CHANGED");
        t.WriteRecord(2);
    }
    // The new text must not be found in the file, which shows that the write scrambled the record
    // again.
    EXPECT_EQ(dbftest::ReadFile(path("enc.dbf")).find("CHANGED"), std::string::npos);
    {
        ZDO_dBaseFld t(path("enc.dbf"), key, false, false);
        t.GoRecord(2);
        EXPECT_EQ(t.TextByName("NAME").substr(0, 7), "CHANGED");
    }
    try {
        ZDO_dBaseFld t(path("enc.dbf"), "", false, false);
        FAIL();
    } catch (const EZedirizEncryption& e) {
        EXPECT_EQ(std::string(e.what()), "No Password for encrypted file " + path("enc.dbf"));
    }
    EXPECT_THROW(ZDO_dBaseFld(path("enc.dbf"), "wrong", false, false), EZedirizEncryption);
}

TEST_F(TableTest, MemoTablesAttachTheirMemoFile) {
    dbftest::WriteFile(path("m3.dbf"), dbftest::MakeTable(0x83, {{"NOTE", 'M', 10}}));
    dbftest::WriteFile(path("m3.dbt"), dbftest::EmptyDbt3());
    ZDO_dBaseFld t(path("m3.dbf"), "", true, false);
    EXPECT_TRUE(t.HasMemo);
    ASSERT_NE(t.MemoFile(), nullptr);
    EXPECT_EQ(t.MemoFile()->FileName, path("m3.dbt"));
    t.BlankRecord();
    t.PutValueByName("NOTE", "hello memo");
    t.AppendRecord();
    t.GoRecord(1);
    EXPECT_EQ(t.DisplayByName("NOTE"), "hello memo");
    // The field itself holds only the memo's block number, right-aligned in its ten characters,
    // while the display call follows it to the text.
    EXPECT_EQ(t.TextByName("NOTE"), "         1");
    // The memo file has to move along with the table, and reading the memo afterwards shows that
    // the two are still connected.
    t.Rename(path("renamed.dbf"));
    EXPECT_TRUE(std::filesystem::exists(path("renamed.dbt")));
    t.GoRecord(1);
    EXPECT_EQ(t.MemoTextByNumber(1), "hello memo");
}

// The header is written back whole: only the fields the engine keeps change.
TEST_F(TableTest, HeaderImageKeepsReservedBytes) {
    std::string img = tenRecords();
    // Every position gets its own nonzero value, such as 0xAC for byte 12, so a byte that is
    // cleared or shifted is noticed.
    for (int i : {12, 13, 14, 24, 25, 26, 27, 29, 30, 31}) img[i] = static_cast<char>(0xA0 + i);
    img[28] = 0x01;  // production index flag
    dbftest::WriteFile(path("hdr.dbf"), img);
    {
        ZDO_dBaseDBF t(path("hdr.dbf"), "", true, false);
        t.SetUserID(0x01020304);
        t.AppendRecord();
    }
    std::string f = dbftest::ReadFile(path("hdr.dbf"));
    for (int i : {12, 13, 14, 24, 25, 26, 27, 29, 30, 31}) EXPECT_EQ(uint8_t(f[i]), 0xA0 + i) << i;
    EXPECT_EQ(uint8_t(f[0]), 0x03);
    EXPECT_EQ(uint8_t(f[4]), 11);
    EXPECT_EQ(f.substr(8, 4), img.substr(8, 4));  // header and record length
    EXPECT_EQ(uint8_t(f[15]), 0);
    // The user ID is stored with its lowest byte first.
    EXPECT_EQ(f.substr(20, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(uint8_t(f[28]), 0x01);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    EXPECT_EQ(uint8_t(f[1]), (tm.tm_year + 1900) % 100);
    EXPECT_EQ(uint8_t(f[2]), tm.tm_mon + 1);
    // Bytes pass through uint8_t so that none is taken as negative, and the last is widened before
    // the shift by 24 to keep it out of the sign bit. Milliseconds fill the low 10 bits, seconds
    // the next 6, and hours start at bit 22.
    uint32_t stamp = uint8_t(f[16]) | (uint8_t(f[17]) << 8) | (uint8_t(f[18]) << 16) | (uint32_t(uint8_t(f[19])) << 24);
    EXPECT_LT(stamp % 1024, 1000u);            // milliseconds
    EXPECT_LT((stamp >> 10) % 64, 60u);        // seconds
    EXPECT_LT(stamp >> 22, 24u);               // hours
}

TEST_F(TableTest, CaseInsensitiveFileNames) {
    dbftest::WriteFile(path("LOG.DBF"), tenRecords());
    ZDO_dBaseDBF t(path("log"), "", false, false);  // ".DBF" added, case ignored
    // The name reported is the one found on disk, not the one asked for.
    EXPECT_EQ(t.FileName, path("LOG.DBF"));
    EXPECT_EQ(t.RecordCount, 10);
}

TEST_F(TableTest, FailedAppendLeavesNoPhantomRecord) {
    dbftest::WriteFile(path("ro.dbf"), tenRecords());
    ZDO_dBaseDBF t(path("ro.dbf"), "", false, false);  // opened read-only: the write fails
    t.GoRecord(3);
    EXPECT_EQ(ErrorMessage([&] { t.AppendRecord(); }), "Error writing to " + path("ro.dbf"));
    EXPECT_EQ(t.RecordCount, 10);
    // The position goes back to record 3 along with the count, so a failed append does not move
    // the caller.
    EXPECT_EQ(t.RecNo, 3);
    EXPECT_EQ(dbftest::ReadFile(path("ro.dbf")), tenRecords());
}
