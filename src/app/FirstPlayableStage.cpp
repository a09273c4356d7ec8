// Opening the first playable stage from the title, in place of the area map and the tutorial area.
#include "app/FirstPlayableStage.h"

#include <cstdio>
#include <stdexcept>

#include "app/AudioManager.h"
#include "app/SceneTitle.h"
#include "app/SceneUtil.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "puzzle/PuzzleRoutes.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"

namespace {

std::string missing(const std::string& what) {
    return what + " is not in the database; its rows come from the packaged data scripts (init/)";
}

// The stage number to play in an area: the first open stage without a clear, else the first open one.
int firstOpenStageNo(int areaId) {
    const std::vector<AreaStageUser> open = AreaUserData::selectAreaStageUserList(areaId);
    if (open.empty()) throw std::runtime_error(missing("an open stage of area " + std::to_string(areaId)));
    for (const AreaStageUser& stage : open)
        if (stage.star_count == 0) return stage.stage_no;
    return open.front().stage_no;
}

SceneGameMain::Param makeParam(int areaId, int stageNo, bool isTutorial) {
    const std::string where = "area " + std::to_string(areaId) + " stage " + std::to_string(stageNo);
    const Area area = AreaData::selectArea(areaId);
    if (area.area_id < 0) throw std::runtime_error(missing("area " + std::to_string(areaId)));
    const AreaStage entry = AreaData::selectAreaStage(areaId, stageNo);
    if (entry.area_id < 0) throw std::runtime_error(missing(where));
    SceneGameMain::Param param;
    param.playType = 0;
    param.area_id = areaId;
    param.stage_no = stageNo;
    param.areaNameKey = area.area_text;
    try {
        param.stage = StageData::selectStage(entry.stage_id);
    } catch (const std::exception& e) {
        throw StageError(entry.stage_id, "cannot be read for " + where + ": " + e.what());
    }
    param.areaUser = AreaUserData::selectAreaUser(areaId);
    param.areaStageUser = AreaUserData::selectAreaStageUser(areaId, stageNo);
    param.isHintOpened = false;
    param.isTutorial = isTutorial;
    param.chara_id = -1;
    param.talk_id = -1;
    return param;
}

}  // namespace

std::string FirstPlayableStage::open(bool isTutorialDone) {
    // Leaving the play comes back to the title, as long as no area map has taken that way. The way out
    // stops every sound halfway through the fade, so the title's music starts again once it is over.
    const PuzzleRoutes::SceneMaker titleAgain = [] {
        eng::Scene* scene = SceneTitle::createScene();
        scene->runAction(eng::Sequence::create(
            eng::DelayTime::create(SceneUtil::kFadeDuration),
            eng::CallFunc::create([] { AudioManager::getInstance()->playBgm(AudioManager::BGM_TITLE); })));
        return scene;
    };
    if (!PuzzleRoutes::areaScene()) PuzzleRoutes::areaScene() = titleAgain;
    if (!PuzzleRoutes::tutorialAreaScene()) PuzzleRoutes::tutorialAreaScene() = titleAgain;

    if (!isTutorialDone) {
        // The tutorial area plays its one stage for free.
        eng::Scene* scene = SceneGameMain::createScene(makeParam(AreaData::kTutorialAreaId, 1, true));
        SceneUtil::replaceScene(scene, [] { AudioManager::getInstance()->stopBgm(); });
        return "";
    }

    auto* settings = UserDefaultManager::getInstance();
    const int areaId = settings->getInt(UserDefaultManager::CURRENT_AREA_ID);
    const int stageNo = firstOpenStageNo(areaId);
    // The map's stage dialog: one heart per play, checked before anything is built.
    auto* stamina = StaminaManager::getInstance();
    const StaminaManager::StaminaInfo& info = stamina->getInfo();
    if (info.heartCount < 1) {
        char wait[128];
        std::snprintf(wait, sizeof wait, "ハートがありません。次のハートまで %d:%02d", info.recoveryMinutes,
                      info.recoverySeconds);
        return wait;
    }
    eng::Scene* scene = SceneGameMain::createScene(makeParam(areaId, stageNo, false));
    stamina->use();
    SceneUtil::replaceScene(scene, [areaId, stageNo] {
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::AREA_FOCUS_STAGE_NO,
                                                  std::to_string(areaId), stageNo);
        AudioManager::getInstance()->stopBgm();
    });
    return "";
}
