// The padlock node.
#include "area/LockNode.h"

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/TouchSprite.h"

namespace area {

LockNode* LockNode::create(int lockNo, bool isTarget, int requiredStar, int currentStar, LockEvent clickEvent,
                           LockEvent openedEvent) {
    return eng::createAutoreleased<LockNode>(lockNo, isTarget, requiredStar, currentStar,
                                             std::move(clickEvent), std::move(openedEvent));
}

bool LockNode::init(int lockNo, bool isTarget, int requiredStar, int currentStar, LockEvent clickEvent,
                    LockEvent openedEvent) {
    if (!eng::Node::init()) return false;
    mLockNo = lockNo;
    mIsTarget = isTarget;
    mRequiredStar = requiredStar;
    mCurrentStar = currentStar;
    mClickEvent = std::move(clickEvent);
    mOpenedEvent = std::move(openedEvent);

    // Swallowing: a touch that begins on a padlock, enabled or not, neither drags the map nor reaches a
    // character.
    mTouchSprite =
        eng::createAutoreleased<TouchSprite>(std::string(kLockFile), std::string(kLockDisableFile), true);
    if (!mTouchSprite) return false;
    // Padlocks of later locks start disabled and are enabled by changeToTarget().
    mTouchSprite->setEnable(mIsTarget);
    mTouchSprite->setClickEvent([this] {
        if (mClickEvent) mClickEvent(mLockNo);
    });
    addChild(mTouchSprite);

    mMark = eng::Sprite::create(kMarkFile);
    mMark->setPosition(60, 50);
    mMark->setScale(1.5f);
    mMark->setVisible(false);
    addChild(mMark);

    // The text is built once here, and no method of this class changes it afterwards.
    mStarLabel = eng::Label::createWithTTF(std::to_string(mCurrentStar) + "/" + std::to_string(mRequiredStar),
                                           "fonts/uzura.ttf", 36);
    mStarLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
    mStarLabel->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    mStarLabel->setPosition(0, -75);
    addChild(mStarLabel);
    return true;
}

// Does nothing until startOpenEffect() has set OPENING. Steps 1 to 60 then shrink the node, and
// step 61 reports the end instead of scaling.
void LockNode::update() {
    if (mState != OPENING) return;
    ++mOpenCount;
    if (mOpenCount > kOpenSteps) {
        // The state is reset before the event runs, so further update() calls cannot report the
        // same opening again.
        mState = IDLE;
        if (mOpenedEvent) mOpenedEvent(mLockNo);
        return;
    }
    // The scale falls evenly from just under 1 to 0.3: step 30 gives 0.3 + 30 * 0.7 / 60 = 0.65,
    // and step 60 gives 0.3. The padlock never shrinks to nothing, so the coordinator hides it
    // when the event arrives.
    setScale(float(0.3 + double(kOpenSteps - mOpenCount) * 0.7 / double(kOpenSteps)));
}

void LockNode::changeToTarget() {
    mIsTarget = true;
    mTouchSprite->setEnable(true);
}

void LockNode::showCanOpen() {
    // Only shows the mark. The star count is compared by the caller, and again by the coordinator
    // when the padlock is clicked.
    mMark->setVisible(true);
}

}  // namespace area
