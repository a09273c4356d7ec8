// Opening the first-run tutorial stage from the title, in place of the tutorial area.
#include "app/FirstPlayableStage.h"

#include <stdexcept>

#include "app/AudioManager.h"
#include "app/SceneTitle.h"
#include "app/SceneUtil.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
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

void FirstPlayableStage::openTutorialStage() {
    // Leaving the play comes back to the title, as long as no tutorial area has taken that way. The way
    // out stops every sound halfway through the fade, so the title's music starts again once it is over.
    if (!PuzzleRoutes::tutorialAreaScene())
        PuzzleRoutes::tutorialAreaScene() = [] {
            eng::Scene* scene = SceneTitle::createScene();
            scene->runAction(eng::Sequence::create(
                eng::DelayTime::create(SceneUtil::kFadeDuration),
                eng::CallFunc::create([] { AudioManager::getInstance()->playBgm(AudioManager::BGM_TITLE); })));
            return scene;
        };
    // The tutorial area plays its one stage for free.
    eng::Scene* scene = SceneGameMain::createScene(makeParam(AreaData::kTutorialAreaId, 1, true));
    SceneUtil::replaceScene(scene, [] { AudioManager::getInstance()->stopBgm(); });
}
