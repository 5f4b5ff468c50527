/*
 * Exercises ZDO_DiskFile on real files in a temporary directory, along with RetryLock and
 * CloseAllFiles. The tests compare the object's own state (LockCount, Closed, Position) with an
 * independent view: OtherCanLock probes a byte from outside the object, and ReadFile shows what is
 * on disk. Open files register in the process-wide OpenFiles list, so a file left open by one test
 * would be seen by the checks on that list.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbf_fixture.h"
#include "zd6_disk.h"

using namespace zent::dbf;
using dbftest::ErrorMessage;
using dbftest::OtherCanLock;

namespace {
struct DiskTest : ::testing::Test {
    std::string dir = dbftest::TempDir("disk");
    std::string path(const std::string& n) { return dir + "/" + n; }
    dbftest::LockTimes times{5000};
};

}  // namespace

TEST_F(DiskTest, OpenMissingAndCreate) {
    ZDO_DiskFile f(path("none.dat"), false, true);
    EXPECT_FALSE(f.Exists);
    EXPECT_EQ(ErrorMessage([&] { f.Open(); }), "File " + path("none.dat") + " could not be found");
    f.CreateNew();
    EXPECT_TRUE(f.Exists);
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.GetSize(), 0);
    // Writing past the end extends the file: offset 10 plus 3 bytes gives size 13, although bytes
    // 0 to 9 were never written.
    f.WriteAt(10, "abc", 3);
    EXPECT_TRUE(f.Dirty);
    EXPECT_EQ(f.GetSize(), 13);
    char buf[8] = {};
    EXPECT_EQ(f.ReadAt(10, buf, 8), 3);
    EXPECT_EQ(f.Position, 18);  // start + requested count
    // A read at the end returns 0, yet Position still advances by the request: 13 + 4 = 17.
    EXPECT_EQ(f.ReadAt(13, buf, 4), 0);
    EXPECT_EQ(f.Position, 17);
    f.Flush();
    EXPECT_FALSE(f.Dirty);
    // Open files are appended to the list, so the newest one has the last index.
    EXPECT_EQ(OpenFiles()->IndexOfFile(&f), OpenFiles()->Count() - 1);
    f.Close();
    EXPECT_EQ(OpenFiles()->IndexOfFile(&f), -1);
}

TEST_F(DiskTest, ExclusiveLocksOnlyCount) {
    dbftest::WriteFile(path("x.dat"), std::string(100, 'x'));
    ZDO_DiskFile f(path("x.dat"), false, true);
    f.Open();
    EXPECT_TRUE(f.LockRegion(1, 1));
    // A second, different region is accepted here, which a shared file refuses while it holds one.
    // Exclusive opening already keeps others out, so LockRegion just raises LockCount and byte 1
    // stays lockable from outside.
    EXPECT_TRUE(f.LockRegion(500, 9));
    EXPECT_EQ(f.LockCount, 2);
    EXPECT_TRUE(f.HasFullAccess());
    f.Truncate(10);
    EXPECT_EQ(f.GetSize(), 10);
    EXPECT_TRUE(OtherCanLock(path("x.dat"), 1));
}

TEST_F(DiskTest, SharedLocksNestOneRegion) {
    dbftest::WriteFile(path("s.dat"), std::string(100, 's'));
    ZDO_DiskFile f(path("s.dat"), true, true);
    f.Open();
    EXPECT_TRUE(f.LockRegion(100, 10));
    EXPECT_TRUE(f.LockRegion(100, 10));
    EXPECT_EQ(f.LockCount, 2);
    EXPECT_FALSE(f.LockRegion(200, 10));
    // Byte 105 lies inside the held region, 100 to 109.
    EXPECT_FALSE(OtherCanLock(path("s.dat"), 105));
    // Another object in the same process is excluded as well.
    ZDO_DiskFile g(path("s.dat"), true, true);
    g.Open();
    EXPECT_FALSE(g.LockRegion(105, 1));
    // The first Unlock takes the count from 2 to 1 and keeps the region locked; the second frees
    // it.
    EXPECT_TRUE(f.Unlock());
    EXPECT_FALSE(OtherCanLock(path("s.dat"), 105));
    EXPECT_TRUE(f.Unlock());
    EXPECT_TRUE(OtherCanLock(path("s.dat"), 105));
    // An Unlock with nothing held still succeeds and must not take the count below zero.
    EXPECT_TRUE(f.Unlock());
    EXPECT_EQ(f.LockCount, 0);
    EXPECT_TRUE(g.LockRegion(105, 1));
    // Truncate needs the whole file locked in shared mode.
    EXPECT_EQ(ErrorMessage([&] { f.Truncate(5); }), "Truncate requires full access to file " + path("s.dat"));
    // g has to let go first, as its byte would block f's lock on the whole file.
    g.Unlock();
    EXPECT_TRUE(f.LockAll());
    EXPECT_TRUE(f.HasFullAccess());
    f.Truncate(5);
    EXPECT_EQ(f.GetSize(), 5);
}

TEST_F(DiskTest, CloseReleasesTheLockOnce) {
    dbftest::WriteFile(path("c.dat"), "c");
    ZDO_DiskFile f(path("c.dat"), true, true);
    f.Open();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.LockRegion(0x7FFFFFFE, 1));
    EXPECT_EQ(f.LockCount, 3);
    // One Close drops all three nested locks, without matching Unlock calls.
    f.Close();
    EXPECT_EQ(f.LockCount, 0);
    EXPECT_TRUE(OtherCanLock(path("c.dat"), 0x7FFFFFFE));
}

TEST_F(DiskTest, RenameNeverReplaces) {
    dbftest::WriteFile(path("a.dat"), "A");
    dbftest::WriteFile(path("b.dat"), "B");
    ZDO_DiskFile f(path("a.dat"), false, true);
    f.Open();
    EXPECT_EQ(ErrorMessage([&] { f.Rename(path("b.dat")); }), "Error on Rename of file " + path("a.dat"));
    // The failed rename leaves the file closed under its old name. The next Rename starts from
    // that state and reopens the file under the new name.
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(dbftest::ReadFile(path("b.dat")), "B");
    EXPECT_TRUE(f.Rename(path("c.dat")));
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.FileName, path("c.dat"));
    EXPECT_FALSE(std::filesystem::exists(path("a.dat")));
}

TEST_F(DiskTest, ShareModes) {
    dbftest::WriteFile(path("m.dat"), "m");
    {
        ZDO_DiskFile shared1(path("m.dat"), true, true), shared2(path("m.dat"), true, false);
        shared1.Open();
        shared2.Open();  // shared openers coexist
        ZDO_DiskFile excl(path("m.dat"), false, true);
        EXPECT_EQ(ErrorMessage([&] { excl.Open(); }), "Access denied to file " + path("m.dat"));
        // Nor may a file be emptied under a shared holder.
        ZDO_DiskFile create(path("m.dat"), false, true);
        EXPECT_EQ(ErrorMessage([&] { create.CreateNew(); }), "Could not create file " + path("m.dat"));
        // The content survives, so access is refused before anything is truncated.
        EXPECT_EQ(dbftest::ReadFile(path("m.dat")), "m");
    }
    ZDO_DiskFile excl(path("m.dat"), false, true);
    excl.Open();
    ZDO_DiskFile shared(path("m.dat"), true, true);
    EXPECT_EQ(ErrorMessage([&] { shared.Open(); }), "Access denied to file " + path("m.dat"));
}

TEST_F(DiskTest, RetryGivesUpAfterTheWait) {
    dbftest::LockTimes brief(200);
    int calls = 0;
    auto t0 = std::chrono::steady_clock::now();
    // The lambda counts the try and then reports failure, so RetryLock runs until its time is used
    // up: four tries within the 200 ms set above.
    EXPECT_FALSE(RetryLock([&] { return ++calls, false; }));
    EXPECT_EQ(calls, 4);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(190));
    calls = 0;
    EXPECT_TRUE(RetryLock([&] { return ++calls == 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(DiskTest, CloseAllFilesUnlocksAndClosesWithoutRaising) {
    dbftest::WriteFile(path("e.dat"), "e");
    auto* f = new ZDO_DiskFile(path("e.dat"), true, true);
    f->Open();
    ASSERT_TRUE(f->LockRegion(7, 1));
    EXPECT_FALSE(OtherCanLock(path("e.dat"), 7));
    EXPECT_NO_THROW(CloseAllFiles());
    EXPECT_TRUE(OtherCanLock(path("e.dat"), 7));
    // CloseAllFiles closes the handle but leaves the object to its owner, hence the delete below.
    EXPECT_EQ(f->Handle, -1);
    delete f;  // not registered any more; closing again is harmless
    EXPECT_EQ(OpenFiles()->Count(), 0);
}
