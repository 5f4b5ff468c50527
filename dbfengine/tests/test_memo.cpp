/*
 * Checks how memo text is laid out in dBASE III and IV .dbt files and FoxPro .fpt files, and how
 * it is read back. The tests write a small file image to a temporary folder, open it through one
 * of the memo classes, and compare both the returned text and the raw bytes on disk. The memo
 * objects take the path of a .dbf table and look for the memo file beside it, so the image must be
 * in place before the object is built. Further tests cover stale or looping free-space data,
 * damaged blocks, locks, renaming and encryption.
 */
#include <gtest/gtest.h>

#include "dbf_fixture.h"
#include "zd6_memo.h"

using namespace zent::dbf;

namespace {
struct MemoTest : ::testing::Test {
    std::string dir = dbftest::TempDir("memo");
    // Only builds a path; no table is created. The memo objects get a null table pointer and use
    // this path to find their own file.
    std::string table(const std::string& n) { return dir + "/" + n + ".dbf"; }
    uint32_t le32(const std::string& s, size_t at) {
        // The uint8_t casts stop bytes from 0x80 up from being sign-extended into the higher ones,
        // and the top byte is widened before its shift so that it does not run into the sign bit
        // of an int.
        return uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8) | (uint8_t(s[at + 2]) << 16) | (uint32_t(uint8_t(s[at + 3])) << 24);
    }
    // Block 0 asks for a new memo, another number names the memo to rewrite. The result is the
    // block where the text now starts, which may differ from the one passed in, so callers must
    // keep it.
    int32_t write(ZDobjMemo& m, const std::string& text, int32_t block) {
        int64_t len = static_cast<int64_t>(text.size());
        return m.WriteMemo(text.data(), block, len);
    }
};
}  // namespace

// Two 0x1A bytes end a memo, so 510 characters fill one 512-byte block exactly and one more
// character needs a second block.
TEST_F(MemoTest, DBase3BlocksAndTerminator) {
    dbftest::WriteFile(dir + "/m3.dbt", dbftest::EmptyDbt3());
    ZDobjMemo m(nullptr, 0x83, false, true, "", table("m3"));
    int32_t b510 = write(m, std::string(510, 'a'), 0);
    EXPECT_EQ(b510, 1);
    EXPECT_EQ(m.BlockCount, 1);
    int32_t b511 = write(m, std::string(511, 'b'), 0);
    EXPECT_EQ(b511, 2);  // 511 + 2 terminator bytes need two blocks
    std::string file = dbftest::ReadFile(dir + "/m3.dbt");
    // Block 0 is the header, block 1 the first memo, blocks 2 and 3 the second, which leaves 4 as
    // the next free one.
    EXPECT_EQ(le32(file, 0), 4u);  // next free block
    EXPECT_EQ(file.substr(512 + 510, 2), "\x1A\x1A");
    EXPECT_EQ(m.ReadMemoText(b510), std::string(510, 'a'));
    EXPECT_EQ(m.MemoSize(b511), 511);
    // A memo that still fits stays; a longer one moves to the end.
    EXPECT_EQ(write(m, "short", b510), b510);
    EXPECT_EQ(m.ReadMemoText(b510), "short");
    // 1000 + 2 bytes need two blocks but the old memo has one, so the text goes to blocks 4 and 5
    // and the next free block becomes 6.
    EXPECT_EQ(write(m, std::string(1000, 'c'), b510), 4);
    EXPECT_EQ(le32(dbftest::ReadFile(dir + "/m3.dbt"), 0), 6u);
    // Block 0 is the file header, so as a memo number it stands for no memo and reads as empty
    // text.
    EXPECT_EQ(m.MemoSize(0), 0);
    EXPECT_EQ(m.ReadMemoText(0), "");
}

TEST_F(MemoTest, DBase3LongMemoWrittenByOthersIsReadWhole) {
    // 70000 bytes without a terminator in the first 65520: the whole text counts.
    std::string file = dbftest::EmptyDbt3().substr(0, 512);
    std::string text(70000, 'x');
    file += text + "\x1A\x1A";
    // Rounds up to whole blocks: 512 + 70002 = 70514 bytes become 138 blocks, or 70656 bytes, and
    // the header below names 138 as the next free block.
    file.resize((file.size() + 511) / 512 * 512, '\0');
    dbftest::PutLe(file, 0, static_cast<uint32_t>(file.size() / 512), 4);
    dbftest::WriteFile(dir + "/big.dbt", file);
    ZDobjMemo m(nullptr, 0x83, false, false, "", table("big"));
    EXPECT_EQ(m.MemoSize(1), 70000);
    EXPECT_EQ(m.ReadMemoText(1), text);
    // Without any terminator the count stops at the end of the file.
    std::string cut = file.substr(0, 512) + std::string(1024, 'y');
    dbftest::WriteFile(dir + "/cut.dbt", cut);
    ZDobjMemo c(nullptr, 0x83, false, false, "", table("cut"));
    EXPECT_EQ(c.MemoSize(1), 1024);
}

TEST_F(MemoTest, DBase3StaleNextFreeNeverOverwrites) {
    std::string file = dbftest::EmptyDbt3();
    file.resize(512);
    file += std::string("kept\x1A\x1A", 6);
    file.resize(1024, '\0');
    dbftest::PutLe(file, 0, 1, 4);  // claims block 1 is free, but it holds a memo
    dbftest::WriteFile(dir + "/st.dbt", file);
    ZDobjMemo m(nullptr, 0x83, false, true, "", table("st"));
    // The file is 1024 bytes long, so blocks 0 and 1 exist and the new memo goes to block 2, in
    // spite of the header's claim.
    EXPECT_EQ(write(m, "new", 0), 2);
    EXPECT_EQ(m.ReadMemoText(1), "kept");
}

TEST_F(MemoTest, DBase4HeaderFreeAndSplit) {
    dbftest::WriteFile(dir + "/m4.dbt", dbftest::EmptyDbt4("M4"));
    ZDobjMemo4 m(nullptr, 0x8B, false, true, "", table("m4"));
    EXPECT_EQ(m.BlockSize, 512);
    EXPECT_EQ(m.GetSize(), 512);  // extended to one block on open
    int32_t b = write(m, std::string(600, 'q'), 0);
    EXPECT_EQ(b, 1);
    std::string f = dbftest::ReadFile(dir + "/m4.dbt");
    EXPECT_EQ(f.substr(512, 4), std::string("\xFF\xFF\x08\x00", 4));
    // The stored length counts the 8 bytes of the block header as well: 600 + 8 = 608, which takes
    // two blocks.
    EXPECT_EQ(le32(f, 516), 608u);
    EXPECT_EQ(m.ReadMemoText(b), std::string(600, 'q'));
    // Rewriting with 100 bytes frees both blocks and takes the first again.
    EXPECT_EQ(write(m, std::string(100, 'r'), b), 1);
    f = dbftest::ReadFile(dir + "/m4.dbt");
    // 100 + 8 bytes need one block of the freed run of two. Block 1 is taken, and block 2 stays
    // free as a run of its own.
    EXPECT_EQ(le32(f, 0), 2u);          // the chain starts at the rest of the run
    EXPECT_EQ(le32(f, 2 * 512 + 4), 1u);  // a one-block run
    EXPECT_EQ(m.ReadMemoText(1), std::string(100, 'r'));
}

TEST_F(MemoTest, DBase4ThreeBlockRunSplits) {
    dbftest::WriteFile(dir + "/s4.dbt", dbftest::EmptyDbt4("S4"));
    ZDobjMemo4 m(nullptr, 0x8B, false, true, "", table("s4"));
    // 1200 + 8 = 1208 bytes take blocks 1 to 3, which puts "tail" at block 4. After the release a
    // one-block memo takes block 1 and leaves the run 2 to 3.
    int32_t big = write(m, std::string(1200, 'b'), 0);  // 3 blocks
    int32_t after = write(m, "tail", 0);
    EXPECT_EQ(big, 1);
    EXPECT_EQ(after, 4);
    m.FreeBlocks(big);
    m.CurrentBlock = 0;
    int32_t small = write(m, "one", 0);
    EXPECT_EQ(small, 1);
    std::string f = dbftest::ReadFile(dir + "/s4.dbt");
    EXPECT_EQ(le32(f, 0), 2u);
    EXPECT_EQ(le32(f, 2 * 512 + 4), 2u);  // a 2-block run remains
    EXPECT_EQ(m.ReadMemoText(after), "tail");
}

TEST_F(MemoTest, DBase4LoopingFreeChainEnds) {
    // A free block holds the next free block at offset 0 and the length of its run at offset 4.
    // The memo needs 2008 bytes, or four blocks, and both runs have one. Following the links alone
    // would go round for ever, so the search has to stop by itself and append at block 3.
    std::string f = dbftest::EmptyDbt4("L4");
    f.resize(512 * 3, '\0');
    dbftest::PutLe(f, 0, 1, 4);
    dbftest::PutLe(f, 512, 2, 4);      // block 1 -> 2, one block
    dbftest::PutLe(f, 512 + 4, 1, 4);
    dbftest::PutLe(f, 1024, 1, 4);     // block 2 -> 1: a loop
    dbftest::PutLe(f, 1024 + 4, 1, 4);
    dbftest::WriteFile(dir + "/l4.dbt", f);
    ZDobjMemo4 m(nullptr, 0x8B, false, true, "", table("l4"));
    EXPECT_EQ(write(m, std::string(2000, 'z'), 0), 3);  // no run fits: to the end
    EXPECT_EQ(m.ReadMemoText(3), std::string(2000, 'z'));
}

TEST_F(MemoTest, FoxProBlocksBigEndian) {
    dbftest::WriteFile(dir + "/fx.fpt", dbftest::EmptyFpt(64));
    ZDobjFXMemo20 m(nullptr, 0xF5, false, true, "", table("fx"));
    EXPECT_EQ(m.BlockSize, 64);
    int32_t b = write(m, "0123456789", 0);
    // The first 512 bytes are the header, which is eight blocks of 64, so the first memo gets
    // number 8.
    EXPECT_EQ(b, 8);
    std::string f = dbftest::ReadFile(dir + "/fx.fpt");
    // Type 1 and then length 10, high byte first. Unlike the dBASE IV length, this one leaves out
    // the 8 header bytes.
    EXPECT_EQ(f.substr(512, 8), std::string("\0\0\0\x01\0\0\0\x0A", 8));
    EXPECT_EQ(f.substr(0, 4), std::string("\0\0\0\x09", 4));
    EXPECT_EQ(m.ReadMemoText(b), "0123456789");
    EXPECT_EQ(write(m, "abc", b), b);  // fits: reused
    EXPECT_EQ(m.ReadMemoText(b), "abc");
    // len goes in as the room in buf and comes back as the number of bytes copied.
    int64_t len = 2;
    char buf[4] = {};
    m.ReadMemo(buf, b, len);  // a smaller buffer gets only its capacity
    EXPECT_EQ(len, 2);
    EXPECT_EQ(std::string(buf, 2), "ab");
}

TEST_F(MemoTest, BadBlocksAreReported) {
    std::string f = dbftest::EmptyFpt(64);
    // The length 9 is passed because the literal contains zero bytes, at which a plain C string
    // would end. The type here is 7, where the memos written above carry 1, and MemoLength refuses
    // it.
    f += std::string("\0\0\0\x07\0\0\0\x01x", 9);
    dbftest::WriteFile(dir + "/bad.fpt", f);
    ZDobjFXMemo20 m(nullptr, 0xF5, false, true, "", table("bad"));
    EXPECT_THROW(m.MemoLength(8), EZedirizError);
    // A length beyond the file is cut at its end.
    std::string g = dbftest::EmptyFpt(64);
    // The literal is split before "abc" because a, b and c are hex digits and would be read as
    // part of the \xFF escape. The length field claims 0x7FFFFFFF bytes, but three follow.
    g += std::string("\0\0\0\x01\x7F\xFF\xFF\xFF" "abc", 11);
    dbftest::WriteFile(dir + "/long.fpt", g);
    ZDobjFXMemo20 l(nullptr, 0xF5, false, false, "", table("long"));
    EXPECT_EQ(l.ReadMemoText(8), "abc");
    dbftest::WriteFile(dir + "/b4.dbt", dbftest::EmptyDbt4("B4") + std::string(1000, 'n'));
    ZDobjMemo4 d(nullptr, 0x8B, false, false, "", table("b4"));
    try {
        d.MemoLength(1);
        FAIL();
    } catch (const EZedirizError& e) {
        EXPECT_EQ(std::string(e.what()), "Memo record is bad in " + dir + "/b4.dbt");
    }
}

TEST_F(MemoTest, MissingFileAndLockTimeout) {
    try {
        // The constructor throws by itself when the memo file is missing, and the message names
        // the .dbt file, not the .dbf path passed in.
        ZDobjMemo m(nullptr, 0x83, false, true, "", table("nofile"));
        FAIL();
    } catch (const EZedirizError& e) {
        EXPECT_EQ(std::string(e.what()), "File " + dir + "/nofile.dbt could not be found");
    }
    dbftest::WriteFile(dir + "/lk.dbt", dbftest::EmptyDbt3());
    ZDobjMemo a(nullptr, 0x83, true, true, "", table("lk"));
    ZDobjMemo b(nullptr, 0x83, true, true, "", table("lk"));
    // a and b are two opens of one file in the same process, so the lock has to hold between
    // objects and not just between processes.
    ASSERT_TRUE(a.LockRegion(0x7FFFFFFD, 1));  // another writer holds the memo lock
    {
        dbftest::LockTimes brief(150);
        try {
            write(b, "x", 0);
            ADD_FAILURE() << "write granted under another writer's lock";
        } catch (const EZedirizError& e) {
            EXPECT_EQ(std::string(e.what()), "Can not Lock file " + dir + "/lk.dbt");
        }
    }
    a.Unlock();
    // The same object that was refused can write once the lock is free, so a failed attempt leaves
    // it usable.
    EXPECT_EQ(write(b, "x", 0), 1);
    EXPECT_EQ(b.LockCount, 0);  // released after the write
}

TEST_F(MemoTest, LockReleasedWhenWriteFails) {
    dbftest::WriteFile(dir + "/rf.dbt", dbftest::EmptyDbt4("RF") + std::string(1000, 'n'));
    ZDobjMemo4 m(nullptr, 0x8B, true, true, "", table("rf"));
    // The write fails on the old block's contents, and the lock has to be given back on that path
    // too. Otherwise LockCount would stay above zero and other writers would be kept out.
    EXPECT_THROW(write(m, "x", 1), EZedirizError);  // block 1 holds no memo header
    EXPECT_EQ(m.LockCount, 0);
}

TEST_F(MemoTest, RenameWritesTheNewName) {
    dbftest::WriteFile(dir + "/old.dbt", dbftest::EmptyDbt3());
    ZDobjMemo m(nullptr, 0x83, false, true, "", table("old"));
    m.RenameMemo(dir + "/newname.dbf");
    std::string f = dbftest::ReadFile(dir + "/newname.dbt");
    // The header stores the base name without folder or extension from byte 8 on; the two zeros
    // after it show that the name ends there.
    EXPECT_EQ(f.substr(8, 9), std::string("newname\0\0", 9));
}

TEST_F(MemoTest, EncryptedDBase3KeepsALengthPrefix) {
    dbftest::WriteFile(dir + "/en.dbt", dbftest::EmptyDbt3());
    ZDobjMemo m(nullptr, 0x83, false, true, "KEY", table("en"));
    int32_t b = write(m, "secret text", 0);
    std::string f = dbftest::ReadFile(dir + "/en.dbt");
    // The block starts with the length of the plain text, 11 for "secret text", low byte first.
    EXPECT_EQ(le32(f, 512), 11u);
    EXPECT_EQ(f.find("secret"), std::string::npos);
    EXPECT_EQ(m.ReadMemoText(b), "secret text");
}
