// Two processes append to one shared table at the same time; every record
// of both must arrive, each exactly once.
#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "dbf_fixture.h"
#include "zd6_dbf.h"

using namespace zent::dbf;

namespace {
// Runs inside a forked child, so a failure has to leave as a return value: a gtest assertion made
// there would not reach the parent's result. The catch also keeps exceptions from unwinding into
// the child's copy of the test runner.
int appendMany(const std::string& file, char who, int count) {
    try {
        ZDO_dBaseFld t(file, "", true, true);
        for (int i = 0; i < count; ++i) {
            t.BlankRecord();
            t.PutTextByNumber(1, std::string(1, who));
            t.PutNumberByNumber(2, i);
            t.AppendRecord();
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "appender %c: %s\n", who, e.what());
        return 1;
    }
}
}  // namespace

TEST(LockProcesses, TwoAppendersLoseNothing) {
    std::string dir = dbftest::TempDir("mp");
    std::string file = dir + "/log.dbf";
    dbftest::WriteFile(file, dbftest::MakeTable(0x03, {{"WHO", 'C', 1}, {"SEQ", 'N', 6}}));
    constexpr int kEach = 300;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = ::fork();
        ASSERT_GE(kids[k], 0);
        // The child leaves through _exit, so it neither goes on with the loop and forks again nor
        // runs exit handlers and flushes output buffers inherited from the parent.
        if (kids[k] == 0) ::_exit(appendMany(file, k == 0 ? 'A' : 'B', kEach));
    }
    for (pid_t p : kids) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        // WEXITSTATUS has meaning only after a normal exit, so a child killed by a signal must be
        // ruled out first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ZDO_dBaseFld t(file, "", false, false);
    ASSERT_EQ(t.RecordCount, 2 * kEach);
    std::set<std::pair<std::string, int>> seen;
    for (int r = 1; r <= t.RecordCount; ++r) {
        t.GoRecord(r);
        EXPECT_FALSE(t.IsDeleted());
        seen.insert({t.TextByNumber(1), static_cast<int>(t.NumberByNumber(2))});
    }
    // The set drops repeated pairs. 600 records and 600 distinct pairs together prove that no
    // append was lost and none was stored twice.
    EXPECT_EQ(seen.size(), size_t(2 * kEach));
    std::string bytes = dbftest::ReadFile(file);
    // Header, 600 records without gaps, and one closing 0x1A byte. A second end mark left between
    // records would make the file longer.
    EXPECT_EQ(bytes.size(), size_t(t.HeaderLength) + 2 * kEach * t.RecordLength + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // 600 is 0x0258, so byte 4 holds 0x58 and byte 5 holds 0x02.
    EXPECT_EQ(uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8), 2 * kEach);  // the header count
}

TEST(LockProcesses, RecordLockHeldByAnotherProcessIsHonoured) {
    std::string dir = dbftest::TempDir("mprec");
    std::string file = dir + "/log.dbf";
    dbftest::WriteFile(file, dbftest::MakeTable(0x03, {{"WHO", 'C', 1}, {"SEQ", 'N', 6}}, {"A     1"}));
    // Two pipes set the order: ready tells the parent how the child's lock attempt went, and done
    // keeps the child alive, with its lock, until the parent has finished trying.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t kid = ::fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
        ZDO_dBaseFld t(file, "", true, true);
        t.GoRecord(1);
        bool ok = t.LockRecord();
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried its lock, so the parent cannot get there first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        ZDO_dBaseFld t(file, "", true, true);
        t.GoRecord(1);
        EXPECT_FALSE(t.LockRecord());
        dbftest::LockTimes brief(150);
        t.PutTextByNumber(1, "Z");
        EXPECT_THROW(t.WriteRecord(1), EZedirizError);
    }
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(kid, &status, 0);
    // The child has been waited for by now, so its lock went with it. Reading "A" shows that the
    // refused write of "Z" left the file as it was.
    ZDO_dBaseFld t(file, "", true, true);
    t.GoRecord(1);
    EXPECT_EQ(t.TextByNumber(1), "A");
    EXPECT_TRUE(t.LockRecord());
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}
