// The failure screen's wait, animation and buttons.
#include "puzzle/EffectFail.h"

#include "audio/AudioManager.h"
#include "display/Mask.h"
#include "puzzle/EffectClear.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/FlashNode.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

// Builds the failure screen hidden and starts it either at once or after a counted wait. While a
// wait is pending, startEffect() only marks the screen as started; update() then counts the steps
// and calls it again at zero, when the veil, flash and sound begin. The flash's "finish" event
// brings up both buttons and the gauge, using the button places and gauge helpers of EffectClear.
// A wait therefore has to be set before startEffect() is called.
EffectFail::EffectFail(const Data& data, Events events)
    : mIsTutorial(data.isTutorial),
      mEvents(std::move(events)),
      mBoardNode(eng::Node::create()),
      mScreenNode(eng::Node::create()) {
    mBoardNode->setVisible(false);
    mMask = Mask::create(255, 255, 255, 50);
    mMask->setPosition(375, 667);
    mMask->setVisible(false);
    mBoardNode->addChild(mMask);
    mFailFlash = FlashNode::create(kFailFlash, 750, 1334);
    mFailFlash->stopFlash();
    mBoardNode->addChild(mFailFlash);

    mTryAgainBtn = TouchSprite::create(EffectClear::kTryAgainButton);
    mTryAgainBtn->setPosition(500, EffectClear::kButtonsY);
    mTryAgainBtn->setVisible(false);
    mTryAgainBtn->setClickEvent([this] {
        if (mEvents.tryAgain) mEvents.tryAgain();
    });
    mBoardNode->addChild(mTryAgainBtn);
    mBackBtn = TouchSprite::create(EffectClear::kBackButton);
    mBackBtn->setPosition(250, EffectClear::kButtonsY);
    mBackBtn->setVisible(false);
    mBackBtn->setClickEvent([this] { onBack(); });
    mBoardNode->addChild(mBackBtn);

    mStamina = EffectClear::createGauge(mScreenNode.get());
}

EffectFail::~EffectFail() {
    mBoardNode->removeFromParent();
    mScreenNode->removeFromParent();
}

void EffectFail::startEffect() {
    mIsStarted = true;
    // mIsStarted is already set at this point, and update() needs it to count. During the wait
    // isStarted() is true while isPlaying() is still false.
    if (mWaitTime > 0) return;  // update() starts it when the wait is over
    mIsPlaying = true;
    AudioManager::getInstance()->stopAll();
    mBoardNode->setVisible(true);
    mMask->setVisible(true);
    mFailFlash->playFlash();
    mFailFlash->addEvent("advertise", [this] {
        if (mIsAdvertised) return;
        mIsAdvertised = true;
        if (mEvents.advertise) mEvents.advertise();
    });
    mFailFlash->addEvent("finish", [this] {
        mFailFlash->stopFlash();
        mBackBtn->setVisible(true);
        mTryAgainBtn->setVisible(true);
        EffectClear::showGauge(mStamina, mBoardNode.get());
    });
    AudioManager::getInstance()->playSe(AudioManager::SE_GAME_FAIL);
}

void EffectFail::update() {
    if (!mIsStarted || mWaitTime <= 0) return;
    // With a wait of 3, the third call reaches 0 and startEffect() gets past its own check. Later
    // calls return above because the wait stays at 0, so the animation is not started twice.
    if (--mWaitTime == 0) startEffect();
}

// On the tutorial stage the owner's back event is not sent; the player gets an alert instead and
// the failure screen stays.
void EffectFail::onBack() {
    if (!mIsTutorial) {
        if (mEvents.back) mEvents.back();
        return;
    }
    // The first-run stage cannot be left for the map. The alert lays itself out in screen coordinates, so
    // it goes to the screen node: in the board layer it would sit off centre on wide screens.
    AlertDialog* alert =
        AlertDialog::create(MsgManager::getInstance()->getMsg("tutorial_area_no_back"), "", nullptr, true);
    mScreenNode->addChild(alert);
    alert->show();
}
