// The clear screen's animation, buttons and message queue.
#include "puzzle/EffectClear.h"

#include "audio/AudioManager.h"
#include "display/Mask.h"
#include "ui/AlertDialog.h"
#include "ui/FlashNode.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace {
// Builds the clear screen hidden on two nodes, one for the board layer and one for the screen
// layer, and reveals it in stages. The veil and the success flash exist after the constructor,
// while the rest comes from buildRest() and must be there before startEffect(). From then on the
// flash sets the pace: its "advertise" event reports to the owner, and its "finish" event shows
// the buttons and the first message. Closing a message opens the next one until the list is used
// up.
FlashNode* hiddenFlash(const char* path) {
    FlashNode* flash = FlashNode::create(path, 750, 1334);
    flash->stopFlash();
    flash->setVisible(false);
    return flash;
}
}  // namespace

EffectClear::EffectClear(Events events, const eng::BuildLater& later)
    : mEvents(std::move(events)), mBoardNode(eng::Node::create()), mScreenNode(eng::Node::create()) {
    mBoardNode->setVisible(false);
    mMask = Mask::create(255, 255, 255, 50);
    mMask->setPosition(375, 667);
    mMask->setVisible(false);
    mBoardNode->addChild(mMask);
    mSuccessFlash = hiddenFlash(kSuccessFlash);
    mBoardNode->addChild(mSuccessFlash);
    // The part captures `this`, so it has to run while this object is alive.
    eng::buildPart(later, [this] { buildRest(); });
}

void EffectClear::buildRest() {
    mPerfectFlash = hiddenFlash(kPerfectFlash);
    mBoardNode->addChild(mPerfectFlash);

    mTryAgainBtn = TouchSprite::create(kTryAgainButton);
    mTryAgainBtn->setPosition(500, kButtonsY);
    mTryAgainBtn->setVisible(false);
    mTryAgainBtn->setClickEvent([this] {
        // Each of the owner's callbacks is optional, so it is tested before the call.
        if (mEvents.tryAgain) mEvents.tryAgain();
    });
    mBoardNode->addChild(mTryAgainBtn);
    mBackBtn = TouchSprite::create(kBackButton);
    mBackBtn->setPosition(375, kButtonsY);
    mBackBtn->setVisible(false);
    mBackBtn->setClickEvent([this] {
        if (mEvents.back) mEvents.back();
    });
    mBoardNode->addChild(mBackBtn);

    mStamina = createGauge(mScreenNode.get());
    mMsgDialog = AlertDialog::create(
        "",
        [this](AlertDialog* dialog) {
            // The next message follows once this one has gone.
            dialog->hide([this] { showDialog(); });
        },
        false);
    mMsgDialog->setVisible(false);
    mScreenNode->addChild(mMsgDialog);
}

EffectClear::~EffectClear() {
    mBoardNode->removeFromParent();
    mScreenNode->removeFromParent();
}

void EffectClear::startEffect(bool isPerfect, const std::vector<std::string>& messages) {
    mIsStarted = true;
    AudioManager::getInstance()->stopAll();
    mMsgList = messages;
    mBoardNode->setVisible(true);
    mMask->setVisible(true);
    FlashNode* flash = isPerfect ? mPerfectFlash : mSuccessFlash;
    // After a perfect clear only the way back is offered, centred; otherwise both buttons side by side.
    if (!isPerfect) mBackBtn->setPositionX(250);
    flash->setVisible(true);
    flash->playFlash();
    flash->addEvent("advertise", [this] {
        // Keeps the report to one per effect even if the flash sends the event again.
        if (mIsAdvertised) return;
        mIsAdvertised = true;
        if (mEvents.advertise) mEvents.advertise();
    });
    flash->addEvent("finish", [this, isPerfect] {
        mBackBtn->setVisible(true);
        if (!isPerfect) {
            mTryAgainBtn->setVisible(true);
            showGauge(mStamina, mBoardNode.get());
        }
        showDialog();
    });
    AudioManager::getInstance()->playSe(AudioManager::SE_GAME_CLEAR);
}

Stamina* EffectClear::createGauge(eng::Node* screenNode) {
    Stamina* gauge = Stamina::create(false, true);
    gauge->setVisible(false);
    screenNode->addChild(gauge);
    return gauge;
}

void EffectClear::showGauge(Stamina* gauge, const eng::Node* boardNode) {
    // The gauge hangs in the screen layer and the buttons in the board layer, so the place goes
    // through world space into the coordinates of the gauge's parent. The gauge must already have
    // a parent.
    const eng::Vec2 place = boardNode->convertToWorldSpace(eng::Vec2(375, kGaugeY));
    gauge->setPosition(gauge->getParent()->convertToNodeSpace(place));
    gauge->setVisible(true);
}

void EffectClear::showDialog() {
    // With two messages the finish event shows the first, its closing the second, and the next
    // closing ends here. An empty list shows no dialog.
    if (mMsgIndex >= mMsgList.size()) return;
    mMsgDialog->changeMsg(mMsgList[mMsgIndex]);
    mMsgDialog->show();
    ++mMsgIndex;
}
