// The scene walk's requests, made through the game's own routes between scenes.
#include "walk/SceneWalkChanges.h"

#include <cstdio>
#include <stdexcept>

#include "area/AreaActionController.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "collection/SceneCollection.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/UserDefaultManager.h"
#include "display/SceneUtil.h"
#include "engine/scene/Director.h"
#include "gacha/SceneGacha.h"
#include "puzzle/PuzzleRoutes.h"

namespace scenewalk {

namespace {

SceneArea* shownMap() {
    SceneArea* map = SceneArea::find(eng::Director::getInstance()->getRunningScene());
    // Reached when a request that needs the map runs on another scene; main in scene_walk.cpp
    // catches it, prints the message and returns 1.
    if (!map) throw std::runtime_error("scene walk: the map is not the running scene");
    return map;
}

// Looked up again on each call, because the changes of a round keep replacing the running scene
// and a kept pointer could outlive its map.
area::AreaMediator* mapMediator() { return shownMap()->getMediator(); }

// Every resident of the shown map met and owned, so the map shows its whole cast.
void meetResidents(int areaId) {
    std::vector<int> ids;
    // The ids come from the shown map but are stored under areaId, so the map on screen must
    // already be that area's; the area switch before this step in roundIn sees to it.
    for (const auto& [charaId, unused] : shownMap()->getParam()->areaCharaDataMap) ids.push_back(charaId);
    AreaUserData::insertIgnoreAreaCharaUserList(areaId, ids);
    CharaUserData::insertIgnoreCharaUserList(ids);
}

// Starts the talk of the first resident of the shown map that has one.
void startTalk() {
    area::AreaParam* param = shownMap()->getParam();
    // Stops at the first resident whose talk starts. If none does, the walk only prints a note and
    // still measures the frames.
    for (const auto& [charaId, unused] : param->areaCharaUserMap)
        if (mapMediator()->getCharacter()->getActionController()->startTalkAction(charaId)) return;
    std::fprintf(stderr, "scene walk: no resident of area %d has a talk to start\n", param->area.area_id);
}

}  // namespace

Change firstMapView() {
    Change change{"tutorial area -> map (first view)", {}, [] {
        // The area record and the tutorial flag are written before the map scene is created. All
        // of this is in the request, so its cost counts in the first map frame. The area list must
        // not be empty, as front() is taken unchecked.
        AreaUserData::insertIgnore(AreaData::selectAreaListExcludeTutorial().front().area_id, 0, 0);
        UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_TUTORIAL_AREA_DONE, true);
        SceneUtil::replaceScene(SceneArea::createScene());
    }};
    // Four seconds at 60 frames a second, counted by Walk::change only once the fade has ended.
    change.frames = 240;  // the first visit's explanation opens after the fade
    return change;
}

std::vector<int> openEveryArea() {
    std::vector<int> ids;
    for (const Area& area : shownMap()->getParam()->areaList) {
        AreaUserData::insertIgnore(area.area_id, 0, 0);
        ids.push_back(area.area_id);
    }
    return ids;
}

std::vector<Change> roundIn(int areaId) {
    const std::string in = " (area " + std::to_string(areaId) + ")";
    // Captures areaId by value, since the returned changes run after this function has ended.
    const auto toArea = [areaId] { mapMediator()->replaceToArea(areaId); };
    // The order matters: each request starts from the scene the previous one leads to, and those
    // going through mapMediator throw unless the map is back. The second entry reopens the same
    // area after its prepare step, which runs outside the measured frames. The talk is no scene
    // change, so it gets a fixed 90 frames after its request.
    std::vector<Change> changes{
        {"area switch" + in, {}, toArea},
        {"map -> map with residents" + in, [areaId] { meetResidents(areaId); }, toArea},
        {"map -> talk" + in, {}, startTalk, false, 90},
        {"map -> stage" + in, {}, [] { mapMediator()->replaceToGameOnStage(1); }},
        {"stage -> map" + in, {}, [] { PuzzleRoutes::leave(false); }},
        {"map -> capsule machine" + in, {}, [] { mapMediator()->replaceToGacha(); }},
        {"capsule machine -> map" + in, {}, [] { SceneGacha::replaceToArea(); }},
        {"map -> collection" + in, {}, [] { mapMediator()->replaceToCollection(); }},
        {"collection -> map" + in, {}, [] { SceneCollection::replaceToArea(); }},
    };
    return changes;
}

}  // namespace scenewalk
