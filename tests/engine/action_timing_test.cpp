// Action timing: frame boundaries, sequences handing on their time, spawns, repeats and stepping an
// action forward to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_rig.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"

using namespace eng;

// 0.3 s is 18 frames of 1/60 s, so the 1 + 16 + 1 frames stepped here split the move at its last
// boundary. Frame 17 must leave it short, and frame 18 must both land it exactly and make the
// manager drop it. The move pointer is read only while the manager still runs the action.
TEST(ActionTiming, MoveByEndsOnItsLastFrameAndNotBefore) {
    ActionRig rig;
    auto* move = rig.run(MoveBy::create(0.3f, Vec2(30, 0)));
    rig.frames(1);  // the first step already counts a full frame
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 30.0f / 18);
    rig.frames(16);
    EXPECT_FALSE(move->isDone());
    EXPECT_LT(rig.node->getPositionX(), 30);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 1u);
    rig.frames(1);
    EXPECT_EQ(rig.node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionTiming, DurationsEndOnTheExpectedFrame) {
    struct Case {
        float duration;
        int frames;
    };
    // Long ones too: the elapsed time must not drift below a frame boundary over many frames.
    for (Case c : {Case{0.3f, 18},
                   {0.75f, 45},
                   {0.08f, 5},
                   {0.6f, 36},
                   {1.5f, 90},
                   {2.5f, 150},
                   {3.0f, 180},
                   {10.0f, 600},
                   {0, 1}}) {
        // A fresh rig per case starts the count at zero. A duration between boundaries ends on the
        // next one: 0.08 s is 4.8 frames, so it takes 5. A zero duration still needs the one step
        // in which the manager finds it done. An action that did not end would give -1 and fail
        // the comparison.
        ActionRig rig;
        rig.run(DelayTime::create(c.duration));
        EXPECT_EQ(rig.framesUntilIdle(), c.frames) << "duration " << c.duration;
    }
}

// The delay uses up frame 45 completely (0.75 * 60), and the call, having no length, must still
// run in that same step instead of waiting for frame 46. The ten extra frames show that the
// finished sequence is not stepped again.
TEST(ActionTiming, DelayThenCallFiresOnFrame45ExactlyOnce) {
    ActionRig rig;
    int calls = 0;
    rig.run(Sequence::create(DelayTime::create(0.75f), CallFunc::create([&] { ++calls; })));
    rig.frames(44);
    EXPECT_EQ(calls, 0);
    rig.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
    rig.frames(10);
    EXPECT_EQ(calls, 1);
}

TEST(ActionTiming, SequenceHandsTheRestOfAFrameToTheNextMember) {
    ActionRig rig;
    rig.run(Sequence::create(MoveBy::create(0.1f, Vec2(60, 0)), MoveBy::create(0.1f, Vec2(0, 60))));
    // Six frames are exactly 0.1 s, so the first move ends with nothing left over and the second
    // has not moved yet.
    rig.frames(6);
    EXPECT_EQ(rig.node->getPosition(), Vec2(60, 0));
    rig.frames(1);  // the second move starts with the frame's whole 1/60 s
    EXPECT_NEAR(rig.node->getPositionY(), 10, 1e-4);
    // That makes 0.1667 s in all, 0.0667 s of it in the second move, so y is 60 * 0.0667 / 0.1 =
    // 40.
    rig.manager.update(0.05f);  // an uneven frame: 7/60 + 0.05 s into the sequence
    EXPECT_NEAR(rig.node->getPositionY(), 40, 1e-4);
    rig.manager.update(1.0f);  // far past the end: both members end exactly
    EXPECT_EQ(rig.node->getPosition(), Vec2(60, 60));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionTiming, OneLongFrameRunsEveryMemberItCrossesInOrder) {
    ActionRig rig;
    std::vector<std::string> log;
    // The text is captured by value because the call runs long after note() has returned; the log
    // is captured by reference so that all calls write to the same one.
    auto note = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    rig.run(
        Sequence::create({note("a"), MoveBy::create(0.1f, Vec2(10, 0)), note("b"), Place::create(Vec2(5, 5)),
                          note("c"), MoveBy::create(0.2f, Vec2(0, 20)), note("d")}));
    // The first move takes 0.1 s of the step and the remaining 0.1 s is half of the second move.
    // Place overrides the x of 10 that the first move reached, and the second move must start from
    // the placed point: y = 5 + 20 / 2 = 15.
    rig.manager.update(0.2f);  // past the first move, half way through the second
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 5);
    EXPECT_FLOAT_EQ(rig.node->getPositionY(), 15);
    rig.manager.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(rig.node->getPosition(), Vec2(5, 25));
}

TEST(ActionTiming, ZeroLengthMembersRunInOrderInTheStepThatReachesThem) {
    ActionRig rig;
    std::vector<std::string> log;
    int frame = 0;
    auto note = [&](std::string s) {
        // The frame number is captured by reference and read when the call runs, so each label
        // records the frame of the call and not that of its creation.
        return CallFunc::create([&, s] { log.push_back(s + std::to_string(frame)); });
    };
    rig.run(Sequence::create(
        {note("a"), note("b"), DelayTime::create(2.0f / 60), note("c"), Hide::create(), note("d")}));
    // The loop counts with the variable the callbacks read. The delay is used up in frame 2, so c,
    // Hide and d all run in that frame, and frame 3 must add nothing.
    for (frame = 1; frame <= 3; ++frame) rig.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c2", "d2"}));
    EXPECT_FALSE(rig.node->isVisible());

    // A sequence of instants only is over after its first step.
    log.clear();
    frame = 7;
    rig.run(Sequence::create(note("x"), note("y")));
    EXPECT_EQ(rig.framesUntilIdle(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"x7", "y7"}));
}

TEST(ActionTiming, CallAfterAMoveSeesTheExactEndPosition) {
    ActionRig rig;
    rig.node->setPosition(0.1f, 0.7f);
    Vec2 seen;
    int frameSeen = 0, frame = 0;
    rig.run(Sequence::create(MoveTo::create(0.3f, Vec2(0.3f, 123.456f)), CallFunc::create([&] {
                                 seen = rig.node->getPosition();
                                 frameSeen = frame;
                             })));
    // Two frames beyond the 18 the move needs: a second call would overwrite frameSeen with a
    // later number.
    for (frame = 1; frame <= 20; ++frame) rig.frames(1);
    EXPECT_EQ(seen, Vec2(0.3f, 123.456f));
    EXPECT_EQ(frameSeen, 18);
}

TEST(ActionTiming, SpawnEndsWithItsLongestMember) {
    ActionRig rig;
    int calls = 0, frameCalled = 0, frame = 0;
    rig.run(Sequence::create(Spawn::create(MoveBy::create(0.1f, Vec2(60, 0)), FadeTo::create(0.3f, 0)),
                             CallFunc::create([&] {
                                 ++calls;
                                 frameCalled = frame;
                             })));
    // After 6 frames the move is complete but the fade is only a third through, so the spawn is
    // still running and the call must wait. The loop leaves the counter at 7, and the next loop
    // carries on from there.
    for (frame = 1; frame <= 6; ++frame) rig.frames(1);
    EXPECT_EQ(rig.node->getPosition(), Vec2(60, 0));
    EXPECT_GT(rig.node->getOpacity(), 0);
    for (; frame <= 25; ++frame) rig.frames(1);
    EXPECT_EQ(rig.node->getOpacity(), 0);
    // The shorter member ended 12 frames before the fade did; being stepped along with it must not
    // move the node any further.
    EXPECT_EQ(rig.node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameCalled, 18);
}

TEST(ActionTiming, RepeatRunsItsRoundsBackToBack) {
    ActionRig rig;
    std::vector<int> callFrames;
    int frame = 0;
    rig.run(Repeat::create(Sequence::create(MoveBy::create(0.05f, Vec2(3, 0)),
                                            CallFunc::create([&] { callFrames.push_back(frame); })),
                           4));
    // A round is 3 frames, so four rounds end on frame 12 with x = 4 * 3. The three frames beyond
    // that would expose a fifth round.
    for (frame = 1; frame <= 15; ++frame) rig.frames(1);
    EXPECT_EQ(callFrames, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(rig.node->getPosition(), Vec2(12, 0));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);

    // Rounds of zero length all run in the first step.
    int calls = 0;
    rig.run(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    EXPECT_EQ(rig.framesUntilIdle(), 1);
    EXPECT_EQ(calls, 3);
}

TEST(ActionTiming, RepeatForeverKeepsItsRoundsOnTheFrameGrid) {
    ActionRig rig;
    std::vector<int> callFrames;
    int frame = 0;
    rig.run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { callFrames.push_back(frame); }))));
    // 600 frames hold 20 rounds of 30 frames, the last ending on frame 600 itself. Time lost or
    // gained at each restart would add up and push later calls off their multiples of 30.
    for (frame = 1; frame <= 600; ++frame) rig.frames(1);
    ASSERT_EQ(callFrames.size(), 20u);
    for (size_t i = 0; i < callFrames.size(); ++i) EXPECT_EQ(callFrames[i], int(30 * (i + 1)));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 1u);

    // A round of zero length runs once per step.
    int calls = 0;
    // The first endless action is still running beside this one, but five frames are too few for
    // its next call. One round per step is the limit that lets a step end at all when a round uses
    // up no time.
    rig.run(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    rig.frames(5);
    EXPECT_EQ(calls, 5);
}

TEST(ActionTiming, SteppingARunningHopForwardBringsItToItsExactEnd) {
    ActionRig rig;
    rig.node->setPosition(120.5f, 455.25f);
    // The hop's target is its own start, so only the height changes: two hops of 18 frames each,
    // with frame 7 well inside the first.
    auto* hop = rig.run(JumpTo::create(0.6f, rig.node->getPosition(), 40, 2));
    hop->setTag(100);
    rig.frames(7);
    EXPECT_GT(rig.node->getPositionY(), 455.25f);  // in the air

    Action* running = rig.manager.getActionByTag(100, rig.node.get());
    ASSERT_EQ(running, hop);
    // With 7 frames already elapsed this overshoots the 0.6 s duration, so the hop must stop at
    // its end value. Stepping it by hand does not take it out of the manager, hence the removal by
    // tag afterwards.
    running->step(0.6f);
    EXPECT_EQ(rig.node->getPosition(), Vec2(120.5f, 455.25f));
    EXPECT_TRUE(running->isDone());
    rig.manager.removeActionByTag(100, rig.node.get());
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(rig.node.get(), 100), 0u);
    rig.frames(3);
    EXPECT_EQ(rig.node->getPosition(), Vec2(120.5f, 455.25f));
}

TEST(ActionTiming, SteppingASequenceForwardRunsItsRemainingCallsOnce) {
    ActionRig rig;
    int calls = 0;
    auto* seq =
        rig.run(Sequence::create(JumpBy::create(0.3f, Vec2(50, 0), 20, 1), CallFunc::create([&] { ++calls; }),
                                 RotateTo::create(0.2f, Vec3(0, 90, 0))));
    rig.frames(4);
    // 4/60 + 0.6 s is past the total of 0.5 s, so this single step has to finish the jump, make
    // the call and complete the rotation, in that order.
    seq->step(0.6f);
    EXPECT_EQ(rig.node->getPosition(), Vec2(50, 0));
    EXPECT_EQ(rig.node->getRotation3D(), Vec3(0, 90, 0));
    EXPECT_EQ(calls, 1);
    // Left running, the manager sees it done at its next step and drops it without calling again.
    rig.frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}
