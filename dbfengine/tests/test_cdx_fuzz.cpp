// Damaged compound index files: random byte changes in a real file are
// opened, walked, searched and written to. Every failure must be the
// engine's error; nothing may crash or loop.
#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// Builds one sound index, then reuses its bytes as the start of each round: a copy is damaged in
// memory, written over the file and opened. Damage may show up as Opened being false or as an
// EZedirizError; another kind of exception is not caught here and fails the test. The second test
// sets the directory's root to two extreme offsets and demands a refusal that leaves the file as
// it was.
TEST(CompoundIndexFuzz, DamagedFilesFailCleanly) {
    const std::string dir = TempDir("cdxfuzz");
    const std::string path = dir + "/FZ.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("STATION", "C", 10, 0);
        b.AddField("BAND", "N", 8, 2);
        b.BuildTable();
    }
    std::string good;
    {
        IndexedTable t(path, "", true, false);
        for (int i = 1; i <= 700; ++i) {
            t.BlankRecord();
            // 7919 shares no factor with 1000, so the 700 numbers all differ and arrive out of
            // order: 919, 838, 757.
            t.PutTextByName("STATION", "K" + std::to_string(i * 7919 % 1000));
            t.PutNumberByName("BAND", i % 13 - 6);
            t.AppendRecord();
        }
        t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "FZ", true, false, true, false);
        t.Cdx->AddTag("STATION", "STATION", "", true, false);
        // A filtered, descending tag: BAND runs from -6 to 6 and values from -2 up pass, which is
        // 485 of the 700 records.
        t.Cdx->AddTag("BAND", "BAND", "BAND > -3", false, false);
        t.Cdx.reset();
        good = ReadFile(dir + "/FZ.cdx");
    }
    ASSERT_GT(good.size(), 8000u);
    // The table object serves all rounds, and records written in one round stay in it, so later
    // rounds also pair the index with rows that have since changed.
    IndexedTable t(path, "", true, false);
    std::mt19937 rng(99);
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        std::string img = good;
        const int changes = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < changes; ++c) {
            size_t at;
            switch (rng() % 4) {
            case 0: at = rng() % 32; break;                        // directory header
            case 1: at = 1024 + rng() % 64; break;                 // directory root
            case 2: at = (rng() % (img.size() / 512)) * 512 + rng() % 32; break;  // page headers
            default: at = rng() % img.size(); break;
            }
            img[at] = static_cast<char>(rng() % 4 == 0 ? 0xFF : rng());
        }
        // About one file in ten is also cut short, possibly to nothing. This follows the byte
        // changes, because they take remainders by the size, which must not be zero.
        if (rng() % 10 == 0) img.resize(rng() % img.size());
        WriteFile(dir + "/FZ.cdx", img);
        try {
            t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "FZ", true, false, false, false);
            if (t.Cdx->Opened) {
                ++opened;
                for (ZDobjIndexTag* tag : t.Cdx->Tags.Items) {
                    int steps = 0;
                    // Damaged links can form a circle, so each walk gives up after 5000 steps,
                    // well above the 700 records.
                    for (int32_t r = tag->TagMove(-3); r != 0 && steps < 5000; r = tag->TagMove(-1)) ++steps;
                    steps = 0;
                    for (int32_t r = tag->TagMove(-4); r != 0 && steps < 5000; r = tag->TagMove(-2)) ++steps;
                    ZDobjIndexKeyData k;
                    k.PutString("K5");
                    k.KeyLink = -1;
                    tag->TagSeek(k);
                }
                t.GoRecord(1 + static_cast<int32_t>(rng() % 700));
                t.PutTextByName("STATION", "Z" + std::to_string(rng() % 100));
                t.PutNumberByName("BAND", static_cast<double>(rng() % 9));
                t.WriteRecord(t.RecNo);
            }
        } catch (const EZedirizError&) {
        }
        try {
            t.Cdx.reset();
        } catch (const EZedirizError&) {
        }
    }
    EXPECT_GT(opened, 0);
}

// Root and tag header offsets near the top of the 32-bit range must be
// weighed against the file size without overflowing: such a file is
// damaged, and says so.
TEST(CompoundIndexFuzz, OffsetsNearTheLimitAreDamage) {
    const std::string dir = TempDir("cdxlimit");
    const std::string path = dir + "/LM.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("STATION", "C", 10, 0);
        b.BuildTable();
    }
    std::string good;
    {
        IndexedTable t(path, "", true, false);
        t.BlankRecord();
        t.PutTextByName("STATION", "K1");
        t.AppendRecord();
        t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LM", true, false, true, false);
        t.Cdx->AddTag("STATION", "STATION", "", true, false);
        t.Cdx.reset();
        good = ReadFile(dir + "/LM.cdx");
    }
    // Adding 512 to 2147483136 (0x7FFFFE00), or 32 to 2147483616 (0x7FFFFFE0), gives 2147483648,
    // one more than a signed 32-bit number holds. The length 4 is passed because the first string
    // starts with a zero byte and would otherwise be empty.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"root 0x7FFFFE00", std::string("\x00\xFE\xFF\x7F", 4)},
        {"root 0x7FFFFFE0", std::string("\xE0\xFF\xFF\x7F", 4)},
    };
    IndexedTable t(path, "", true, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string img = good;
        img.replace(0, 4, c.bytes);  // the directory's root
        WriteFile(dir + "/LM.cdx", img);
        ZDobjCDXFile f(&t, "LM", true, false, false, false);
        EXPECT_FALSE(f.Opened);
        EXPECT_TRUE(f.Corrupt);
        EXPECT_EQ(img, ReadFile(dir + "/LM.cdx"));
    }
}

}  // namespace
