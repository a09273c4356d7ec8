// The heart gauge's layout, refresh and recovery video flow.
#include "ui/Stamina.h"

#include <cstdio>

#include "bridge/AdvertiseManager.h"
#include "display/MaskManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/TouchSprite.h"

namespace {
// Draws the gauge from what StaminaManager reports: init builds the sprites, label and dialogs,
// and setInfo shows or hides the hearts, button and countdown. Outside a demo, update repeats
// setInfo on each frame, so the gauge keeps no heart count of its own. The button leads to the
// confirm dialog, its first callback to showRecoveryVideo, and the outcome to the thanks or error
// dialog. The picture parts hang under mContent, which may be shifted, while the dialogs hang
// under the gauge itself.
const eng::Vec2 kCenteredShift(-175, -1250);
// kCenteredShift is the negative of this, so a centred gauge has its base at (0, 0); change both
// together.
const eng::Vec2 kBasePosition(175, 1250);
constexpr float kFirstHeartX = 30;
constexpr float kHeartStepX = 50;
constexpr float kHeartY = 1265;
const eng::Vec2 kButtonPosition(295, 1250);
const eng::Vec2 kCountdownPosition(204, 1228);
constexpr float kCountdownFontSize = 29;
constexpr int kDialogZOrder = 10;
}  // namespace

// The flags are set before init, which reads them. Until autorelease the gauge belongs to this
// function, so it is deleted here when init fails or throws.
Stamina* Stamina::create(bool isDemo, bool isCentered) {
    auto* gauge = new Stamina();
    gauge->isDemo = isDemo;
    gauge->isCentered = isCentered;
    bool ok = false;
    try {
        ok = gauge->init();
    } catch (...) {
        delete gauge;
        throw;
    }
    if (!ok) {
        delete gauge;
        return nullptr;
    }
    gauge->autorelease();
    return gauge;
}

bool Stamina::init() {
    if (!eng::Node::init()) return false;
    MsgManager* msg = MsgManager::getInstance();

    mContent = eng::Node::create();
    mContent->setPosition(isCentered ? kCenteredShift : eng::Vec2(0, 0));
    mContent->setCascadeOpacityEnabled(true);
    addChild(mContent);

    mBase = eng::Sprite::create(kBaseFile);
    mBase->setPosition(kBasePosition);
    mContent->addChild(mBase);

    for (int i = 0; i < StaminaManager::kMaxHeart; ++i) {
        eng::Sprite* heart = eng::Sprite::create(kHeartFile);
        heart->setPosition(kFirstHeartX + kHeartStepX * float(i), kHeartY);
        heart->setVisible(false);
        mContent->addChild(heart);
        mHearts.push_back(heart);
    }

    mRecoveryButton = TouchSprite::create(kButtonFile, kButtonFile);
    mRecoveryButton->setPosition(kButtonPosition);
    mRecoveryButton->setCascadeOpacityEnabled(true);
    mRecoveryButton->setEnable(!isDemo);
    // mConfirmDialog is still null here; the handler reads the field at the click, after init has
    // filled it.
    mRecoveryButton->setClickEvent([this] { showDialog(mConfirmDialog); });
    mContent->addChild(mRecoveryButton);

    mConfirmDialog = ConfirmDialog::create(
        msg->getMsg("recovery_stamina_video_confirm"), "",
        [this] {
            mConfirmDialog->hide();
            showRecoveryVideo();
        },
        [this] { mConfirmDialog->hide(); }, false);
    mThanksDialog =
        AlertDialog::create(msg->getMsg("recovery_stamina_video_thank"), [](AlertDialog* d) { d->hide(); });
    mErrorDialog = AlertDialog::create(msg->getMsg("video_error"), [](AlertDialog* d) { d->hide(); });
    for (eng::Node* dialog : {static_cast<eng::Node*>(mConfirmDialog), static_cast<eng::Node*>(mThanksDialog),
                              static_cast<eng::Node*>(mErrorDialog)}) {
        dialog->setVisible(false);
        addChild(dialog, kDialogZOrder);
    }

    mCountdownLabel = eng::Label::createWithTTF("", "fonts/uzura.ttf", kCountdownFontSize);
    mCountdownLabel->setPosition(kCountdownPosition);
    mCountdownLabel->setVisible(false);
    mContent->addChild(mCountdownLabel);

    scheduleUpdate();
    // Comes after the parts are built because setInfo uses the hearts, button and label; a demo
    // gauge keeps this state, as its update does nothing.
    setInfo(StaminaManager::getInstance()->getInfo());
    return true;
}

void Stamina::update(float) {
    if (!isDemo) setInfo(StaminaManager::getInstance()->getInfo());
}

void Stamina::setInfo(const StaminaManager::StaminaInfo& info) {
    for (int i = 0; i < int(mHearts.size()); ++i) mHearts[size_t(i)]->setVisible(i < info.heartCount);
    const bool full = info.heartCount >= StaminaManager::kMaxHeart;
    mRecoveryButton->setVisible(!full);
    mCountdownLabel->setVisible(!full);
    if (full) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", info.recoveryMinutes, info.recoverySeconds);
    // 4 minutes 5 seconds reads "4:05". The text is replaced only when it differs, since update
    // comes here every frame.
    if (mCountdownLabel->getString() != text) mCountdownLabel->setString(text);
}

// The position is worked out at each showing, so it holds after the gauge has moved: an unscaled
// gauge with its origin at (100, 200) on screen puts the dialog at (-100, -200).
void Stamina::showDialog(Dialog* dialog) {
    // Dialogs lay themselves out in screen coordinates: cancel out where the gauge sits.
    dialog->setPosition(convertToNodeSpace(eng::Vec2(0, 0)));
    dialog->show();
}

void Stamina::showRecoveryVideo() {
    MaskManager::getInstance()->showSkeltonMask();
    // The outcome arrives later from the host; the gauge must outlive it even if its screen goes.
    eng::RefPtr<Stamina> self(this);
    // The mask raised above stays up through the reward callback and is lowered by the second or
    // third.
    AdvertiseManager::getInstance()->showRewardedVideoStamina(
        [self] {
            StaminaManager::getInstance()->recoveryForce(StaminaManager::kMaxHeart);
            self->showDialog(self->mThanksDialog);
        },
        [] { MaskManager::getInstance()->hideSkeltonMask(); },
        [self] {
            self->showDialog(self->mErrorDialog);
            MaskManager::getInstance()->hideSkeltonMask();
        });
}
