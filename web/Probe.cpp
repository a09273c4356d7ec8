// The probe's answers, built from the running scene and the player's stored progress.
#include "web/Probe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/SceneTitle.h"
#include "area/AreaMediator.h"
#include "area/AreaStageNode.h"
#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "area/StageCoordinator.h"
#include "area/TutorialArea.h"
#include "collection/SceneCollection.h"
#include "data/AreaUserData.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/web/BrowserPictureDecoder.h"
#include "engine/web/BrowserStore.h"
#include "engine/web/WebRun.h"
#include "gacha/SceneGacha.h"
#include "puzzle/EffectClear.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyTouch.h"
#include "ui/PageDialog.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace webprobe {

namespace {

// A design point (y up) in the page's CSS pixels (origin top left).
nlohmann::json cssOf(eng::Vec2 design) {
    const eng::ViewMapping& view = eng::Director::getInstance()->getView();
    const double ratio = emscripten_get_device_pixel_ratio();
    const double x = (design.x * view.scaleX + view.viewport.origin.x) / ratio;
    const double y = (view.frameSize.height - (design.y * view.scaleY + view.viewport.origin.y)) / ratio;
    return {x, y};
}

// A node's anchor point in CSS pixels.
nlohmann::json cssOf(const eng::Node* node) {
    return cssOf(node->convertToWorldSpaceAR(eng::Vec2(0, 0)));
}

bool shown(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void addTarget(nlohmann::json& targets, const char* name, const eng::Node* node) {
    if (node && shown(node)) targets[name] = cssOf(node);
}

// A dialog on screen that has finished popping in, so its buttons take touches.
bool settled(const Dialog* dialog) {
    return dialog && shown(dialog) && dialog->getBody() && dialog->getBody()->getScale() == 1.0f;
}

const char* kDirections = "UDRL";  // GameDefine::eDIRECTION order: UP, DOWN, RIGHT, LEFT

}  // namespace

std::string stateJson() {
    nlohmann::json out;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Embedding* game = eng::web::embedding();
    out["frames"] = game ? game->frames() : 0;
    out["paused"] = game ? game->isPaused() : false;
    // Before the game runs (the assets still loading) nothing is read: the settings store would fix its
    // file before the page has set the data folder.
    if (!game) {
        out["scene"] = "";
        out["targets"] = nlohmann::json::object();
        return out.dump();
    }
    out["notice"] = eng::web::problem();
    out["touchLocked"] = TouchDataManager::getInstance()->isLocked();
    out["tutorialDone"] =
        UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_TUTORIAL_AREA_DONE);
    // Pictures the browser's decoder handed in, and those the game had to decode while drawing them.
    out["pictures"] = {{"fromBrowser", eng::web::BrowserPictureDecoder::handedIn()},
                       {"lateDecodes", eng::Texture::lateDecodes()},
                       {"loading", eng::TextureCache::getInstance()->isLoading()}};
    const eng::ViewMapping& view = eng::Director::getInstance()->getView();
    // What maps design units (y up) to CSS pixels, for places the tests know in design units.
    out["view"] = {{"scaleX", view.scaleX},
                   {"scaleY", view.scaleY},
                   {"x", view.viewport.origin.x},
                   {"y", view.viewport.origin.y},
                   {"frameHeight", view.frameSize.height},
                   {"ratio", emscripten_get_device_pixel_ratio()}};
    nlohmann::json targets = nlohmann::json::object();
    std::string name;
    if (!scene) {
    } else if (scene->getChildrenCount() && dynamic_cast<SceneTitle*>(scene->getChildren().front())) {
        name = "title";
    } else if (SceneTutorialArea* tutorial = SceneTutorialArea::find(scene)) {
        name = "tutorial_area";
        if (AlertDialog* invitation = tutorial->getInvitation(); settled(invitation))
            if (auto buttons = KeyTouch::buttonsIn(invitation); !buttons.empty())
                addTarget(targets, "invitation_button", buttons.front());
        // The square takes a touch once the invitation has gone (closing, it still takes every touch)
        // and the character hops.
        const AlertDialog* invitation = tutorial->getInvitation();
        if (tutorial->isHopping() && !(invitation && shown(invitation)))
            addTarget(targets, "stage_square", tutorial->getStageSquare());
    } else if (SceneArea* area = SceneArea::find(scene)) {
        name = "area";
        if (area::AreaMediator* mediator = area->getMediator()) {
            int number = 1;
            for (const auto* node : mediator->getStage()->getStageNodes())
                addTarget(targets, ("stage_" + std::to_string(number++)).c_str(), node);
            if (auto* dialog = mediator->getStage()->getPlayDialog(); settled(dialog))
                if (auto buttons = KeyTouch::buttonsIn(dialog); !buttons.empty())
                    addTarget(targets, "play_button", buttons.front());
        }
        if (PageDialog* explanation = TutorialArea::getInstance()->getDialog(); settled(explanation)) {
            addTarget(targets, "explanation_next", explanation->getNextBtn());
            addTarget(targets, "explanation_close", explanation->getCloseBtn());
        }
    } else if (SceneGameMain* puzzle = SceneGameMain::find(scene)) {
        name = "puzzle";
        const SceneGameMain::Param& param = puzzle->getParam();
        nlohmann::json play;
        play["area"] = param.area_id;
        play["stage"] = param.stage_no;
        std::string solution;
        for (const StageHint& hint : StageData::selectStageHintList(param.stage.stage_id))
            if (hint.direction >= 0 && hint.direction < 4) solution += kDirections[hint.direction];
        play["solution"] = solution;
        if (GameController* controller = puzzle->getController()) {
            play["decided"] = controller->isResultDecided();
            play["state"] = int(controller->getState());
            play["result"] = int(controller->getResult());
        }
        out["puzzle"] = play;
        // Flicks are taken while the play runs (not during the entrance, a guide or a menu).
        GameController* controller = puzzle->getController();
        if (controller && controller->isState(GameController::NORMAL) && controller->canFlick() &&
            !controller->getField()->isEffect() && !KeyTouch::findTopDialog(scene))
            targets["board"] = cssOf(SceneGameMain::flickStartPoint());
        addTarget(targets, "clear_back", KeyTouch::findButton(puzzle, EffectClear::kBackButton));
    } else if (scene->getChildrenCount() && dynamic_cast<SceneGacha*>(scene->getChildren().front())) {
        name = "gacha";
    } else if (scene->getChildrenCount() && dynamic_cast<SceneCollection*>(scene->getChildren().front())) {
        name = "collection";
    }
    // The dialog on top (a guide, a notice), with the button that takes it away once it has popped in.
    if (Dialog* top = scene ? KeyTouch::findTopDialog(scene) : nullptr) {
        out["dialog"] = true;
        if (settled(top))
            if (TouchSprite* button = KeyTouch::findDismissButton(top))
                addTarget(targets, "dialog_dismiss", button);
    }
    // While scenes change (the 1.5 s fade) nothing takes a touch.
    const bool changing = dynamic_cast<eng::TransitionFade*>(scene) != nullptr;
    out["changing"] = changing;
    out["scene"] = name;
    out["targets"] = changing ? nlohmann::json::object() : targets;
    return out.dump();
}

int storedStars(int area, int stageNo) {
    const AreaStageUser user = AreaUserData::selectAreaStageUser(area, stageNo);
    return user.area_id < 0 ? -1 : user.star_count;
}

}  // namespace webprobe

extern "C" {
// Module.ccall('qp_probe_state', 'string') in the page.
EMSCRIPTEN_KEEPALIVE const char* qp_probe_state() {
    static std::string text;
    text = webprobe::stateJson();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int qp_probe_stars(int area, int stageNo) {
    return webprobe::storedStars(area, stageNo);
}
}
