// The area map's hub: module order, forwarding and scene changes.
#include "area/AreaMediator.h"

#include <string>

#include "area/AreaField.h"
#include "area/AreaParam.h"
#include "area/AreaTutorial.h"
#include "area/AreaUi.h"
#include "area/CharacterCoordinator.h"
#include "area/LockCoordinator.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "audio/AudioManager.h"
#include "collection/SceneCollection.h"
#include "data/HeldConnection.h"
#include "data/UserDefaultManager.h"
#include "display/SceneUtil.h"
#include "gacha/SceneGacha.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"

namespace area {

// Owns the area modules and stands between them, so that a module reaches another only through a
// forwarding call here. initialize() first constructs all modules, then lists them, then
// initialises them in list order, and each of these steps may be postponed by the caller. Updates
// and touches walk that same list, while the remaining queries and commands go straight to one
// module. The scene changes at the end collect what the next scene needs from the shared AreaParam
// and the database and pass it to SceneUtil.
AreaMediator::AreaMediator() = default;

// Modules go in reverse order of construction, each completely, while the scene's nodes still exist.
AreaMediator::~AreaMediator() {
    // The list holds plain pointers into the unique_ptrs below, so it is emptied before the first
    // module goes.
    mModules.clear();
    mTutorial.reset();
    mUi.reset();
    mLock.reset();
    mCharacter.reset();
    mStage.reset();
    mField.reset();
}

void AreaMediator::initialize(AreaParam* param, const BuildLater& later) {
    // This helper is used only while initialize() runs, so it may hold `later` by reference. The
    // parts themselves can run after the return and therefore capture by value.
    auto part = [&later](std::function<void()> run) { eng::buildPart(later, std::move(run)); };
    mParam = param;
    part([this, param] { mField = std::make_unique<AreaField>(param); });
    part([this, param] { mStage = std::make_unique<StageCoordinator>(param); });
    part([this, param] { mCharacter = std::make_unique<CharacterCoordinator>(param); });
    part([this, param] { mLock = std::make_unique<LockCoordinator>(param); });
    part([this, param] { mUi = std::make_unique<AreaUi>(param); });
    part([this, param] {
        mTutorial = std::make_unique<AreaTutorial>(param);
        // Filled only once all six modules exist. The order differs from that of construction: the
        // interface comes first and the field last. Until this part has run the list is empty, so
        // updates and touches do nothing.
        mModules = {mUi.get(), mLock.get(), mCharacter.get(), mStage.get(), mTutorial.get(), mField.get()};
    });
    // A module that spreads its own initialisation adds its parts from its step; they run next.
    for (size_t i = 0; i < kModuleCount; ++i)
        part([this, i, later] { mModules[i]->initializeInParts(later); });
}

void AreaMediator::update() {
    for (AreaModule* module : mModules) module->update();
}

void AreaMediator::touchesBegan(const TouchList& touches) {
    // The handlers return nothing, so no module can keep a touch from those after it. A module
    // that must yield to another has to ask through the position queries below.
    for (AreaModule* module : mModules) module->touchesBegan(touches);
}

void AreaMediator::touchesMoved(const TouchList& touches) {
    for (AreaModule* module : mModules) module->touchesMoved(touches);
}

void AreaMediator::touchesEnded(const TouchList& touches) {
    for (AreaModule* module : mModules) module->touchesEnded(touches);
}

void AreaMediator::startTutorialFirstEnter() {
    // Like the other forwarding calls, this uses its module pointer unchecked, so it may be called
    // only after the part that constructs the module has run.
    mTutorial->showFirstEnter();
}
void AreaMediator::startTalkOpenFirstEnter(int charaId) {
    mUi->showDialogFirstOnTalkOpen(charaId);
}
void AreaMediator::scrollToCenter(const eng::Vec2& fieldPoint) {
    mField->scrollToCenter(fieldPoint);
}

void AreaMediator::actionJumpMyCharacter(const eng::Vec2& target, std::function<void()> callback) {
    mCharacter->jumpMyCharacter(target, std::move(callback));
}

eng::Vec2 AreaMediator::getStagePosition(int stageNo) const {
    return mStage->getStagePosition(stageNo);
}
eng::Rect AreaMediator::getStageBounds(int stageNo) const {
    return mStage->getStageBounds(stageNo);
}
void AreaMediator::setCharacterMoveStop(bool stop) {
    mCharacter->setMoveStop(stop);
}
// Takes a point of the field layer, whereas the lock, stage and character tests that follow take
// screen points; mixing them up goes wrong as soon as the map is scrolled or scaled.
bool AreaMediator::isEnablePosition(const eng::Vec2& fieldPoint) const {
    return mField->isEnablePosition(fieldPoint);
}
bool AreaMediator::isLockPosition(const eng::Vec2& screenPoint) const {
    return mLock->isLockPosition(screenPoint);
}
bool AreaMediator::isStagePosition(const eng::Vec2& screenPoint) const {
    return mStage->isStagePosition(screenPoint);
}

bool AreaMediator::isCharacterPosition(const eng::Vec2& screenPoint) const {
    return mCharacter->isCharacterPosition(screenPoint);
}

bool AreaMediator::isCharacterPosition(const eng::Vec2& screenPoint, int charaId) const {
    return mCharacter->isCharacterPosition(screenPoint, charaId);
}

std::vector<eng::Rect> AreaMediator::getUiCoveredRects() const {
    return mUi->getCoveredRects();
}

bool AreaMediator::isUiCovering(const eng::Rect& screenRect) const {
    return mUi->isCovering(screenRect);
}

void AreaMediator::checkStageData() {
    mStage->checkStageData();
}
void AreaMediator::checkCharacterData() {
    mCharacter->checkCharacterData();
}
void AreaMediator::showUi() {
    mUi->showUi();
}
void AreaMediator::hideUi() {
    mUi->hideUi();
}
void AreaMediator::refleshUi() {
    mUi->refleshUi();
}

void AreaMediator::replaceToTitle() {
    SceneUtil::replaceToTitle();
}

void AreaMediator::replaceToCollection() {
    SceneUtil::replaceScene(SceneCollection::createScene());
}

void AreaMediator::replaceToGacha() {
    SceneGacha::Data data;
    data.areaId = mParam->area.area_id;
    SceneUtil::replaceScene(SceneGacha::createScene(data));
}

void AreaMediator::replaceToArea(int areaId) {
    // createScene() takes no area, so the choice travels through the stored setting and is written
    // before the new scene is made.
    UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, areaId);
    SceneUtil::replaceScene(SceneArea::createScene());
}

void AreaMediator::replaceToGameOnStage(int stageNo) {
    // Relies on stageList being contiguous from 1: stage 7 is read from index 6. A number past the
    // end makes at() throw, and so does 0, because -1 becomes a huge size_t.
    const AreaStage& areaStage = mParam->stageList.at(size_t(stageNo - 1));
    HeldConnection held;  // the stage's rows here and the play's below share one connection
    SceneGameMain::Param game;
    game.playType = 0;
    game.area_id = areaStage.area_id;
    game.stage_no = areaStage.stage_no;
    game.areaNameKey = mParam->area.area_text;
    game.stage = StageData::selectStage(areaStage.stage_id);
    game.areaUser = AreaUserData::selectAreaUser(areaStage.area_id);
    game.areaStageUser = AreaUserData::selectAreaStageUser(areaStage.area_id, areaStage.stage_no);
    game.isHintOpened = false;
    game.isTutorial = false;
    // Copied into plain integers so that the callback holds no reference into mParam->stageList,
    // whenever it is run.
    const int areaId = areaStage.area_id, focusNo = stageNo;
    SceneUtil::replaceScene(SceneGameMain::createScene(game), [areaId, focusNo] {
        // The focus is stored separately for each area: playing stage 7 of area 2 stores 7 under
        // the key "2" and leaves the other areas' focus alone.
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::AREA_FOCUS_STAGE_NO,
                                                  std::to_string(areaId), focusNo);
        AudioManager::getInstance()->stopBgm();
    });
}

void AreaMediator::replaceToGameOnTalk(int stageId, int charaId, int talkId) {
    // A play started from a talk is identified by character and talk id. The area, stage number
    // and user rows keep their defaults, and the stored focus stage is not touched.
    SceneGameMain::Param game;
    game.playType = 1;
    game.stage = StageData::selectStage(stageId);
    game.isHintOpened = false;
    game.isTutorial = false;
    game.chara_id = charaId;
    game.talk_id = talkId;
    SceneUtil::replaceScene(SceneGameMain::createScene(game), [] { AudioManager::getInstance()->stopBgm(); });
}

}  // namespace area
