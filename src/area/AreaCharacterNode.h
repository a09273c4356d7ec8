// One character standing on the area map. The player's own character stands on the chosen stage and
// jumps from square to square; a resident of the area stands at its home, now and then takes a short
// walk around it (when it may wander) or asks for a small map animation, and carries the exclamation
// mark while it has something new to say. Everything counts in the map's fixed steps; the node is
// driven by its owner's update() and never schedules itself.
#pragma once

#include <functional>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

namespace area {

struct AreaParam;

class AreaCharacterNode : public eng::Node {
public:
    enum eSTATE {
        IDLE = 0,
        JUMPING = 1,
        WALKING = 2,
        ANIME_REQUESTED = 3,
        ANIME_PLAYING = 4,
    };
    static constexpr int kJumpActionTag = 101;
    static constexpr float kScale = 1.1f;
    static constexpr const char* kMarkFile = "image/common/util/exclamation_mark.png";
    // A wait lasts kWaitMin to kWaitMin + kWaitRange - 1 steps (5 to 10 seconds).
    static constexpr int kWaitMin = 300;
    static constexpr int kWaitRange = 300;
    // Walks end at most this far from home; each offset is drawn below it.
    static constexpr float kWalkRadius = 300.0f;
    static constexpr float kWalkSpeed = 1.3f;  // points per step
    // The two idle pictures take turns, this many steps each.
    static constexpr int kIdleFrameSteps = 60;
    // Animation draws skipped after a map animation.
    static constexpr int kAnimeCooldown = 5;

    // Null when init fails.
    static AreaCharacterNode* create(AreaParam* param, int charaId, bool canWalk);
    using eng::Node::init;
    bool init(AreaParam* param, int charaId, bool canWalk);

    // One fixed step.
    void update();
    void makeWait();
    // The animation draw: true (and the state "animation requested") one time in six, unless draws are
    // still being skipped after an animation.
    bool lotteryAction();
    // Draws a target near the current position and walks there when the way is free: on the map, off
    // the stage squares, away from other characters, and never under the buttons or the heart gauge
    // over the map, neither at the target nor on the way.
    void prepareWalk();
    void walk(const eng::Vec2& target);
    // A resident whose picture or mark lies under the interface over the map (as the map lies now)
    // stands instead at the nearest free point within its walking radius of home (as a walk target is
    // free) where it is wholly on the screen or wholly off it; it stays where it is when it is clear
    // already or no such point exists.
    void standClearOfUi();
    // The player's hop onto a stage (field-layer target), 1.36 s; touches are kept away meanwhile and
    // the callback runs at its end.
    void jump(const eng::Vec2& target, std::function<void()> callback);

    // Whether the screen point lies on the idle picture now shown.
    bool containsPoint(const eng::Vec2& screenPoint) const;
    // The screen rectangle the character takes: the idle picture now shown and the mark (shown or not,
    // since a new talk may bring it up at any time).
    eng::Rect getScreenBounds() const;
    void setAttention(bool attention);

    // The map animation states, driven by the animation controller.
    void toAnimeAction();
    void cancelAnimeAction();
    void endAnimeAction();

    int getState() const { return mState; }
    int getCharaId() const { return mCharaId; }
    bool canWalk() const { return mCanWalk; }
    bool isMoveStop() const { return mMoveStop; }
    void setMoveStop(bool stop) { mMoveStop = stop; }
    int getFrameCount() const { return mFrameCount; }
    int getWaitCount() const { return mWaitCount; }
    void setWaitCount(int steps) { mWaitCount = steps; }
    int getAnimeCooldown() const { return mAnimeCooldown; }
    const eng::Vec2& getHomePosition() const { return mHomePosition; }
    void setHomePosition(const eng::Vec2& position) { mHomePosition = position; }
    const eng::Vec2& getTargetPosition() const { return mTargetPosition; }
    eng::Node* getBodyNode() const { return mBodyNode; }
    eng::Node* getAnimeNode() const { return mAnimeNode; }
    eng::Sprite* getPicture1() const { return mPicture1; }
    eng::Sprite* getPicture2() const { return mPicture2; }
    eng::Sprite* getMark() const { return mMark; }

    AreaCharacterNode() = default;

private:
    bool isWalkTargetFree(const eng::Vec2& target) const;
    // On the map, off the squares and other characters, and clear of the interface, standing there.
    bool isStandPointFree(const eng::Vec2& target) const;
    bool isWayClearOfUi(const eng::Vec2& target) const;
    // The screen bounds the character would have standing at a field position.
    eng::Rect boundsAt(const eng::Vec2& position) const;
    void setMirrored(bool mirrored);
    void stepWalk();

    AreaParam* mParam = nullptr;
    int mState = IDLE;
    int mCharaId = 0;
    bool mCanWalk = false;
    bool mMoveStop = false;
    eng::Node* mBodyNode = nullptr;
    eng::Node* mAnimeNode = nullptr;
    eng::Sprite* mPicture1 = nullptr;
    eng::Sprite* mPicture2 = nullptr;
    eng::Sprite* mMark = nullptr;
    int mFrameCount = 0;
    int mWaitCount = 0;
    int mAnimeCooldown = 0;
    eng::Vec2 mHomePosition;
    eng::Vec2 mTargetPosition;
};

}  // namespace area
