// Timers and the engine-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Scheduler.h"

using eng::Scheduler;

namespace {
// Drives a Scheduler by hand, one update call per simulated frame, so results depend on the number
// of calls and not on a clock. Local ints act as timer targets through their addresses, and timers
// are told apart by target and key together.
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(Scheduler, TimerWithDelayIntervalAndRepeatFiresOnExactFrames) {
    Scheduler s;
    int target = 0;
    std::vector<int> firedAt;
    // Captured by reference and advanced by the loop below, so each firing records the frame it
    // happened in.
    int frame = 0;
    // First after 0.5 s, then every 0.25 s, two repeats: frames 30, 45, 60.
    s.schedule([&](float) { firedAt.push_back(frame); }, &target, 0.25f, 2, 0.5f, false, "t");
    // Runs well past frame 60, so a third repeat would show up in the list.
    for (frame = 1; frame <= 120; ++frame) s.update(kFrame);
    EXPECT_EQ(firedAt, (std::vector<int>{30, 45, 60}));
    EXPECT_FALSE(s.isScheduled("t", &target));
}

TEST(Scheduler, PausedTargetsKeepTheirTimersAndRescheduleReplaces) {
    Scheduler s;
    int target = 0, calls = 0, other = 0;
    // Interval 0 with repeat -1 fires on every update while the target isn't paused: the first and
    // third updates count, the second doesn't.
    s.schedule([&](float) { ++calls; }, &target, 0, -1, 0, false, "every");
    s.update(kFrame);
    s.pauseTarget(&target);
    s.update(kFrame);
    s.resumeTarget(&target);
    s.update(kFrame);
    EXPECT_EQ(calls, 2);
    // Same target and key as the running timer, so the new callback takes its place and calls
    // stays at 2.
    s.schedule([&](float) { ++other; }, &target, 0, -1, 0, false, "every");
    s.update(kFrame);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 1);
}

TEST(Scheduler, UnschedulingInsideACallbackIsSafe) {
    Scheduler s;
    int a = 0, b = 0, calls = 0;
    // Removes b's timer in the middle of the update, before b has had its turn; only a counts,
    // once per update.
    s.schedule([&](float) { ++calls; s.unscheduleAllForTarget(&b); }, &a, 0, -1, 0, false, "a");
    s.schedule([&](float) { ++calls; }, &b, 0, -1, 0, false, "b");
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(calls, 2);
}

TEST(Scheduler, FunctionsPostedFromOtherThreadsRunInTheNextUpdateInOrder) {
    Scheduler s;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) s.performFunctionInEngineThread([&order, i] { order.push_back(i); });
    });
    // Joining first means all three functions are queued, so an empty order proves that posting
    // alone runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}
