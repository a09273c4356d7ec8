// One padlock on the area map with its star counter ("3/10") and, when it can be opened, an
// exclamation mark. Only the next lock takes clicks; opening shrinks it for one second, then reports.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class TouchSprite;

namespace eng {
class Sprite;
class Label;
}  // namespace eng

namespace area {

class LockNode : public eng::Node {
public:
    enum eSTATE { IDLE = 0, OPENING = 1 };
    using LockEvent = std::function<void(int lockNo)>;

    static constexpr const char* kLockFile = "image/area/lock/lock.png";
    static constexpr const char* kLockDisableFile = "image/area/lock/lock_disable.png";
    static constexpr const char* kMarkFile = "image/common/util/exclamation_mark.png";
    // Fixed steps of the shrinking; the opened event runs on the step after.
    static constexpr int kOpenSteps = 60;

    static LockNode* create(int lockNo, bool isTarget, int requiredStar, int currentStar,
                            LockEvent clickEvent, LockEvent openedEvent);
    using eng::Node::init;
    bool init(int lockNo, bool isTarget, int requiredStar, int currentStar, LockEvent clickEvent,
              LockEvent openedEvent);

    // One fixed step of the opening effect.
    void update();
    void changeToTarget();
    void showCanOpen();
    void startOpenEffect() { mState = OPENING; }

    int getState() const { return mState; }
    int getLockNo() const { return mLockNo; }
    bool isTarget() const { return mIsTarget; }
    int getOpenCount() const { return mOpenCount; }
    TouchSprite* getTouchSprite() const { return mTouchSprite; }
    eng::Sprite* getMark() const { return mMark; }
    eng::Label* getStarLabel() const { return mStarLabel; }

    LockNode() = default;

private:
    int mState = IDLE;
    int mLockNo = 0;
    bool mIsTarget = false;
    int mRequiredStar = 0;
    int mCurrentStar = 0;
    LockEvent mClickEvent;
    LockEvent mOpenedEvent;
    int mOpenCount = 0;
    TouchSprite* mTouchSprite = nullptr;
    eng::Sprite* mMark = nullptr;
    eng::Label* mStarLabel = nullptr;
};

}  // namespace area
