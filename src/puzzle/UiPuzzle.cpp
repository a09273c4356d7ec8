// The step and perfect counters and their display rules.
#include "puzzle/UiPuzzle.h"

#include <algorithm>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/NumNode.h"

namespace {
// Builds the two counter plates under one node and redraws them from the number of counted moves.
// addSlipCount, clearGame and showPerfectCount each change one piece of state and then call
// updateCount, which works out both displays afresh from mStage, count, mIsClear and
// mIsPerfectShown. mShownRest remembers the last step number asked for, so the badge flips only
// when that number changes, while the perfect plates are switched without animation.
constexpr float kFlipHalfSeconds = 0.08f;
// How far in front of the step badge the eye is, in design units: close enough that its turning edge
// visibly grows while the other shrinks, so the flip reads as a turn rather than a squash.
constexpr float kFlipEyeDistance = 450;
const eng::Vec2 kPerfectPosition(160, 1207);
const eng::Vec2 kPerfectNumberPosition(170, 1232);
}  // namespace

UiPuzzle::UiPuzzle(const Data& data)
    : mNode(eng::Node::create()),
      mStage(data.stage),
      mIsPerfectShown(data.isCleared),
      mShownRest(data.stage.step_count) {
    eng::Sprite* stepBase = eng::Sprite::create(kStepBase);
    stepBase->setPosition(340, 1207);
    mNode->addChild(stepBase);

    mStepNode = eng::Node::create();
    mStepNode->setPosition(362, 1210);
    mStepNode->setPerspective(kFlipEyeDistance);
    mNode->addChild(mStepNode);
    mStepNode->addChild(eng::Sprite::create(kStepBadge));
    // Clamped like rest in updateCount, so the badge starts at 0 rather than below it.
    mStepNum = NumNode::create(kStepDigits, std::max(0, mStage.step_count), -6);
    mStepNum->setPosition(0, 23);
    mStepNum->setScale(0.75f);
    mStepNode->addChild(mStepNum);

    mPerfectBase = eng::Sprite::create(kPerfectBase);
    mPerfectBase->setPosition(kPerfectPosition);
    mNode->addChild(mPerfectBase);
    mPerfectLostBase = eng::Sprite::create(kPerfectLostBase);
    mPerfectLostBase->setPosition(kPerfectPosition);
    mPerfectLostBase->setVisible(false);
    mNode->addChild(mPerfectLostBase);
    mPerfectNum = NumNode::create(kPerfectDigits, std::max(0, mStage.perfect_count), 0);
    mPerfectNum->setPosition(kPerfectNumberPosition);
    // Stays hidden until updateCount finds the counter uncovered and still in reach.
    mPerfectNum->setVisible(false);
    mNode->addChild(mPerfectNum);

    // For a stage cleared before there is no label at all: mUnknownLabel stays null, which
    // showPerfectCount allows for.
    if (!mIsPerfectShown) {
        mUnknownLabel = eng::Label::createWithTTF("?", "fonts/uzura.ttf", 38);
        mUnknownLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        mUnknownLabel->setTextColor(eng::Color4B(242, 147, 89, 255));
        mUnknownLabel->setPosition(kPerfectNumberPosition);
        mNode->addChild(mUnknownLabel);
    }
    // Sets up the perfect plates. With a step_count of 0 or more, rest equals mShownRest here, so
    // the badge does not flip on opening.
    updateCount();
}

UiPuzzle::~UiPuzzle() {
    // The flip's callback captures this, so it must not fire on a step node that something else
    // keeps alive after this object is gone.
    mStepNode->stopAllActions();
    mNode->removeFromParent();
}

void UiPuzzle::addSlipCount() {
    ++count;
    updateCount();
}

void UiPuzzle::clearGame() {
    // Set before the redraw: with a perfect_count of 10, the tenth move alone switches to the lost
    // plate, and this flag brings the counter back showing 0.
    mIsClear = true;
    updateCount();
}

void UiPuzzle::showPerfectCount() {
    if (mIsPerfectShown) return;
    mIsPerfectShown = true;
    mPerfectNum->setVisible(true);
    if (mUnknownLabel) mUnknownLabel->setVisible(false);
    // Moves made while the counter was covered did not touch its plates, so they catch up here,
    // and the number may be hidden again at once.
    updateCount();
}

void UiPuzzle::updateCount() {
    const int rest = std::max(0, mStage.step_count - count);
    if (rest != mShownRest) {
        mShownRest = rest;
        // The badge turns edge-on, takes the new number while invisible, and turns back.
        mStepNode->stopActionByTag(kFlipActionTag);
        auto* flip = eng::Sequence::create(eng::RotateTo::create(kFlipHalfSeconds, eng::Vec3(0, 90, 0)),
                                           eng::CallFunc::create([this, rest] {
                                               // 90 and -90 degrees are both edge-on, so the jump
                                               // is not seen, and the second half goes on turning
                                               // the same way instead of swinging back.
                                               mStepNode->setRotation3D(eng::Vec3(0, -90, 0));
                                               mStepNum->updateNum(rest);
                                           }),
                                           eng::RotateTo::create(kFlipHalfSeconds, eng::Vec3(0, 0, 0)));
        flip->setTag(kFlipActionTag);
        mStepNode->runAction(flip);
    }
    if (!mIsPerfectShown) return;
    const int perfectRest = mStage.perfect_count - count;
    // With a perfect_count of 10, nine moves leave 1 and it stays on, ten leave 0 and need
    // mIsClear, and eleven leave -1, which is lost either way.
    const bool on = perfectRest > 0 || (perfectRest == 0 && mIsClear);
    mPerfectBase->setVisible(on);
    mPerfectLostBase->setVisible(!on);
    mPerfectNum->setVisible(on);
    if (on) mPerfectNum->updateNum(perfectRest);
}
