// The controller's flows around a play: recording a clear, the heart a replay costs (with the video
// that refills the hearts when none is left), play again and the interstitial chance.
#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "data/StaminaManager.h"
#include "display/SceneUtil.h"
#include "puzzle/GameController.h"
#include "puzzle/Hint.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageClearRecord.h"
#include "random/RandomUtil.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"

// Carries a play past its outcome. A clear is written through StageClearRecord, and a replay
// passes through useStamina(), which spends a heart and runs the action at once, or parks the
// action in mStaminaAction until a rewarded video has refilled the hearts. playGameAgain() builds
// the next scene's parameters from mData and moves the state to END, which turns away a second
// replay. The area record compares nothing here: it is handed the user data read when the play
// started plus the move count, and the messages it returns are appended to mMsgList.
void GameController::makeStageClearDataOnArea() {
    StageClearRecord::AreaPlay play;
    play.area_id = mData.area_id;
    play.stage_no = mData.stage_no;
    play.perfect_count = mData.stage.perfect_count;
    play.areaUser = mData.areaUser;
    play.areaStageUser = mData.areaStageUser;
    play.isTutorial = mData.isTutorial;
    for (std::string& message : StageClearRecord::recordOnArea(play, getCount()))
        mMsgList.push_back(std::move(message));
}

void GameController::makeStageClearDataOnTalk() {
    StageClearRecord::recordOnTalk(mData.chara_id, mData.talk_id);
}

// The dialogs form a chain: confirming starts the video, its reward fills the hearts and opens the
// thanks, and closing the thanks runs the parked action. They are built on first need and then
// kept for later calls.
void GameController::makeStaminaDialogs() {
    auto* msg = MsgManager::getInstance();
    mStaminaDialog = ConfirmDialog::create(
        msg->getMsg("not_enough_stamina"), "",
        [this] {
            AdvertiseManager::getInstance()->showRewardedVideoStamina(
                [this] {
                    StaminaManager::getInstance()->recoveryForce(StaminaManager::kMaxHeart);
                    mStaminaThankDialog->show();
                },
                [this] { mStaminaDialog->setVisible(false); }, [this] { mVideoErrorDialog->show(); });
        },
        [this] { mStaminaDialog->hide(); }, false);
    mStaminaThankDialog =
        AlertDialog::create(msg->getMsg("recovery_stamina_video_thank"), [this](AlertDialog* dialog) {
            dialog->hide();
            // The video refilled the hearts: the waiting action runs without spending one.
            if (mStaminaAction) mStaminaAction();
        });
    mVideoErrorDialog =
        AlertDialog::create(msg->getMsg("video_error"), [](AlertDialog* dialog) { dialog->hide(); });
    // These two wait for the video's outcome. The stamina dialog needs no such line, as
    // useStamina() shows it right after this returns.
    mStaminaThankDialog->setVisible(false);
    mVideoErrorDialog->setVisible(false);
    for (Dialog* dialog : {static_cast<Dialog*>(mStaminaDialog), static_cast<Dialog*>(mStaminaThankDialog),
                           static_cast<Dialog*>(mVideoErrorDialog)}) {
        mLayer->addChild(dialog, kDialogZOrder);
    }
}

void GameController::useStamina(std::function<void()> action) {
    auto* stamina = StaminaManager::getInstance();
    if (stamina->getInfo().heartCount >= 1) {
        stamina->use();
        action();
        return;
    }
    // Parked before the dialog opens, because the thanks dialog runs it from a later callback.
    // Another call without a heart replaces it.
    mStaminaAction = std::move(action);
    if (!mStaminaDialog) makeStaminaDialogs();
    mStaminaDialog->show();
}

void GameController::playGameAgain(bool showAd) {
    if (mState == END) return;
    auto action = [this, showAd] {
        // Tested again because the action may run long after the first test, once the video and
        // the thanks are through.
        if (mState == END) return;
        SceneGameMain::Param param;
        param.playType = mData.playType;
        param.area_id = mData.area_id;
        param.stage_no = mData.stage_no;
        param.areaNameKey = mData.areaNameKey;
        param.stage = mData.stage;
        // Asked of the hint, not of mData, whose flag dates from the start of the play: a hint
        // unlocked during this play stays unlocked in the next.
        param.isHintOpened = mHint->isOpened();
        param.isTutorial = mData.isTutorial;
        param.chara_id = mData.chara_id;
        param.talk_id = mData.talk_id;
        if (mData.playType == 0) {
            // Read again, so a clear just recorded counts for the next play.
            param.areaUser = AreaUserData::selectAreaUser(mData.area_id);
            param.areaStageUser = AreaUserData::selectAreaStageUser(mData.area_id, mData.stage_no);
        }
        // The interstitial chance is decided now: the callback runs after this controller may be gone.
        const bool isTutorial = mData.isTutorial;
        const bool isPerfect = isGamePerfect();
        SceneUtil::replaceScene(SceneGameMain::createScene(param), [showAd, isTutorial, isPerfect] {
            AudioManager::getInstance()->stopAll();
            if (showAd) interstitialChance(isTutorial, isPerfect);
        });
        changeState(END);
    };
    // A tutorial replay costs no heart, so it never meets the stamina dialog.
    if (mData.isTutorial) {
        action();
    } else {
        useStamina(action);
    }
}

void GameController::interstitialChance(bool isTutorial, bool isPerfect) {
    if (isTutorial || isPerfect) return;
    // A draw of 10 leaves 0 and shows the ad; a draw of 13 leaves 3 and does not.
    if (RandomUtil::mt() % 5 == 0) AdvertiseManager::getInstance()->showInterstitial();
}
