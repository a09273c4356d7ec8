// Frame animation: which frame a sprite shows on which step, loops, restoring the original frame, and
// the endless idle animation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "action_rig.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {
// Four 4 x 4 sprite frames (`pictures`) of one 8 x 8 texture; picture 0 is the sprite's own picture before
// any animation.
struct AnimateRig : ActionRig {
    std::shared_ptr<Texture> texture =
        std::make_shared<Texture>("sheet.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    std::vector<SpriteFrame*> pictures;
    RefPtr<Sprite> sprite;

    AnimateRig() {
        for (Rect r : {Rect(0, 0, 4, 4), Rect(4, 0, 4, 4), Rect(0, 4, 4, 4), Rect(4, 4, 4, 4)})
            pictures.push_back(SpriteFrame::create(texture, r));
        sprite = Sprite::createWithSpriteFrame(pictures[0]);
    }
    // The index in `pictures` of the frame shown.
    int shown() const {
        for (size_t i = 0; i < pictures.size(); ++i)
            if (sprite->getSpriteFrame() == pictures[i]) return int(i);
        return -1;
    }
};
}  // namespace

TEST(Animate, SwapsFramesOnTheFrameBoundaries) {
    AnimateRig rig;
    // Frames 1, 2, 3 for 0.1 s each, twice: 36 steps.
    Animation* animation = Animation::create({rig.pictures[1], rig.pictures[2], rig.pictures[3]}, 0.1f, 2);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);
    rig.run(Animate::create(animation), rig.sprite.get());
    EXPECT_EQ(rig.shown(), 0);  // nothing changes before the first step
    for (int step = 1; step <= 40; ++step) {
        rig.frames(1);
        int expected = step < 36 ? 1 + (step / 6) % 3 : 3;
        ASSERT_EQ(rig.shown(), expected) << "step " << step;
    }
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(Animate, RestoresTheOriginalFrameWhenAskedOnly) {
    for (bool restore : {false, true}) {
        AnimateRig rig;
        Animation* animation = Animation::create({rig.pictures[1], rig.pictures[2]}, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        rig.run(Animate::create(animation), rig.sprite.get());
        EXPECT_EQ(rig.framesUntilIdle(), 12);
        EXPECT_EQ(rig.shown(), restore ? 0 : 2) << restore;

        // Stopped half way.
        rig.run(Animate::create(animation), rig.sprite.get());
        rig.frames(7);
        EXPECT_EQ(rig.shown(), 2);
        rig.manager.removeAllActionsFromTarget(rig.sprite.get());
        EXPECT_EQ(rig.shown(), restore ? 0 : 2) << restore;
    }
}

TEST(Animate, IdleAnimationAlternatesForever) {
    // Two frames, 0.6 s each, repeated without end: a change every 36 steps.
    AnimateRig rig;
    rig.run(
        RepeatForever::create(Animate::create(Animation::create({rig.pictures[1], rig.pictures[2]}, 0.6f))),
        rig.sprite.get());
    std::vector<int> changes;
    int last = rig.shown();
    for (int step = 1; step <= 200; ++step) {
        rig.frames(1);
        if (rig.shown() != last) changes.push_back(step);
        last = rig.shown();
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 36, 72, 108, 144, 180}));
}

TEST(Animate, OnAPlainNodeItOnlyTakesItsTime) {
    AnimateRig rig;
    rig.run(Animate::create(Animation::create({rig.pictures[1]}, 0.25f, 2)));
    EXPECT_EQ(rig.framesUntilIdle(), 30);
}
