#include "Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zent::VirtualClock;

TEST(VirtualClock, PauseAdvancesTimeAndPumpsWithoutDispatching) {
    VirtualClock clock;
    int pumped = 0, dispatched = 0;
    clock.addPump([&] { ++pumped; });
    clock.addDispatcher([&] { ++dispatched; });
    clock.pause(20);
    EXPECT_EQ(clock.nowMs(), 20);
    EXPECT_EQ(pumped, 20);
    EXPECT_EQ(dispatched, 0);
    clock.processMessages();
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(clock.pauses(), (std::vector<int>{20}));
}

TEST(VirtualClock, RemovedHooksNoLongerRun) {
    VirtualClock clock(5);
    int pumped = 0;
    const int id = clock.addPump([&] { ++pumped; });
    clock.pause(10);
    EXPECT_EQ(pumped, 2);
    clock.remove(id);
    clock.pause(10);
    EXPECT_EQ(pumped, 2);
}

TEST(VirtualClock, DispatcherMayReenterWithoutNesting) {
    VirtualClock clock;
    int depth = 0, maxDepth = 0;
    clock.addDispatcher([&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        clock.processMessages();  // a handler that pumps messages part-way
        --depth;
    });
    clock.processMessages();
    EXPECT_EQ(maxDepth, 1);
}

TEST(VirtualClock, ScheduledTasksRunFromTheLoopOnceDueNeverInsideAPause) {
    VirtualClock clock;
    std::vector<std::string> ran;
    clock.addDispatcher([&] { ran.push_back("dispatch"); });
    clock.schedule(10, [&] { ran.push_back("b@10"); });
    clock.schedule(5, [&] {
        ran.push_back("a@5");
        clock.schedule(0, [&] { ran.push_back("c"); });  // a follow-up of a follow-up: due now (20)
    });
    clock.pause(20);
    EXPECT_TRUE(ran.empty()) << "a pause runs nothing";
    clock.processMessages();
    EXPECT_EQ(ran, (std::vector<std::string>{"dispatch", "a@5", "b@10", "c"}));
    EXPECT_EQ(clock.scheduledTasks(), 0);

    ran.clear();
    clock.schedule(30, [&] { ran.push_back("late"); });
    clock.processMessages();
    EXPECT_EQ(ran, std::vector<std::string>{"dispatch"});
    clock.clearPauses();
    clock.runScheduled();
    EXPECT_EQ(ran, (std::vector<std::string>{"dispatch", "late"}));
    EXPECT_EQ(clock.nowMs(), 50);
    EXPECT_TRUE(clock.pauses().empty()) << "letting the loop run is not a pause of the program";
}
