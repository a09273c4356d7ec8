// What each action does to its node: exact end values, the jump's hops, overlapping moves, rotations,
// fades, eases, instants, clones and the inputs that make create() fail.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "action_rig.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"

using namespace eng;

TEST(ActionTween, ToActionsEndExactlyOnTheirValue) {
    // Awkward start and end values, where start + (end - start) is not end in floating point.
    struct Case {
        const char* name;
        // A function and not a finished action, so that each action is created after its own
        // case's rig and harness exist.
        std::function<FiniteTimeAction*()> make;
        std::function<bool(const Node&)> atEnd;
    };
    const Vec2 end(0.3f, 123.456f);
    const Case cases[] = {
        {"MoveTo", [&] { return MoveTo::create(0.3f, end); },
         [&](const Node& n) { return n.getPosition() == end; }},
        {"JumpTo", [&] { return JumpTo::create(0.3f, end, 33.3f, 3); },
         [&](const Node& n) { return n.getPosition() == end; }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 0.7f, 1.3f); },
         [](const Node& n) { return n.getScaleX() == 0.7f && n.getScaleY() == 1.3f; }},
        {"RotateTo", [] { return RotateTo::create(0.3f, -15.1f); },
         [](const Node& n) { return n.getRotation() == -15.1f; }},
        {"RotateTo3D", [] { return RotateTo::create(0.3f, Vec3(0.1f, 90.3f, -7.7f)); },
         [](const Node& n) { return n.getRotation3D() == Vec3(0.1f, 90.3f, -7.7f); }},
        {"FadeTo", [] { return FadeTo::create(0.3f, 77); },
         [](const Node& n) { return n.getOpacity() == 77; }},
        {"TintTo", [] { return TintTo::create(0.3f, 1, 2, 3); },
         [](const Node& n) {
             return n.getColor() == Color3B{1, 2, 3};
         }},
    };
    for (const Case& c : cases) {
        ActionRig rig;
        // Every start value differs from the end value of its case, otherwise the check after
        // frame 17 could not tell an unfinished action from a finished one.
        rig.node->setPosition(0.1f, 0.7f);
        rig.node->setScale(0.1f, 2.9f);
        rig.node->setRotation3D(Vec3(3.3f, 1.1f, 0.7f));
        rig.node->setOpacity(201);
        rig.node->setColor({250, 3, 99});
        rig.run(c.make());
        rig.frames(17);
        EXPECT_FALSE(c.atEnd(*rig.node)) << c.name;
        rig.frames(1);
        // The 18th frame completes 0.3 s. The predicates compare with == on purpose: an end value
        // computed from start plus difference could miss by a rounding error.
        EXPECT_TRUE(c.atEnd(*rig.node)) << c.name;
    }
}

TEST(ActionTween, JumpHopsAreParabolasOfTheGivenHeight) {
    ActionRig rig;
    rig.node->setPosition(10, 20);
    auto* jump = JumpBy::create(1.0f, Vec2(80, 0), 40, 2);
    // The action is driven by hand, without the manager. It has to be started first, because the
    // start position it works from is taken from the node; update() then takes progress from 0 to
    // 1, not seconds.
    jump->startWithTarget(rig.node.get());
    struct Sample {
        float t, x, y;
    };
    // With two hops, each fills half of the progress. At t = 0.125 the first hop is a quarter
    // through, so y = 20 + 4 * 40 * 0.25 * 0.75 = 50, while x = 10 + 80 * 0.125 = 20. At t = 0.5
    // the node touches the ground between the hops.
    for (Sample s : {Sample{0.125f, 20, 50},
                     {0.25f, 30, 60},
                     {0.5f, 50, 20},
                     {0.625f, 60, 50},
                     {0.75f, 70, 60},
                     {0.875f, 80, 50},
                     {1.0f, 90, 20}}) {
        jump->update(s.t);
        EXPECT_FLOAT_EQ(rig.node->getPositionX(), s.x) << "t " << s.t;
        EXPECT_FLOAT_EQ(rig.node->getPositionY(), s.y) << "t " << s.t;
    }
}

TEST(ActionTween, OverlappingMovesAddUp) {
    // The puzzle piece's entrance hop: a jump in place together with a sway left and back.
    ActionRig rig;
    rig.node->setPosition(100, 200);
    rig.run(Spawn::create(
        JumpTo::create(0.3f, Vec2(100, 200), 60, 1),
        Sequence::create(MoveBy::create(0.15f, Vec2(-15, 0)), MoveBy::create(0.15f, Vec2(15, 0)))));
    // Frame 9 is 0.15 s: the jump is at its top (200 + 60) and the first sway is complete (100 -
    // 15). Both actions write the position in the same step, so each must add its own change;
    // setting start plus offset outright would erase the other's part.
    rig.frames(9);
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 85);
    EXPECT_FLOAT_EQ(rig.node->getPositionY(), 260);
    rig.frames(9);
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(rig.node->getPositionY(), 200);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionTween, CounterFlipTurnsAboutTheYAxisAndBack) {
    ActionRig rig;
    // Each RotateTo turns from the angle the node has when that member starts. The call between
    // them flips the node from 90 to -90, so the second turn continues in the same direction
    // instead of going back the way it came.
    rig.run(Sequence::create(RotateTo::create(0.08f, Vec3(0, 90, 0)),
                             CallFunc::create([&] { rig.node->setRotation3D(Vec3(0, -90, 0)); }),
                             RotateTo::create(0.08f, Vec3(0, 0, 0))));
    rig.frames(4);
    EXPECT_FLOAT_EQ(rig.node->getRotation3D().y, 90 * (4.0f / 60) / 0.08f);
    rig.frames(1);  // the first turn ends at 0.08 s; the second gets the rest of the frame from -90
    // Frame 5 ends at 0.0833 s, leaving 0.0033 s for the second turn: -90 + 90 * 0.0417 = -86.25.
    EXPECT_FLOAT_EQ(rig.node->getRotation3D().y, -90 + 90 * (5.0f / 60 - 0.08f) / 0.08f);
    // Both turns take 0.16 s, or 9.6 frames, so the tenth frame finishes them.
    rig.frames(5);
    EXPECT_EQ(rig.node->getRotation3D(), Vec3(0, 0, 0));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionTween, TwoDimensionalRotationsLeaveTheOtherAxesAlone) {
    ActionRig rig;
    rig.node->setRotation3D(Vec3(10, 20, 30));
    // The single-angle forms act on z only: 30 + 90 = 120 after the first, then 45 outright after
    // the second. Writing a whole rotation vector with zeros would lose the 10 and 20.
    rig.run(Sequence::create(RotateBy::create(0.1f, 90), RotateTo::create(0.1f, 45)));
    rig.frames(6);
    EXPECT_EQ(rig.node->getRotation3D(), Vec3(10, 20, 120));
    rig.frames(6);
    EXPECT_EQ(rig.node->getRotation3D(), Vec3(10, 20, 45));
}

TEST(ActionTween, ScaleByMultipliesAndFadesRoundToTheNearestStep) {
    ActionRig rig;
    rig.node->setScale(2, 1);
    rig.node->setOpacity(0);
    rig.node->setColor(Color3B::WHITE);
    auto* scale = ScaleBy::create(1, 1.5f, 3);
    auto* fade = FadeIn::create(1);
    auto* tint = TintTo::create(1, Color3B{0, 128, 255});
    for (ActionInterval* a : {static_cast<ActionInterval*>(scale), static_cast<ActionInterval*>(fade),
                              static_cast<ActionInterval*>(tint)}) {
        // Starting takes the node's current scale, opacity and colour as the starting point, so
        // these must be set beforehand. The three actions change different properties and can
        // share the node.
        a->startWithTarget(rig.node.get());
        a->update(0.5f);
    }
    // ScaleBy multiplies the start scale, so (2, 1) by (1.5, 3) ends at (3, 3), and halfway is
    // (2.5, 2).
    EXPECT_FLOAT_EQ(rig.node->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(rig.node->getScaleY(), 2);
    EXPECT_EQ(rig.node->getOpacity(), 128);  // 127.5
    // From white, red is at 127.5 and green at 191.5 halfway; both round up, as the opacity does.
    // Cutting off the fraction would give 127 and 191.
    EXPECT_EQ(rig.node->getColor(), (Color3B{128, 192, 255}));
    for (ActionInterval* a : {static_cast<ActionInterval*>(scale), static_cast<ActionInterval*>(fade)})
        a->update(1);
    EXPECT_EQ(rig.node->getScaleX(), 3);
    EXPECT_EQ(rig.node->getScaleY(), 3);
    EXPECT_EQ(rig.node->getOpacity(), 255);
    auto* out = FadeOut::create(1);
    out->startWithTarget(rig.node.get());
    out->update(1);
    EXPECT_EQ(rig.node->getOpacity(), 0);
}

TEST(ActionTween, EaseCurvesReshapeTheProgress) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float t, expected;
    };
    const auto easeOut = [](float rate) {
        return [rate](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, rate); };
    };
    const auto cubic = [](ActionInterval* a) -> ActionInterval* { return EaseCubicActionOut::create(a); };
    // EaseOut raises the progress to the power 1 / rate: 0.25 at rate 2 gives 0.5, rate 1 changes
    // nothing, and a rate below 1 slows the start (0.5 at rate 0.5 gives 0.25). The cubic curve is
    // 1 - (1 - t)^3, so 0.25 gives 1 - 0.421875 = 0.578125.
    const Case cases[] = {
        {"out 2", easeOut(2), 0.25f, 0.5f},
        {"out 2", easeOut(2), 0.5f, std::sqrt(0.5f)},
        {"out 3", easeOut(3), 0.125f, 0.5f},
        {"out 1", easeOut(1), 0.3f, 0.3f},
        {"out 0.5", easeOut(0.5f), 0.5f, 0.25f},
        {"cubic", cubic, 0.25f, 0.578125f},
        {"cubic", cubic, 0.5f, 0.875f},
        {"cubic", cubic, 0.0f, 0.0f},
        {"cubic", cubic, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ActionRig rig;
        ActionInterval* eased = c.wrap(MoveBy::create(1, Vec2(100, 0)));
        // Only the wrapper is started and updated; it has to pass both on to the move inside. The
        // node starts at x = 0, so x is 100 times the reshaped progress.
        eased->startWithTarget(rig.node.get());
        eased->update(c.t);
        EXPECT_NEAR(rig.node->getPositionX(), 100 * c.expected, 1e-4) << c.name << " at " << c.t;
    }
    // Stepped to the end, an eased move lands exactly.
    ActionRig rig;
    rig.node->setPosition(0.1f, 0);
    rig.run(EaseCubicActionOut::create(MoveTo::create(0.5f, Vec2(0.7f, 0.9f))));
    rig.frames(30);
    EXPECT_EQ(rig.node->getPosition(), Vec2(0.7f, 0.9f));
}

TEST(ActionTween, InstantsActOnTheirFirstStep) {
    ActionRig rig;
    RefPtr<Node> parent = Node::create();
    // The parent gives RemoveSelf something to detach from later. The rig's own reference keeps
    // the node alive once it has been removed.
    parent->addChild(rig.node.get());
    rig.run(Sequence::create({Hide::create(), Place::create(Vec2(7, 8)), ToggleVisibility::create()}));
    // Adding an action must not run it: until the first step the node is still visible and at the
    // origin.
    EXPECT_TRUE(rig.node->isVisible());
    EXPECT_EQ(rig.node->getPosition(), Vec2(0, 0));
    rig.frames(1);
    EXPECT_TRUE(rig.node->isVisible());  // hidden, then toggled back
    EXPECT_EQ(rig.node->getPosition(), Vec2(7, 8));

    rig.run(Sequence::create(Hide::create(), Show::create(), RemoveSelf::create(false)));
    rig.frames(1);
    EXPECT_TRUE(rig.node->isVisible());
    EXPECT_EQ(rig.node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(ActionTween, CloneRunsLikeTheOriginalFromTheStart) {
    ActionRig rig;
    RefPtr<Node> other = Node::create();
    int calls = 0;
    auto* original = rig.run(
        Sequence::create({Spawn::create(JumpBy::create(0.2f, Vec2(20, 0), 10, 2), ScaleTo::create(0.1f, 2)),
                          Repeat::create(RotateBy::create(0.05f, 30), 2),
                          EaseOut::create(FadeTo::create(0.1f, 0), 2), CallFunc::create([&] { ++calls; })}));
    // The whole sequence lasts 0.2 + 0.1 + 0.1 s, or 24 frames, so it is cloned in the middle of
    // its spawn. The clone must start from zero and not from the original's elapsed time; it ends
    // on frame 34 of the 40 stepped in all.
    rig.frames(10);
    auto* copy = rig.run(original->clone(), other.get());
    EXPECT_NE(copy, original);
    rig.frames(30);
    EXPECT_EQ(other->getPosition(), rig.node->getPosition());
    EXPECT_EQ(other->getScale(), 2);
    EXPECT_EQ(other->getRotation(), 60);
    EXPECT_EQ(other->getOpacity(), 0);
    // The clone carries the same callback, which refers to the same counter, so each of the two
    // sequences adds one.
    EXPECT_EQ(calls, 2);
}

TEST(ActionTween, CreateFailsForBadInput) {
    Harness harness;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A valid member, so that every failure in the list comes down to its one bad argument.
    auto move = [] { return MoveBy::create(1, Vec2(1, 1)); };
    // A null in the variadic form counts as a bad member, not as the end of the list, so it must
    // not yield a one-move sequence. An endless action is refused inside any other action, because
    // a container waiting for its end could not finish.
    const std::pair<const char*, Action*> failures[] = {
        {"negative duration", MoveBy::create(-1, Vec2())},
        {"NaN duration", DelayTime::create(nan)},
        {"NaN scale", ScaleTo::create(1, nan)},
        {"negative jumps", JumpBy::create(1, Vec2(), 10, -1)},
        {"empty sequence", Sequence::create(std::vector<FiniteTimeAction*>{})},
        {"null in sequence", Sequence::create({move(), nullptr})},
        {"null in variadic sequence", Sequence::create(move(), nullptr)},
        {"forever in sequence", Sequence::create(move(), RepeatForever::create(move()))},
        {"null in spawn", Spawn::create({nullptr})},
        {"forever in spawn", Spawn::create(move(), RepeatForever::create(move()))},
        {"null repeat", Repeat::create(nullptr, 2)},
        {"null forever", RepeatForever::create(nullptr)},
        {"forever forever", RepeatForever::create(RepeatForever::create(move()))},
        {"null ease", EaseOut::create(nullptr, 2)},
        {"zero rate", EaseOut::create(move(), 0)},
        {"negative rate", EaseOut::create(move(), -2)},
        {"eased forever", EaseCubicActionOut::create(RepeatForever::create(move()))},
        {"null animation", Animate::create(nullptr)},
    };
    for (const auto& [name, action] : failures) EXPECT_EQ(action, nullptr) << name;
    EXPECT_EQ(Animation::create({}, 0.1f), nullptr);
    EXPECT_EQ(Animation::create({nullptr}, 0.1f), nullptr);

    // An empty function is a valid call that does nothing (owners pass optional callbacks straight in).
    ActionRig rig;
    // Zero duration is valid, unlike a negative one: the move applies its whole offset in the step
    // that reaches it, right after the empty call.
    rig.run(Sequence::create(CallFunc::create(nullptr), MoveBy::create(0, Vec2(1, 0))));
    rig.frames(1);
    EXPECT_EQ(rig.node->getPosition(), Vec2(1, 0));
}
