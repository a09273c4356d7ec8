// The stage squares, the play dialog and the stamina dialogs of the area map.
#include "area/StageCoordinator.h"

#include <string>

#include "area/AreaLocation.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "bridge/AdvertiseManager.h"
#include "data/StaminaManager.h"
#include "display/NodeUtil.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/TouchSprite.h"

namespace area {

// Both layers in the shared parameters must exist by now, as the squares go into the field layer
// and the dialogs into the interface layer. The focused stage becomes the selected one, so a first
// tap on it asks at once, without a jump.
StageCoordinator::StageCoordinator(AreaParam* param) : AreaModule(param, false) {
    buildSquares();
    buildDialogs();
    mSelectedStageNo = mParam->focusStageNo;
}

void StageCoordinator::buildSquares() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(AreaStageNode::kSheetFile);
    const size_t playableCount = mParam->stageUserList.size();
    for (const AreaStage& stage : mParam->stageList) {
        const int n = stage.stage_no;
        // Progress rows are matched by place, not by their own stage_no: stage n uses row n - 1,
        // so the list must be in stage order without gaps. With three rows, stages 1 to 3 are
        // playable and stage 4 gets -1 for its stars.
        const bool playable = n >= 1 && size_t(n - 1) < playableCount;
        const eng::Vec2 position = AreaLocation::getAreaStagePos(mParam->area.area_id, n);
        const int stars = playable ? mParam->stageUserList[size_t(n - 1)].star_count : -1;
        // The number is captured by value, so each square keeps reporting its own stage after the
        // loop has moved on.
        AreaStageNode* node = AreaStageNode::create(stars, [this, n] { onClickStage(n); });
        node->setPosition(position);
        mParam->fieldLayer->addChild(node, kStageZOrder);

        eng::Label* label = eng::Label::createWithTTF(std::to_string(n), "fonts/uzura.ttf", 30);
        label->setTextColor(eng::Color4B(255, 255, 255, 255));
        label->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        label->setPosition(position.x, position.y - 10);
        // The label is created even for a stage that cannot be played yet, so checkStageData()
        // only has to make it visible.
        label->setVisible(playable);
        mParam->fieldLayer->addChild(label, kStageZOrder);

        // Nodes and labels are appended in the order of the stage list but looked up later as
        // stageNo - 1. The list therefore has to run 1, 2, 3 and so on.
        mStageNodes.push_back(node);
        mStageLabels.push_back(label);
    }
}

// All four dialogs are made once, hidden, and reused for every stage. Their callbacks read
// mSelectedStageNo when pressed, so they act on the latest selection.
void StageCoordinator::buildDialogs() {
    MsgManager* msg = MsgManager::getInstance();
    auto addHidden = [this](eng::Node* dialog) {
        dialog->setVisible(false);
        mParam->uiLayer->addChild(dialog, kDialogZOrder);
    };
    // The text stays empty here, because showStagePlayDialog() fills in the stage number before
    // each showing.
    mPlayDialog = ConfirmDialog::create(
        "", "", [this] { play(); }, [this] { mPlayDialog->hide(); }, false);
    addHidden(mPlayDialog);
    mStaminaDialog = ConfirmDialog::create(
        msg->getMsg("not_enough_stamina"), "", [this] { watchVideo(); },
        [this] {
            // play() leaves the play dialog open when it shows this one, so declining has to hide
            // both.
            mStaminaDialog->hide();
            mPlayDialog->hide();
        },
        false);
    addHidden(mStaminaDialog);
    mThanksDialog = AlertDialog::create(
        msg->getMsg("recovery_stamina_video_thank"),
        [this](AlertDialog*) {
            // The refilled hearts pay for the stage; the scene is replaced, so nothing is closed first.
            StaminaManager::getInstance()->use();
            mParam->mediator->replaceToGameOnStage(mSelectedStageNo);
        },
        false);
    addHidden(mThanksDialog);
    mVideoErrorDialog = AlertDialog::create(
        msg->getMsg("video_error"), [this](AlertDialog*) { mVideoErrorDialog->hide(); }, false);
    addHidden(mVideoErrorDialog);
}

eng::Vec2 StageCoordinator::getStagePosition(int stageNo) const {
    // at() throws std::out_of_range for a stage without a square. Stage 0 is caught too, as -1
    // turns into a huge index.
    return mStageNodes.at(size_t(stageNo - 1))->getPosition();
}

eng::Rect StageCoordinator::getStageBounds(int stageNo) const {
    return NodeUtil::worldBounds(mStageNodes.at(size_t(stageNo - 1))->getTouchSprite()->getSprite());
}

bool StageCoordinator::isStagePosition(const eng::Vec2& screenPoint) const {
    for (const AreaStageNode* node : mStageNodes)
        if (node->containsPoint(screenPoint)) return true;
    return false;
}

void StageCoordinator::checkStageData() {
    const size_t playableCount = mParam->stageUserList.size();
    for (const AreaStageUser& row : mParam->stageUserList) {
        const size_t index = size_t(row.stage_no - 1);
        // A row numbered 0 gives a huge wrapped index, but it is skipped here before the index is
        // used. Rows beyond the squares are skipped as well.
        if (row.stage_no < 1 || index >= playableCount || index >= mStageNodes.size()) continue;
        mStageNodes[index]->toEnable();
        mStageLabels[index]->setVisible(true);
    }
}

void StageCoordinator::onClickStage(int stageNo) {
    if (stageNo == mSelectedStageNo) {
        showStagePlayDialog();
        return;
    }
    // The selection changes before the jump starts, so the dialog opened at its end names the new
    // stage, and play() starts that one.
    mSelectedStageNo = stageNo;
    const eng::Vec2 target = getStagePosition(stageNo) + eng::Vec2(0, AreaStageNode::kStandOffsetY);
    mParam->mediator->actionJumpMyCharacter(target, [this] { showStagePlayDialog(); });
}

void StageCoordinator::showStagePlayDialog() {
    mPlayDialog->changeMsg(MsgManager::getInstance()->getMsg("area_play_stage", mSelectedStageNo));
    mPlayDialog->show();
}

// The heart is spent before the scene change is asked for. With none left nothing is spent, and
// the stamina dialog opens while the play dialog stays.
void StageCoordinator::play() {
    StaminaManager* stamina = StaminaManager::getInstance();
    if (stamina->getInfo().heartCount > 0) {
        stamina->use();
        mParam->mediator->replaceToGameOnStage(mSelectedStageNo);
        return;
    }
    mStaminaDialog->show();
}

void StageCoordinator::watchVideo() {
    // The first callback refills the hearts to kMaxHeart but starts nothing. The stage's heart is
    // taken, and the game opened, only by the button of the thanks dialog.
    AdvertiseManager::getInstance()->showRewardedVideoStamina(
        [this] {
            StaminaManager::getInstance()->recoveryForce(StaminaManager::kMaxHeart);
            mThanksDialog->show();
        },
        [this] { mStaminaDialog->setVisible(false); }, [this] { mVideoErrorDialog->show(); });
}

}  // namespace area
