// A reader beside a writer in another process, both in shared mode on one
// log with its seven tags: every seek of a key known to stay finds its
// record, and every walk of a range comes out in key order, while the writer
// appends, edits and deletes (splitting pages and the root as it goes).
#include "dbf_fixture.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zent::dbf;
using namespace logtest;

namespace {

constexpr int kKnown = 1500;  // records 1..kKnown are never changed by the writer

std::string Text(const TFieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// The writer: appends, re-keys and deletes contacts of its own until told to stop.
int Write(const std::string& path, int readyFd) {
    try {
        TZedirizDataSet ds;
        ds.SetTableName(path);
        ds.SetIndexFiles({"LOG.cdx"});
        ds.SetIndexName("STATION");
        ds.Open();
        char c = 'r';
        (void)!::write(readyFd, &c, 1);
        std::mt19937 rng(42);
        for (int i = 0;; ++i) {
            Contact n = Generated(kKnown + 1 + i);
            char call[16];
            std::snprintf(call, sizeof call, "QQ%uW%05u", unsigned(rng() % 10), unsigned(rng() % 100000));
            n.Station = call;
            AddContact(ds, n);
            if (i % 3 == 1) {
                // Re-key the contact just added: its old key leaves, a new one comes.
                ds.Edit();
                std::snprintf(call, sizeof call, "QQ%uE%05u", unsigned(rng() % 10), unsigned(rng() % 100000));
                ds.SetFieldValue("STATION", std::string(call));
                ds.SetFieldValue("QTH", std::string(i % 2 ? "Moved" : "Elsewhere again"));
                ds.Post();
            } else if (i % 5 == 4) {
                ds.Delete();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        return 1;
    }
}

TEST(SharedReaders, SeeksAndWalksStayRightBesideAWriter) {
    const std::string dir = dbftest::TempDir("sharedreaders");
    const std::string path = dir + "/LOG.DBF";
    {
        CreateLog(path);
        TZedirizDataSet ds;
        ds.SetTableName(path);
        ds.Exclusive = true;
        ds.Open();
        for (int i = 1; i <= kKnown; ++i) AddContact(ds, Generated(i));
        BuildLogIndex(ds, dir + "/LOG.cdx");
        ds.Close();
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) ::_exit(Write(path, ready[1]));
    // The writer never stops by itself: whatever ends this test ends it.
    struct Reap {
        pid_t pid;
        int status = 0;
        bool done = false;
        void now() {
            if (done) return;
            done = true;
            ::kill(pid, SIGTERM);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        ~Reap() { now(); }
    } reap{writer};
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    TZedirizDataSet ds;
    ds.SetTableName(path);
    ds.SetIndexFiles({"LOG.cdx"});
    ds.SetIndexName("STATION");
    ds.Open();
    std::mt19937 rng(7);
    int seeks = 0, walks = 0, misses = 0, disorders = 0;
    std::string firstFault;
    // Three seconds beside the writer, and at least a dozen walks however
    // slow a loaded machine makes them (within a minute).
    const auto start = std::chrono::steady_clock::now();
    const auto busy = [&] {
        const auto spent = std::chrono::steady_clock::now() - start;
        return spent < std::chrono::seconds(3) || (walks < 12 && spent < std::chrono::seconds(60));
    };
    try {
        while (busy()) {
            for (int k = 0; k < 50; ++k, ++seeks) {
                const int i = 1 + static_cast<int>(rng() % kKnown);
                const std::string want = Generated(i).Station;
                if (!ds.SeekKey(want, true, false) || Text(ds.FieldValue("STATION")).rfind(want, 0) != 0) {
                    if (firstFault.empty()) firstFault = "seek " + want + " gave " + Text(ds.FieldValue("STATION"));
                    ++misses;
                }
            }
            // A range over a part of the tag the writer keeps changing.
            const char digit = static_cast<char>('0' + rng() % 10);
            ds.SetKeyRange(std::string("QQ") + digit, std::string("QQ") + digit + "\x7F");
            std::string prev;
            int n = 0;
            for (ds.First(); !ds.Eof() && n < 400; ds.Next(), ++n) {
                const std::string s = Text(ds.FieldValue("STATION"));
                if (s < prev) {
                    if (firstFault.empty()) firstFault = "walk gave " + s + " after " + prev;
                    ++disorders;
                }
                prev = s;
            }
            ds.SetKeyRange("", "");
            ++walks;
        }
    } catch (const std::exception& e) {
        firstFault = std::string("reader: ") + e.what();
        ++misses;
    }
    ds.Close();
    reap.now();
    EXPECT_TRUE(WIFSIGNALED(reap.status)) << "the writer stopped by itself";

    EXPECT_GT(walks, 10);
    EXPECT_EQ(misses, 0) << "of " << seeks << " seeks; first fault: " << firstFault;
    EXPECT_EQ(disorders, 0) << "in " << walks << " walks; first fault: " << firstFault;

    // The writer got far enough to split pages: the log grew well past its start.
    TZedirizDataSet after;
    after.SetTableName(path);
    after.Open();
    EXPECT_GT(after.RecordCount(), kKnown + 200);
}

}  // namespace
