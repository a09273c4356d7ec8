// The area map scene: loading, the first visit, the fixed-step loop, touches and music.
#include "area/SceneArea.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStore.h"
#include "audio/AudioManager.h"
#include "bridge/AnalyzeManager.h"
#include "data/CharacterDataManager.h"
#include "data/HeldConnection.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "display/SceneUtil.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "puzzle/PuzzleRoutes.h"

namespace {

// Leaving a play goes back to the map.
const bool kAreaRouteRegistered = [] {
    PuzzleRoutes::areaScene() = [] { return SceneArea::createScene(); };
    return true;
}();

}  // namespace

SceneArea::SceneArea() = default;

// The mediator (and with it the modules) goes before the record they share.
SceneArea::~SceneArea() {
    mMediator.reset();
    mParam.reset();
}

eng::Scene* SceneArea::createScene() {
    (void)kAreaRouteRegistered;
    return eng::createSceneWithLayer<SceneArea>([](SceneArea* layer, eng::Scene* scene) {
        layer->mParam = chooseArea();
        // The rest reads what a first visit writes: built once that write has committed, so a build over
        // frames never waits for the disk (at once, the reads wait for it themselves).
        scene->addBuildStep([layer, scene] { layer->initArea(SceneUtil::buildStepsReading(scene)); },
                            [] { return SqliteManager::getInstance()->areWritesSettled(); });
    });
}

SceneArea* SceneArea::find(eng::Node* scene) {
    return eng::findInScene<SceneArea>(scene);
}

bool SceneArea::init() {
    if (!eng::Layer::init()) return false;
    auto* touches = eng::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& list) { onTouchesBegan(list); };
    touches->onTouchesMoved = [this](const std::vector<eng::Touch*>& list) { onTouchesMoved(list); };
    touches->onTouchesEnded = [this](const std::vector<eng::Touch*>& list) { onTouchesEnded(list); };
    touches->onTouchesCancelled = [this](const std::vector<eng::Touch*>& list) { onTouchesCancelled(list); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    scheduleUpdate();
    return true;
}

int SceneArea::chooseAreaId(const std::vector<int>& listedIds, const std::vector<int>& openedIds) {
    auto* settings = UserDefaultManager::getInstance();
    const int wanted = settings->getInt(UserDefaultManager::CURRENT_AREA_ID);
    auto isOpened = [&](int id) {
        return std::find(openedIds.begin(), openedIds.end(), id) != openedIds.end();
    };
    if (std::find(listedIds.begin(), listedIds.end(), wanted) != listedIds.end() && isOpened(wanted))
        return wanted;
    for (int id : listedIds) {
        if (!isOpened(id)) continue;
        settings->setInt(UserDefaultManager::CURRENT_AREA_ID, id);
        return id;
    }
    throw std::runtime_error("the area map cannot open: area " + std::to_string(wanted) +
                             " is not an opened area and no other area is open");
}

std::unique_ptr<area::AreaParam> SceneArea::loadParam() {
    std::unique_ptr<area::AreaParam> param = chooseArea();
    loadAreaDetails(*param);
    return param;
}

std::unique_ptr<area::AreaParam> SceneArea::chooseArea() {
    auto* settings = UserDefaultManager::getInstance();
    auto param = std::make_unique<area::AreaParam>();
    area::AreaParam& p = *param;

    // One connection for the reads; the first visit's transaction opens its own.
    std::optional<HeldConnection> held(std::in_place);
    p.areaList = AreaData::selectAreaListExcludeTutorial();
    p.areaUserMap = AreaUserData::selectAreaUserMap(p.areaList);
    std::vector<int> listedIds, openedIds;
    for (const Area& a : p.areaList) {
        listedIds.push_back(a.area_id);
        if (p.areaUserMap.count(a.area_id)) openedIds.push_back(a.area_id);
    }
    const int areaId = chooseAreaId(listedIds, openedIds);
    p.focusStageNo = settings->getInt(UserDefaultManager::AREA_FOCUS_STAGE_NO, std::to_string(areaId), 1);
    for (const Area& a : p.areaList)
        if (a.area_id == areaId) p.area = a;
    p.areaUser = p.areaUserMap.at(areaId);

    if (!p.areaUser.is_non_first) {
        held.reset();
        area::storeFirstVisit(areaId);
    }
    return param;
}

void SceneArea::loadAreaDetails(area::AreaParam& p) {
    auto* settings = UserDefaultManager::getInstance();
    const int areaId = p.area.area_id;
    HeldConnection held;  // the first read waits for the first visit's commit, if one is on its way
    p.stageUserList = AreaUserData::selectAreaStageUserList(areaId);
    p.areaCharaUserMap = AreaUserData::selectAreaCharaUserMapByArea(areaId);
    p.charaUserMap = CharaUserData::selectCharaUserMap();
    p.mainCharaId = CharaUserData::selectCharaMainUser();
    std::vector<int> metIds;
    for (const auto& entry : p.areaCharaUserMap) metIds.push_back(entry.first);
    p.charaMap = CharaData::selectCharaMap(metIds);
    p.charaTalkUserMap = CharaUserData::selectCharaTalkUserMap(metIds);
    p.lockList = AreaData::selectAreaLockListUpper(areaId, p.areaUser.open_lock_no);
    p.stageList = AreaData::selectAreaStageList(areaId);
    p.areaCharaDataMap = AreaData::selectAreaCharaMapByArea(areaId);
    // A focus stage the area no longer has falls back to the first.
    if (p.focusStageNo < 1 || p.focusStageNo > int(p.stageList.size())) p.focusStageNo = 1;

    p.isTalkReserved = settings->getBool(UserDefaultManager::IS_TALK_RESERVED);
    p.reservedTalkCharaId = settings->getInt(UserDefaultManager::RESERVED_TALK_CHARA_ID);
    p.reservedTalkId = settings->getInt(UserDefaultManager::RESERVED_TALK_ID);
    // The reads above have met the first visit's commit (or thrown its failure): it is stored.
    if (!p.areaUser.is_non_first)
        AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::AREA_ENTER, "areaId", areaId);
}

void SceneArea::initArea(const eng::BuildLater& later) {
    if (!mParam) mParam = chooseArea();
    loadAreaDetails(*mParam);
    mParam->fieldLayer = eng::Node::create();
    addChild(mParam->fieldLayer, kFieldLayerZOrder);
    mParam->uiLayer = eng::Node::create();
    addChild(mParam->uiLayer, kUiLayerZOrder);
    mMediator = std::make_unique<area::AreaMediator>();
    mParam->mediator = mMediator.get();
    // The residents' talks and actions are read while the map is built: one connection for them all.
    HeldConnection held;
    mMediator->initialize(mParam.get(), later);
}

void SceneArea::update(float dt) {
    if (!mMediator) return;
    const float interval = float(eng::Director::getInstance()->getAnimationInterval());
    mUpdateTime += dt;
    // Whole frame intervals only; the tolerance keeps a frame of exactly one interval from rounding away.
    while (mUpdateTime >= interval * 0.999f) {
        mMediator->update();
        mUpdateTime -= interval;
    }
}

int SceneArea::wantedBgmType(int areaId) {
    switch (areaId) {
        case 1:
            return AudioManager::BGM_AREA_1;
        case 2:
            return AudioManager::BGM_AREA_2;
        case 3:
            return AudioManager::BGM_AREA_3;
        default:
            return AudioManager::NONE;
    }
}

void SceneArea::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    if (!mMediator) return;
    auto* audio = AudioManager::getInstance();
    const auto wanted = AudioManager::eAUDIO_TYPE(wantedBgmType(mParam->area.area_id));
    if (audio->getCurrentBgmType() != wanted) {
        // An area without a tune of its own is silent.
        if (wanted == AudioManager::NONE)
            audio->stopBgm();
        else
            audio->playBgm(wanted);
    }
    auto* settings = UserDefaultManager::getInstance();
    if (!settings->getBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE))
        mMediator->startTutorialFirstEnter();
    if (mParam->isTalkReserved) mMediator->startTalkOpenFirstEnter(mParam->reservedTalkCharaId);
}

void SceneArea::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (mMediator) mMediator->touchesBegan(touches);
}

void SceneArea::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (mMediator) mMediator->touchesMoved(touches);
}

void SceneArea::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (mMediator) mMediator->touchesEnded(touches);
}

void SceneArea::onTouchesCancelled(const std::vector<eng::Touch*>& touches) {
    onTouchesEnded(touches);
}
