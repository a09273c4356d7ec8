// The characters on the area map: placement, stepping, taps and what follows a talk.
#include "area/CharacterCoordinator.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "area/AreaActionController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaLocation.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/UiClearance.h"
#include "data/CharaUserData.h"
#include "display/Util.h"
#include "engine/scene/Director.h"
#include "ui/TouchDataManager.h"

namespace area {

// Places the player's character and the residents on the field layer, updates them and turns taps
// into talks. Residents are first added at their homes; centreOnStage() then scrolls the map,
// moves them clear of the interface and sets mIsPlaced, after which addResident() does that for
// each newcomer itself. A tap passes from _touchBegan() to _touchEnded() and on to the action
// controller. Once a talk starts the residents stand still until an end callback chooses the next
// talk and releases them, or the map gives way to a puzzle.
CharacterCoordinator::CharacterCoordinator(AreaParam* param) : AreaModule(param, false) {
    mMyCharacter = AreaCharacterNode::create(param, param->mainCharaId, false);
    mParam->fieldLayer->addChild(mMyCharacter, kMyCharacterZOrder);
    AreaActionController::Events events;
    events.onNormalTalkEnd = [this](bool wasNew, int charaId, int talkId) {
        onNormalTalkEnd(wasNew, charaId, talkId);
    };
    events.onPuzzleTalkEnd = [this](bool accepted, int charaId, int talkId, int stageId) {
        onPuzzleTalkEnd(accepted, charaId, talkId, stageId);
    };
    mActionController = std::make_unique<AreaActionController>(param, std::move(events));
}

CharacterCoordinator::~CharacterCoordinator() {
    // A touch followed when the scene goes must not keep the process-wide lock.
    if (mIsTouching) TouchDataManager::getInstance()->setTouching(false);
}

void CharacterCoordinator::initialize() {
    initializeInParts({});
}

void CharacterCoordinator::initializeInParts(const eng::BuildLater& later) {
    for (const auto& entry : mParam->areaCharaUserMap) {
        // Copied out of the entry, so the part does not depend on the loop variable if it runs
        // later.
        const int charaId = entry.first;
        eng::buildPart(later, [this, charaId] { addResident(charaId); });
    }
    // Queued last, because the residents must exist before centreOnStage() can move them clear of
    // the interface.
    eng::buildPart(later, [this] {
        const int stageNo = mParam->focusStageNo;
        // Stage numbers start at 1, so a list of 30 accepts 1 to 30; with any other number no
        // centring takes place.
        if (stageNo >= 1 && stageNo <= int(mParam->stageList.size())) centreOnStage(stageNo);
    });
}

void CharacterCoordinator::centreOnStage(int stageNo) {
    AreaMediator* mediator = mParam->mediator;
    // For a square centred at (400, 900) the character stands at (400, 1008).
    const eng::Vec2 stand = mediator->getStagePosition(stageNo) + eng::Vec2(0, AreaStageNode::kStandOffsetY);
    mMyCharacter->setPosition(stand);
    mediator->scrollToCenter(stand);

    UiClearance::Focus focus;
    focus.covered = mediator->getUiCoveredRects();
    // Both bounds are screen positions, so they are taken after the scroll above; measured earlier
    // they would describe the old view.
    focus.focus = {mMyCharacter->getScreenBounds(), mediator->getStageBounds(stageNo)};
    const eng::Director* director = eng::Director::getInstance();
    focus.screen = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    eng::Node* field = mParam->fieldLayer;
    const eng::Vec2 centred = field->getPosition();
    // A move of the map from where the centring left it (which may already be at an edge).
    const auto apply = [&](const eng::Vec2& wanted) {
        // Turns a wanted shift of the field into the map point to centre. With the display centre
        // at (320, 568), the field at (-200, -100), scale 2 and a shift of (0, 40), the point is
        // (520, 628) / 2 = (260, 314).
        mediator->scrollToCenter((Util::getDisplayCenterPos() - (centred + wanted)) / field->getScale());
        // Reports the move really made, which an edge of the map can cut short.
        return field->getPosition() - centred;
    };
    // The search may have left the map at a trial position, so a failure centres it afresh.
    if (!UiClearance::findMapMove(focus, apply)) mediator->scrollToCenter(stand);

    for (const auto& entry : mCharacterMap) {
        // Starts from home each time, so that repeated centring does not add one sidestep to
        // another. It follows the last scroll because the interface then covers a different part
        // of the map.
        entry.second->setPosition(entry.second->getHomePosition());
        entry.second->standClearOfUi();
    }
    mIsPlaced = true;
}

// Can be called again once areaCharaUserMap has grown: addResident() passes over those already
// standing. It removes nobody.
void CharacterCoordinator::checkCharacterData() {
    for (const auto& entry : mParam->areaCharaUserMap) addResident(entry.first);
}

void CharacterCoordinator::addResident(int charaId) {
    if (mCharacterMap.count(charaId)) return;
    const std::string where =
        "character " + std::to_string(charaId) + ", met in area " + std::to_string(mParam->area.area_id);
    // Both rows are checked before a node is made, so a throw leaves the field layer and
    // mCharacterMap unchanged.
    if (!mParam->areaCharaDataMap.count(charaId)) throw std::out_of_range(where + ", has no area_chara row");
    auto record = mParam->charaMap.find(charaId);
    if (record == mParam->charaMap.end()) throw std::out_of_range(where + ", has no chara row");
    const eng::Vec2 home = AreaLocation::getAreaCharaPos(mParam->area.area_id, charaId);
    AreaCharacterNode* node = AreaCharacterNode::create(mParam, charaId, record->second.chara_flag);
    node->setPosition(home);
    node->setHomePosition(home);
    // A resident added while a talk is running stands still like the others.
    node->setMoveStop(mIsMoveStop);
    mParam->fieldLayer->addChild(node, kResidentZOrder);
    // Must come before chooseTalk(), whose at() throws for a character not yet entered.
    mCharacterMap[charaId] = node;
    if (mIsPlaced) node->standClearOfUi();
    chooseTalk(charaId);
}

void CharacterCoordinator::chooseTalk(int charaId) {
    // If talk 12 of character 4 is reserved, character 4 passes 12 and everyone else passes -1,
    // meaning no preference.
    const int preferred =
        mParam->isTalkReserved && charaId == mParam->reservedTalkCharaId ? mParam->reservedTalkId : -1;
    AreaCharacterNode* node = mCharacterMap.at(charaId);
    node->setAttention(mActionController->chooseTalk(charaId, preferred));
}

void CharacterCoordinator::update() {
    mActionController->update();
    mMyCharacter->update();
    // The player's character plays no map animations; a drawn request is dropped.
    mMyCharacter->cancelAnimeAction();
    for (const auto& entry : mCharacterMap) {
        AreaCharacterNode* node = entry.second;
        node->update();
        // Looked at after the node's own update, so a request raised there is handed over in the
        // same pass.
        if (node->getState() == AreaCharacterNode::ANIME_REQUESTED) mActionController->startAreaAction(node);
    }
}

void CharacterCoordinator::jumpMyCharacter(const eng::Vec2& target, std::function<void()> callback) {
    mMyCharacter->jump(target, std::move(callback));
}

// Applies to the residents only; the player's character keeps moving.
void CharacterCoordinator::setMoveStop(bool stop) {
    mIsMoveStop = stop;
    for (const auto& entry : mCharacterMap) entry.second->setMoveStop(stop);
}

bool CharacterCoordinator::isCanCharaTouch(const eng::Touch* touch) const {
    if (TouchDataManager::getInstance()->isLocked()) return false;
    // Matters when the touch ends, since at its start the distance is still zero. A finger that
    // strayed by kTapSlop or more was dragging the map.
    if (touch->getLocation().distance(touch->getStartLocation()) >= kTapSlop) return false;
    // Locks and stage squares win over a character standing in front of them.
    if (mParam->mediator->isLockPosition(touch->getLocation())) return false;
    return !mParam->mediator->isStagePosition(touch->getLocation());
}

AreaCharacterNode* CharacterCoordinator::getTouchCharaNode(const eng::Vec2& screenPoint,
                                                           bool includeMine) const {
    if (includeMine && mMyCharacter->containsPoint(screenPoint)) return mMyCharacter;
    // Where residents overlap, the first in the order of mCharacterMap wins, whichever is drawn on
    // top.
    for (const auto& entry : mCharacterMap)
        if (entry.second->containsPoint(screenPoint)) return entry.second;
    return nullptr;
}

bool CharacterCoordinator::isCharacterPosition(const eng::Vec2& screenPoint) const {
    return getTouchCharaNode(screenPoint, false) != nullptr;
}

bool CharacterCoordinator::isCharacterPosition(const eng::Vec2& screenPoint, int charaId) const {
    const AreaCharacterNode* found = getTouchCharaNode(screenPoint, false);
    // Only the first hit is compared, so a point on charaId alone gives false, as does a point on
    // nobody.
    return found && found->getCharaId() != charaId;
}

void CharacterCoordinator::_touchBegan(eng::Touch* touch) {
    if (mActionController->getState() == AreaActionController::TALKING) return;
    if (!isCanCharaTouch(touch) || !getTouchCharaNode(touch->getLocation(), false)) return;
    mIsTouching = true;
    TouchDataManager::getInstance()->setTouching(true);
}

void CharacterCoordinator::_touchEnded(eng::Touch* touch) {
    if (!mIsTouching) return;
    mIsTouching = false;
    // Let go before isCanCharaTouch(), which refuses while the touch lock is held, and before the
    // early returns, so that none of them keeps it.
    TouchDataManager::getInstance()->setTouching(false);
    if (!isCanCharaTouch(touch)) return;
    AreaCharacterNode* node = getTouchCharaNode(touch->getLocation(), false);
    // The resident under the finger at the end counts, and the others stop only if a talk really
    // starts.
    if (node && mActionController->startTalkAction(node->getCharaId())) setMoveStop(true);
}

void CharacterCoordinator::onNormalTalkEnd(bool wasNew, int charaId, int talkId) {
    if (wasNew) {
        // Written and read back before chooseTalk() below, so the shared map already shows this
        // talk as seen. The map is replaced whole, hence the ids of everyone met.
        CharaUserData::updateCharaUserTalkUserIsShown(charaId, talkId);
        std::vector<int> metIds;
        for (const auto& entry : mParam->areaCharaUserMap) metIds.push_back(entry.first);
        mParam->charaTalkUserMap = CharaUserData::selectCharaTalkUserMap(metIds);
    }
    chooseTalk(charaId);
    setMoveStop(false);
}

void CharacterCoordinator::onPuzzleTalkEnd(bool accepted, int charaId, int talkId, int stageId) {
    if (accepted) {
        mParam->mediator->replaceToGameOnTalk(stageId, charaId, talkId);
        // The residents are not released here, as the game takes over from the map.
        return;
    }
    chooseTalk(charaId);
    setMoveStop(false);
}

}  // namespace area
