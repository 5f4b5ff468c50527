// Damaged single and multiple index files: random changes to headers, node
// counts, children, key lengths and entry sizes of a real file, children
// pointing back up the tree, and cut files are opened, walked, searched
// and written to. Every failure must be the engine's error; nothing may
// crash, read out of bounds or loop.
#include "index_fixture.h"

#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// What the test must know of an index kind to create it, open it and aim damage at its nodes.
struct FuzzKind {
    const char* name;
    const char* file;
    // With create set it starts a new file, otherwise it opens the damaged one. The index works on
    // the table passed in, which must outlive it.
    std::function<std::unique_ptr<ZDobjIndexFile>(ZDO_dBaseFld*, const std::string&, bool create)> open;
    std::vector<std::array<const char*, 3>> tags;  // name, key, FOR; the tag DOWN descends
    int nodeBytes;                                 // bytes of a node
    // Multiplies a node number into the form stored in the file. Node 3 is written as 3 in an ndx,
    // 6 in an mdx and as byte offset 3072 in an ntx.
    uint32_t childUnit;                            // a child names nodes in these units
};

std::vector<FuzzKind> FuzzKinds() {
    return {
        {"Ndx", "FZ.ndx",
         [](ZDO_dBaseFld* t, const std::string& f, bool create) {
             return std::make_unique<ZDobjNDXFile>(t, f, true, false, create, create);
         },
         {{"FZ", "STATION", ""}}, 512, 1},
        {"Mdx", "FZ.mdx",
         [](ZDO_dBaseFld* t, const std::string& f, bool create) {
             return std::make_unique<ZDobjMDXFile>(t, f, true, false, create, create);
         },
         {{"STATION", "STATION", ""}, {"BAND", "BAND", "BAND > -3"}, {"DOWN", "STATION", ""}}, 1024, 2},
        {"Ntx", "FZ.ntx",
         [](ZDO_dBaseFld* t, const std::string& f, bool create) {
             return std::make_unique<ZDobjNTXFile>(t, f, true, false, create, create);
         },
         {{"FZ", "STATION", "BAND > -3"}}, 1024, 1024},
    };
}

// The parameter is a position in FuzzKinds(), which is built again wherever it is needed.
class IndexFuzz : public ::testing::TestWithParam<int> {};

TEST_P(IndexFuzz, DamagedFilesFailCleanly) {
    const FuzzKind kind = FuzzKinds()[static_cast<size_t>(GetParam())];
    const std::string dir = TempDir(std::string("idxfuzz") + kind.name);
    const std::string path = dir + "/FZ.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("STATION", "C", 10, 0);
        b.AddField("BAND", "N", 8, 2);
        b.BuildTable();
    }
    const std::string file = dir + "/" + kind.file;
    std::string good;
    {
        IndexedFiles t(path, "", true, false);
        for (int i = 1; i <= 700; ++i) {
            t.BlankRecord();
            // 7919 shares no factor with 1000, so the 700 stations are all different and come in
            // scattered order: K919, K838, K757 and so on.
            t.PutTextByName("STATION", "K" + std::to_string(i * 7919 % 1000));
            // Values run from -6 to 6. The condition BAND > -3 drops four of the 13, so the
            // filtered tags leave out some records.
            t.PutNumberByName("BAND", i % 13 - 6);
            t.AppendRecord();
        }
        auto f = kind.open(&t, file, true);
        for (auto& tag : kind.tags) f->AddTag(tag[0], tag[1], tag[2], std::string(tag[0]) != "DOWN", false);
        // The index object is destroyed before the file is read, so that the image holds
        // everything it had to write.
        f.reset();
        good = ReadFile(file);
    }
    // Large enough for at least seven nodes of 1024 bytes, so there is a tree to damage and not
    // just a root.
    ASSERT_GT(good.size(), 8000u);
    const size_t nodes = good.size() / static_cast<size_t>(kind.nodeBytes);
    // This table stays open through all rounds and is not restored. Only the index starts again
    // from the good image, so after the first writes its keys also differ from the records.
    IndexedFiles t(path, "", true, false);
    std::mt19937 rng(45);
    int opened = 0;
    for (int round = 0; round < 500; ++round) {
        std::string img = good;
        const int changes = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < changes; ++c) {
            // Only whole nodes are counted, so a node start plus an offset below nodeBytes stays
            // inside the image.
            const size_t node = (rng() % nodes) * static_cast<size_t>(kind.nodeBytes);
            switch (rng() % 5) {
            case 0: img[rng() % 64] = static_cast<char>(rng()); break;           // header numbers
            // One time in three the byte is 0xFF, which makes a count or a part of it as large as
            // it can be.
            case 1: img[node + rng() % 8] = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng()); break;  // counts
            case 2: {                                                             // a child up the tree
                const size_t at = node + 8 + (rng() % 8) * 4;
                // Node numbers run up to nodes + 1, so besides pointing back up the tree a child
                // can also lie just past the end of the file.
                const uint32_t to = static_cast<uint32_t>(rng() % (nodes + 2)) * kind.childUnit;
                if (at + 4 <= img.size()) std::memcpy(&img[at], &to, 4);
                break;
            }
            case 3: img[node + rng() % static_cast<size_t>(kind.nodeBytes)] = static_cast<char>(rng()); break;
            default: img[rng() % img.size()] = static_cast<char>(rng()); break;
            }
        }
        // About one round in ten the file is also cut, possibly to nothing. This comes after the
        // changes, which rely on the full size.
        if (rng() % 10 == 0) img.resize(rng() % img.size());
        WriteFile(file, img);
        try {
            t.Files.clear();
            t.Files.push_back(kind.open(&t, file, false));
            if (t.Files[0]->Opened) {
                ++opened;
                for (ZDobjIndexTag* tag : t.Files[0]->Tags.Items) {
                    int steps = 0;
                    // The tag is walked forwards here and backwards below, and 0 ends a walk. With
                    // 700 records, 5000 steps can be reached only when damaged links lead round in
                    // a circle, and the limit then ends the walk.
                    for (int32_t r = tag->TagMove(-3); r != 0 && steps < 5000; r = tag->TagMove(-1)) ++steps;
                    steps = 0;
                    for (int32_t r = tag->TagMove(-4); r != 0 && steps < 5000; r = tag->TagMove(-2)) ++steps;
                    ZDobjIndexKeyData k;
                    k.PutString("K5");
                    // A link of -1 seeks by key alone, without naming a record.
                    k.KeyLink = -1;
                    tag->TagSeek(k);
                }
                t.GoRecord(1 + static_cast<int32_t>(rng() % 700));
                t.PutTextByName("STATION", "Z" + std::to_string(rng() % 100));
                t.PutNumberByName("BAND", static_cast<double>(rng() % 9));
                // Writing a changed record makes the index remove and insert keys in the damaged
                // tree, which reaches code that walking and seeking don't.
                t.WriteRecord(t.RecNo);
            } else {
                // A file that is refused without an exception must say so through its state.
                EXPECT_TRUE(t.Files[0]->Corrupt || !t.Files[0]->IndexDisk);
            }
        } catch (const EZedirizError&) {
        }
        // Closing has a try of its own, so an engine error there doesn't end the test, while an
        // exception of another type still does.
        try {
            t.Files.clear();
        } catch (const EZedirizError&) {
        }
    }
    // If every damaged file were refused on opening, the walks and writes above would never have
    // run and the test would prove nothing.
    EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndexFuzz, ::testing::Range(0, static_cast<int>(FuzzKinds().size())),
                         [](const auto& info) { return std::string(FuzzKinds()[static_cast<size_t>(info.param)].name); });

}  // namespace
