// Seeks in shared mode: an unchanged file is answered from the nodes
// remembered under the read lock, and any change another object makes sends
// the next seek back to the file under the lock.
#include "index_fixture.h"

#include "zd6_cdx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zent::dbf;
using namespace dbftest;

namespace {

std::unique_ptr<ZDobjIndexFile> OpenShared(bool cdx, IndexedFiles& t, const std::string& dir, bool create) {
    if (cdx) return std::make_unique<ZDobjCDXFile>(&t, dir + "/S.cdx", true, !create, create, create);
    return std::make_unique<ZDobjNTXFile>(&t, dir + "/CALL.ntx", true, !create, create, create);
}

int32_t Seek(ZDobjIndexTag* tag, const std::string& v) {
    ZDobjIndexKeyData key;
    key.PutString(v);
    key.KeyLink = -1;
    return tag->TagSeek(key);
}

// A table of 3,000 calls K0..K2999 indexed on CALL, opened shared by a writer
// and by a reader, each with its own index object.
struct SharedPair {
    SharedPair(bool cdx, const std::string& name)
        : dir(TempDir(name)), path(MakeKeyTable(dir)), writer(Filled(cdx, dir, path), "", true, true),
          reader(path, "", true, true) {
        writer.Files.push_back(OpenShared(cdx, writer, dir, false));
        reader.Files.push_back(OpenShared(cdx, reader, dir, false));
    }
    static const std::string& Filled(bool cdx, const std::string& dir, const std::string& path) {
        IndexedFiles t(path, "", true, false);
        for (int i = 0; i < 3000; ++i) AppendKeyRow(t, "K" + std::to_string(i), i, "");
        OpenShared(cdx, t, dir, true)->AddTag("CALL", "CALL", "", true, false);
        return path;
    }
    std::string dir, path;
    IndexedFiles writer, reader;
};

}  // namespace

TEST(SharedSeek, UnchangedFileIsSeekedFromMemoryAndChangesAreSeen) {
    for (bool cdx : {true, false}) {
        SCOPED_TRACE(cdx ? "cdx" : "ntx");
        SharedPair pair(cdx, cdx ? "sharedseekcdx" : "sharedseekntx");
        IndexedFiles& writer = pair.writer;
        ZDobjIndexTag* tag = pair.reader.Files[0]->TagAt(0);
        ASSERT_NE(nullptr, tag);

        EXPECT_EQ(6, Seek(tag, "K5"));
        const uint32_t first = tag->SeeksFromMemory;
        EXPECT_EQ(6, Seek(tag, "K5"));  // every node of the way is remembered
        EXPECT_EQ(first + 1, tag->SeeksFromMemory);
        EXPECT_EQ(2001, Seek(tag, "K2000"));  // a leaf not read yet: read under the lock

        // Another object appends, re-keys and deletes keys: the next seek
        // looks under the lock and finds the file as it is now.
        AppendKeyRow(writer, "K5", 1, "");
        writer.GoRecord(2001);
        writer.PutTextByName("CALL", "Z2000");
        writer.WriteRecord(2001);
        writer.ReleaseAll();
        const uint32_t before = tag->SeeksFromMemory;
        EXPECT_EQ(0, Seek(tag, "K2000"));
        EXPECT_EQ(before, tag->SeeksFromMemory);
        EXPECT_EQ(2001, Seek(tag, "Z2000"));
        EXPECT_EQ(6, Seek(tag, "K5"));
        tag->TagMove(-1);
        EXPECT_EQ(3001, tag->CurrentEntry.KeyLink);  // the new duplicate after the old one
        EXPECT_EQ(2001, Seek(tag, "Z2000"));
        EXPECT_EQ(before + 1, tag->SeeksFromMemory);
    }
}

// A rebuild by another object moves the change counter on, so a reader
// never answers from pages it remembers from before: here a key changed
// behind the index, and the rebuilt file keeps its size.
TEST(SharedSeek, RebuildByAnotherObjectIsSeen) {
    for (bool cdx : {true, false}) {
        SCOPED_TRACE(cdx ? "cdx" : "ntx");
        SharedPair pair(cdx, cdx ? "sharedrebuildcdx" : "sharedrebuildntx");
        const std::string& dir = pair.dir;
        const std::string& path = pair.path;
        IndexedFiles& writer = pair.writer;
        ZDobjIndexTag* tag = pair.reader.Files[0]->TagAt(0);
        ASSERT_NE(nullptr, tag);
        EXPECT_EQ(3000, Seek(tag, "K2999"));
        EXPECT_EQ(3000, Seek(tag, "K2999"));
        const uint32_t fromMemory = tag->SeeksFromMemory;
        EXPECT_GT(fromMemory, 0u);

        const std::string index = dir + (cdx ? "/S.cdx" : "/CALL.ntx");
        const auto size = std::filesystem::file_size(index);
        {
            ZDO_dBaseFld plain(path, "", true, true);  // no index upkeep
            plain.GoRecord(3000);
            plain.PutTextByName("CALL", "Q2999");
            plain.WriteRecord(3000);
        }
        writer.Files[0]->RebuildTags();
        writer.ReleaseAll();
        ASSERT_EQ(size, std::filesystem::file_size(index));

        EXPECT_EQ(0, Seek(tag, "K2999"));  // looked up in the file, not in memory
        EXPECT_EQ(fromMemory, tag->SeeksFromMemory);
        EXPECT_EQ(3000, Seek(tag, "Q2999"));
        EXPECT_EQ(2999, Seek(tag, "K2998"));
    }
}
