// Bounded mutation drivers for the readers of outside files: the table
// header and descriptors, records and fields, and the three memo kinds.
// Only the engine's own errors may come out; nothing may crash or hang.
#include <gtest/gtest.h>

#include <random>

#include "dbf_fixture.h"
#include "zd6_dbf.h"

using namespace zent::dbf;

namespace {
// Rounds for each of the two tests. The memo test shares them among three file kinds, about 133
// each.
constexpr int kRounds = 400;

// Makes one to four random edits on a copy of the image. All of them stay inside the string or
// lengthen it, so the damage is in the data and not in the driver.
std::string mutate(std::string s, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5);
    int edits = 1 + static_cast<int>(rng() % 4);
    // A cut at position 0 leaves an empty string, and the loop must stop there because the next
    // position is taken modulo the size.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = rng() % s.size();
        switch (kind(rng)) {
        case 0: s[at] = static_cast<char>(rng()); break;
        case 1: s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8))); break;
        case 2: s.resize(at); break;  // cut short
        case 3: {                     // interesting numbers in the header fields
            static const uint32_t v[] = {0, 1, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 32, 33, 512};
            // Limited to the first 64 bytes, where a table keeps its header and first descriptor.
            // The number is written low byte first and may be cut off by the end of the string.
            size_t pos = rng() % std::min<size_t>(s.size(), 64);
            uint32_t x = v[rng() % 9];
            for (int i = 0; i < 4 && pos + i < s.size(); ++i) s[pos + i] = static_cast<char>(x >> (8 * i));
            break;
        }
        // Up to 39 equal bytes are pushed in, which shifts everything after them away from the
        // offsets the header promises.
        case 4: s.insert(at, std::string(rng() % 40, static_cast<char>(rng()))); break;
        // Field type letters, the end marks 0x0D and 0x1A and the delete mark, 14 characters in
        // all, matching the modulus.
        default: s[at] = "CDNFLMBGITY\x0D\x1A*"[rng() % 14]; break;
        }
    }
    return s;
}

// Opens the table and reads every record and field through every getter.
void exercise(const std::string& file) {
    try {
        ZDO_dBaseFld t(file, "", false, false);
        // A damaged header can claim a huge number of records, so at most 50 are read.
        for (int r = 1; r <= t.RecordCount && r <= 50; ++r) {
            t.GoRecord(r);
            for (int n = 1; n <= t.FieldCount; ++n) {
                // Each getter has its own catch, so an error in one doesn't keep the others from
                // running. An exception of another type passes through and fails the test.
                auto guard = [&](auto f) {
                    try {
                        f();
                    } catch (const EZedirizError&) {
                    }
                };
                guard([&] { t.TextByNumber(n); });
                guard([&] { t.NumberByNumber(n); });
                guard([&] { t.DateByNumber(n); });
                guard([&] { t.LogicalByNumber(n); });
                guard([&] { t.DisplayByNumber(n); });
                guard([&] { t.MemoTextByNumber(n); });
            }
        }
        // The relative moves are tried too, after the reads by number; their errors go to the
        // outer catch.
        t.GoRecord(-4);
        t.GoRecord(-1);
    } catch (const EZedirizError&) {
    }
}
}  // namespace

TEST(Fuzz, TableHeaderAndRecords) {
    std::string dir = dbftest::TempDir("fuzzdbf");
    std::vector<std::string> seeds = {
        dbftest::MakeTable(0x03, {{"NAME", 'C', 10}, {"N", 'N', 5, 2}, {"D", 'D', 8}, {"L", 'L', 1}},
                           {"K1ABC       1.5020240101T", "X"}),
        dbftest::MakeTable(0x30, {{"I", 'I', 4}, {"T", 'T', 8}, {"Y", 'Y', 8}, {"B", 'B', 8}}, {"", ""}),
        dbftest::MakeTable(0x03, {{"BIG", 'C', 300}}, {"A"}),
    };
    // A fixed seed makes a failing round come back on the next run with the same standard library.
    std::mt19937 rng(12345);
    for (int i = 0; i < kRounds; ++i) {
        std::string img = mutate(seeds[i % seeds.size()], rng);
        dbftest::WriteFile(dir + "/f.dbf", img);
        exercise(dir + "/f.dbf");
    }
}

TEST(Fuzz, MemoReaders) {
    std::string dir = dbftest::TempDir("fuzzmemo");
    struct Seed {
        uint8_t version;
        const char* ext;
        std::string memo;
    };
    // Block 0 is the header and block 1 the text with its two end marks, filled up with 505 zeros
    // to 512 bytes. The next free block is then 2.
    std::string m3 = dbftest::EmptyDbt3().substr(0, 512) + "hello\x1A\x1A" + std::string(505, '\0');
    dbftest::PutLe(m3, 0, 2, 4);
    // A dBASE IV memo counts its own eight header bytes in the length, so five characters give
    // 0x0D = 13, low byte first.
    std::string m4 = dbftest::EmptyDbt4("F") + std::string(488, '\0') + std::string("\xFF\xFF\x08\x00\x0D\x00\x00\x00hello", 13);
    // A FoxPro memo stores its length high byte first and counts the text alone, here 5. The
    // explicit 13 keeps the zero bytes in the string.
    std::string fp = dbftest::EmptyFpt(64) + std::string("\0\0\0\x01\0\0\0\x05hello", 13);
    Seed seeds[] = {{0x83, ".dbt", m3}, {0x8B, ".dbt", m4}, {0xF5, ".fpt", fp}};
    std::mt19937 rng(777);
    for (int i = 0; i < kRounds; ++i) {
        const Seed& s = seeds[i % 3];
        // Block references of ten characters, some usable and some zero, negative or far past the
        // end. With 64-byte blocks the FoxPro memo after a 512-byte header is block 8.
        const char* blocks[] = {"         1", "         8", "4294967295", "        -1", "         0", "  99999999"};
        std::string rec = blocks[rng() % 6];
        // Only the memo file is mutated; the table is well formed, so each round gets past the
        // table header and on to the memo reader.
        dbftest::WriteFile(dir + "/m.dbf", dbftest::MakeTable(s.version, {{"NOTE", 'M', 10}}, {rec}));
        dbftest::WriteFile(dir + std::string("/m") + s.ext, mutate(s.memo, rng));
        exercise(dir + "/m.dbf");
        // Writing into a damaged memo file fails cleanly or succeeds.
        try {
            ZDO_dBaseFld t(dir + "/m.dbf", "", true, false);
            t.GoRecord(1);
            // Lengths from 0 to 1499 cover an empty memo and texts that need several 512-byte
            // blocks.
            t.PutValueByNumber(1, std::string(rng() % 1500, 'w'));
            t.WriteRecord(1);
        } catch (const EZedirizError&) {
        }
    }
}
