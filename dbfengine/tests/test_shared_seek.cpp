// Seeks in shared mode: an unchanged file is answered from the nodes
// remembered under the read lock, and any change another object makes sends
// the next seek back to the file under the lock.
#include "index_fixture.h"

#include "zd6_cdx.h"
#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zent::dbf;
using namespace dbftest;

namespace {

enum class Kind { Cdx, Ntx, Ndx, Mdx };
const char* Name(Kind k) { return k == Kind::Cdx ? "cdx" : k == Kind::Ntx ? "ntx" : k == Kind::Ndx ? "ndx" : "mdx"; }
std::string IndexPath(Kind k, const std::string& dir) {
    return dir + (k == Kind::Cdx ? "/S.cdx" : k == Kind::Ntx ? "/CALL.ntx" : k == Kind::Ndx ? "/CALL.ndx" : "/S.mdx");
}

std::unique_ptr<ZDobjIndexFile> OpenShared(Kind k, IndexedFiles& t, const std::string& dir, bool create) {
    const std::string file = IndexPath(k, dir);
    switch (k) {
    case Kind::Cdx: return std::make_unique<ZDobjCDXFile>(&t, file, true, !create, create, create);
    case Kind::Ntx: return std::make_unique<ZDobjNTXFile>(&t, file, true, !create, create, create);
    case Kind::Ndx: return std::make_unique<ZDobjNDXFile>(&t, file, true, !create, create, create);
    case Kind::Mdx: break;
    }
    return std::make_unique<ZDobjMDXFile>(&t, file, true, !create, create, create);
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
    SharedPair(Kind k, const std::string& name)
        : dir(TempDir(name)), path(MakeKeyTable(dir)), writer(Filled(k, dir, path), "", true, true),
          reader(path, "", true, true) {
        writer.Files.push_back(OpenShared(k, writer, dir, false));
        reader.Files.push_back(OpenShared(k, reader, dir, false));
    }
    static const std::string& Filled(Kind k, const std::string& dir, const std::string& path) {
        IndexedFiles t(path, "", true, false);
        for (int i = 0; i < 3000; ++i) AppendKeyRow(t, "K" + std::to_string(i), i, "");
        OpenShared(k, t, dir, true)->AddTag("CALL", "CALL", "", true, false);
        return path;
    }
    std::string dir, path;
    IndexedFiles writer, reader;
};

}  // namespace

TEST(SharedSeek, UnchangedFileIsSeekedFromMemoryAndChangesAreSeen) {
    for (Kind k : {Kind::Cdx, Kind::Ntx}) {
        SCOPED_TRACE(Name(k));
        SharedPair pair(k, std::string("sharedseek") + Name(k));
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
    for (Kind k : {Kind::Cdx, Kind::Ntx}) {
        SCOPED_TRACE(Name(k));
        SharedPair pair(k, std::string("sharedrebuild") + Name(k));
        const std::string& dir = pair.dir;
        const std::string& path = pair.path;
        IndexedFiles& writer = pair.writer;
        ZDobjIndexTag* tag = pair.reader.Files[0]->TagAt(0);
        ASSERT_NE(nullptr, tag);
        EXPECT_EQ(3000, Seek(tag, "K2999"));
        EXPECT_EQ(3000, Seek(tag, "K2999"));
        const uint32_t fromMemory = tag->SeeksFromMemory;
        EXPECT_GT(fromMemory, 0u);

        const std::string index = IndexPath(k, dir);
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

// A reader's seeks read the pages as they are now while another object grows
// the file with splits and then rebuilds it smaller: nothing is read from
// past the file's end or from before the change.
TEST(SharedSeek, FileGrownAndShrunkByAnotherObjectReadsRight) {
    for (Kind k : {Kind::Ndx, Kind::Mdx, Kind::Cdx, Kind::Ntx}) {
        SCOPED_TRACE(Name(k));
        SharedPair pair(k, std::string("sharedgrow") + Name(k));
        IndexedFiles& writer = pair.writer;
        ZDobjIndexTag* tag = pair.reader.Files[0]->TagAt(0);
        ASSERT_NE(nullptr, tag);
        const std::string index = IndexPath(k, pair.dir);
        EXPECT_EQ(6, Seek(tag, "K5"));

        const auto small = std::filesystem::file_size(index);
        for (int i = 3000; i < 9000; ++i) AppendKeyRow(writer, "K" + std::to_string(i), i, "");
        writer.ReleaseAll();
        const auto grown = std::filesystem::file_size(index);
        ASSERT_GT(grown, small);
        EXPECT_EQ(9000, Seek(tag, "K8999"));
        EXPECT_EQ(4001, Seek(tag, "K4000"));

        writer.Files[0]->RebuildTags();  // packed full: fewer pages than the splits left
        writer.ReleaseAll();
        ASSERT_LT(std::filesystem::file_size(index), grown);
        EXPECT_EQ(9000, Seek(tag, "K8999"));
        EXPECT_EQ(6, Seek(tag, "K5"));
        EXPECT_EQ(0, Seek(tag, "K9000"));
        EXPECT_EQ(9000, static_cast<int>(WalkTag(tag).size()));
    }
}

// A file cut short behind the reader's back (another program that ignores
// the locks, a damaged copy) is read up to its end and no further: the seek
// fails or finds nothing, and the program goes on.
TEST(SharedSeek, FileCutShortBehindTheReaderFailsTheSeekOnly) {
    for (Kind k : {Kind::Ndx, Kind::Mdx, Kind::Cdx, Kind::Ntx}) {
        SCOPED_TRACE(Name(k));
        SharedPair pair(k, std::string("sharedcut") + Name(k));
        ZDobjIndexTag* tag = pair.reader.Files[0]->TagAt(0);
        ASSERT_NE(nullptr, tag);
        EXPECT_EQ(3000, Seek(tag, "K2999"));
        pair.reader.ReleaseAll();
        const std::string index = IndexPath(k, pair.dir);
        std::filesystem::resize_file(index, std::filesystem::file_size(index) / 4);
        for (const char* call : {"K2999", "K1500", "K5"}) {
            try {
                const int32_t found = Seek(tag, call);
                EXPECT_GE(found, 0);
            } catch (const std::exception&) {
                // a clear error is as good as nothing found
            }
        }
    }
}

// Opening a file while another object writes it: the tag list and the tag
// headers are read under the read lock, in the region the table's lock
// protocol names, so a header caught half written is never read; a lock
// not granted in time says so and does not call the file damaged.
TEST(SharedSeek, OpenReadsTheHeadersUnderTheWritersLock) {
    for (Kind k : {Kind::Cdx, Kind::Ntx, Kind::Ndx, Kind::Mdx}) {
        for (uint8_t protocol : {uint8_t(Default), uint8_t(DB4Lock)}) {
            SCOPED_TRACE(std::string(Name(k)) + " protocol " + std::to_string(protocol));
            SharedPair pair(k, std::string("sharedopen") + Name(k));
            IndexedFiles& writer = pair.writer;
            writer.SetLockProtocol(protocol);
            writer.Files[0]->SetIndexLockProtocol(protocol);
            const std::string index = IndexPath(k, pair.dir);
            const std::string whole = ReadFile(index);
            const auto putFirstPage = [&](const std::string& bytes) {
                std::fstream f(index, std::ios::binary | std::ios::in | std::ios::out);
                f.write(bytes.data(), 512);
            };

            ASSERT_TRUE(writer.Files[0]->LockIndexFile());
            putFirstPage(std::string(512, '\xFF'));  // the writer is halfway through it
            {
                LockTimes brief(150);
                IndexedFiles late(pair.path, "", true, true);
                late.SetLockProtocol(protocol);
                const std::string name = std::filesystem::path(index).filename().string();
                EXPECT_EQ("Can not Lock file " + name, ErrorMessage([&] { OpenShared(k, late, pair.dir, false); }));
            }
            putFirstPage(whole);
            writer.Files[0]->UnlockIndexFile();

            IndexedFiles late(pair.path, "", true, true);
            late.SetLockProtocol(protocol);
            late.Files.push_back(OpenShared(k, late, pair.dir, false));
            ASSERT_TRUE(late.Files[0]->Opened);
            ASSERT_NE(nullptr, late.Files[0]->TagAt(0));
            EXPECT_EQ(6, Seek(late.Files[0]->TagAt(0), "K5"));
        }
    }
}
