// The --play-stage mode: data preparation, the stage's opening, the scripted flicks and the summary.
#include "app/PlayStage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "data/AppDataMaker.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/DataFolder.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "display/SceneUtil.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Hint.h"
#include "puzzle/HintDialog.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "puzzle/UiButtons.h"
#include "text/MsgManager.h"
#include "text/StringUtil.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/DialogUtil.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace {

// Plays one stage without the map: the parse functions turn command-line text into options, start
// checks and pays for the stage and opens it, and a scheduled function then works through the
// moves frame by frame. All of them share one static Run, which start resets and the summary
// functions read. The driver does at most one thing to the play per frame and returns, so dialogs,
// animations and transitions get time to move on before it looks again. This key names its entry
// in the scheduler.
constexpr const char* kDriverKey = "play_stage_driver";

struct Run {
    PlayStage::Options options;
    PlayStage::Summary summary;
    // Index of the next entry in options.moves and, at the same time, the number of moves already
    // made, which the summary reports as flicks.
    size_t nextMove = 0;
    bool keepDialogs = false;  // a menu or hint move left its dialog open on purpose
    bool openingHint = false;  // the hint move is going through the video offer to the pages
};

// The state is static because the scheduled driver and the summary functions need it after start
// has returned; its address also serves as the scheduler target.
Run& run() {
    static Run state;
    return state;
}

// The whole text must be digits of an int above 0: "3x" stops before the end, "0" and "-3" fail
// the last test, and a number too large for int sets ec. `out` may already be written when this
// returns false, as with "3x", which leaves 3 there.
bool parsePositive(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && out > 0;
}

const char* resultName(GameController::eRESULT result) {
    switch (result) {
        case GameController::RESULT_PERFECT:
            return "perfect";
        case GameController::RESULT_CLEAR:
            return "clear";
        case GameController::RESULT_FAIL:
            return "fail";
        case GameController::RESULT_NONE:
            break;
    }
    return "none";
}

// All three must hold, since a normal state alone does not rule out a field effect still running
// or a flick not being accepted yet.
bool isAtRest(GameController* controller) {
    return controller->isState(GameController::NORMAL) && controller->canFlick() &&
           !controller->getField()->isEffect();
}

// The hint move's way to the pages: yes to the video offer, then the thank-you note's close button.
void openHintPages(GameController* controller) {
    Hint* hint = controller->getHint();
    // The pages being visible ends the detour; from the next frame on drive goes on to its settled
    // check instead of coming here.
    if (hint->getHintDialog()->isVisible()) {
        run().openingHint = false;
        return;
    }
    Dialog* top = KeyTouch::findTopDialog(eng::Director::getInstance()->getRunningScene());
    // A dialog still popping in has a body scale other than 1, so the tap waits for a later frame.
    if (!top || top->getBody()->getScale() != 1.0f) return;
    TouchSprite* button = nullptr;
    if (top == hint->getConfirmDialog()) button = KeyTouch::findButton(top, DialogUtil::kYesButtonFile);
    if (top == hint->getThankDialog()) button = KeyTouch::findButton(top, DialogUtil::kCloseButtonFile);
    // The dialog can stay on top while its button animates, and without this test the following
    // frames would tap it again.
    if (button && !button->isClickAnimating()) KeyTouch::tap(button);
}

// Once per frame: note how the play shown stands, and make the next flick when the play takes one.
void drive() {
    Run& state = run();
    auto* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    // During a scene change nothing is read or touched, so the summary keeps the values of the
    // last play seen.
    if (!scene || director->isInTransition()) return;
    SceneGameMain* game = SceneGameMain::find(scene);
    GameController* controller = game ? game->getController() : nullptr;
    if (!controller) return;
    state.summary.area = game->getParam().area_id;
    state.summary.stage = game->getParam().stage_no;
    state.summary.count = controller->getCount();
    state.summary.result = resultName(controller->getResult());
    state.summary.flicks = int(state.nextMove);

    const std::vector<int>& moves = state.options.moves;
    // Without moves the driver only keeps the summary current: the stage is left to the player,
    // and quitWhenDone is not looked at.
    if (moves.empty() || controller->isState(GameController::END)) return;
    if (state.openingHint) {
        openHintPages(controller);
        return;
    }
    if (state.nextMove < moves.size()) {
        // parseMoves lets M and H stand only at the end, so keepDialogs matters here only for
        // options filled in some other way; moves after such an entry are not made.
        if (!controller->isState(GameController::NORMAL) || state.keepDialogs) return;
        // A guide in the way is paged through and closed first, as a player would.
        if (KeyTouch::dismissTopDialog(scene) != KeyTouch::NO_DIALOG) return;
        if (!isAtRest(controller)) return;
        const int move = moves[state.nextMove];
        if (move == PlayStage::kMenuMove || move == PlayStage::kHintMove) {
            UiButtons* buttons = controller->getUiButtons();
            KeyTouch::tap(move == PlayStage::kMenuMove ? buttons->getMenuButton() : buttons->getHintButton());
            // From here on the driver must not dismiss dialogs, or it would close the very one
            // this move opens.
            state.keepDialogs = true;
            state.openingHint = move == PlayStage::kHintMove;
            ++state.nextMove;
        } else {
            KeyTouch::flick(SceneGameMain::flickStartPoint(), move);
            // A flick something swallowed (a mask) is tried again on the next frame.
            if (!controller->canFlick()) ++state.nextMove;
        }
        state.summary.flicks = int(state.nextMove);
        return;
    }
    // Reached once every move is made: the play has settled when its result is decided or when it
    // waits for another flick, so a move list that does not finish the stage also ends the run.
    bool settled = controller->isResultDecided() || isAtRest(controller);
    if (state.keepDialogs) {
        // The menu or the hint pages are up and done popping in (after the hint's video the play itself
        // is back in its normal state under the pages).
        Dialog* top = KeyTouch::findTopDialog(scene);
        settled =
            !state.openingHint && top && top->getBody()->getScale() == 1.0f &&
            (top == controller->getHint()->getHintDialog() || controller->isState(GameController::PAUSE));
    }
    // Until the play settles this is tested again each frame, so the last flick's effects finish
    // before the quit is requested.
    if (state.options.quitWhenDone && settled) director->requestQuit();
}

void prepareData() {
    // Found before a heart is taken: a play whose clear could not be recorded must not start.
    const std::string problem = DataFolder::writeProblem(eng::FileUtils::getInstance()->getWritablePath());
    if (!problem.empty()) throw std::runtime_error(problem + "; nothing was changed");
    // The bulk make runs right here on the calling thread, with empty progress callbacks, so the
    // database is ready when the next line runs.
    AppDataMaker::Result made = AppDataMaker::make([](int) {}, [] {});
    if (!made.notice.empty()) std::cerr << "quimbel-puzzle: " << made.notice << "\n";
    if (!made.ok) throw std::runtime_error("the database could not be prepared: " + made.failure);
    MsgManager::getInstance()->initialize();
    StaminaManager::getInstance()->initialize();
    // The mask is set up only if there is none yet, so an existing one is kept.
    if (!MaskManager::getInstance()->getMask()) MaskManager::getInstance()->initialize();
}

}  // namespace

// Splits at the first colon: "1:3" gives area 1 and stage 3, while "1:3:2" fails because "3:2" is
// not a whole number. On failure `area` may already have been changed.
bool PlayStage::parseTarget(const std::string& text, int& area, int& stageNo, std::string& error) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || !parsePositive(text.substr(0, colon), area) ||
        !parsePositive(text.substr(colon + 1), stageNo)) {
        error = "--play-stage needs AREA:STAGE_NO with whole numbers above 0, not '" + text + "'";
        return false;
    }
    return true;
}

// The result replaces whatever `moves` held; after a failure it may contain the entries read
// before the bad one, so use it only when this returns true.
bool PlayStage::parseMoves(const std::string& text, std::vector<int>& moves, std::string& error) {
    moves.clear();
    for (std::string piece : StringUtil::split(text, ',')) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        std::transform(piece.begin(), piece.end(), piece.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (piece == "U" || piece == "UP") {
            moves.push_back(GameDefine::UP);
        } else if (piece == "D" || piece == "DOWN") {
            moves.push_back(GameDefine::DOWN);
        } else if (piece == "R" || piece == "RIGHT") {
            moves.push_back(GameDefine::RIGHT);
        } else if (piece == "L" || piece == "LEFT") {
            moves.push_back(GameDefine::LEFT);
        } else if (piece == "M" || piece == "MENU") {
            moves.push_back(kMenuMove);
        } else if (piece == "H" || piece == "HINT") {
            moves.push_back(kHintMove);
        } else {
            error = "--moves takes U, D, R, L (and M or H last) separated by commas; '" + piece +
                    "' is not a move";
            return false;
        }
    }
    if (moves.empty()) {
        error = "--moves needs at least one move (U, D, R or L)";
        return false;
    }
    // The menu and the hint pages stay open at the end of the run, so nothing can follow them.
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        if (moves[i] == kMenuMove || moves[i] == kHintMove) {
            error = "--moves takes M or H only as the last move, not as move " + std::to_string(i + 1) +
                    " of '" + text + "'";
            return false;
        }
    }
    return true;
}

// The order matters: data first, then the lookups and the heart count, and the heart is spent only
// after the scene has been created, so a throw on the way costs the player nothing.
void PlayStage::start(const Options& options) {
    Run& state = run();
    state = Run{};
    state.options = options;
    state.summary.area = options.area;
    state.summary.stage = options.stageNo;
    prepareData();

    const std::string where =
        "area " + std::to_string(options.area) + " stage " + std::to_string(options.stageNo);
    const Area area = AreaData::selectArea(options.area);
    // A negative area_id marks a record that was not found, here and for the stage and the
    // player's stage record below.
    if (area.area_id < 0) throw std::runtime_error("there is no area " + std::to_string(options.area));
    const AreaStage areaStage = AreaData::selectAreaStage(options.area, options.stageNo);
    if (areaStage.area_id < 0)
        throw std::runtime_error("area " + std::to_string(options.area) + " has no stage " +
                                 std::to_string(options.stageNo));
    SceneGameMain::Param param;
    // Any read error is rethrown as a StageError carrying the stage id, with the area and stage
    // number added to the text.
    try {
        param.stage = StageData::selectStage(areaStage.stage_id);
    } catch (const std::exception& e) {
        throw StageError(areaStage.stage_id, std::string("cannot be read for ") + where + ": " + e.what());
    }
    param.playType = 0;
    param.area_id = options.area;
    param.stage_no = options.stageNo;
    param.areaNameKey = area.area_text;
    param.areaUser = AreaUserData::selectAreaUser(options.area);
    param.areaStageUser = AreaUserData::selectAreaStageUser(options.area, options.stageNo);
    param.isTutorial = options.area == AreaData::kTutorialAreaId;
    param.chara_id = -1;
    param.talk_id = -1;
    // A stage the player has not reached is still played; this is a warning, not an error.
    if (param.areaStageUser.area_id < 0)
        std::cerr << "quimbel-puzzle: " << where
                  << " is not open yet for this player; a clear is not recorded\n";

    // The heart the map would take before opening the stage.
    auto* stamina = StaminaManager::getInstance();
    const StaminaManager::StaminaInfo& info = stamina->getInfo();
    if (info.heartCount < 1) {
        char wait[32];
        // Seconds are padded to two digits: 4 minutes and 5 seconds read "4:05".
        std::snprintf(wait, sizeof wait, "%d:%02d", info.recoveryMinutes, info.recoverySeconds);
        throw std::runtime_error("no heart left to play " + where + "; the next one comes in " + wait +
                                 " (or use another --data-dir)");
    }
    eng::Scene* scene = SceneGameMain::createScene(param);
    stamina->use();

    auto* director = eng::Director::getInstance();
    // When no scene runs yet, an empty one is started so that the change below has a scene to
    // replace.
    if (!director->getRunningScene()) director->runWithScene(eng::Scene::create());
    // Copied by value because the callback may run after start has returned, when the caller's
    // options may be gone.
    const int areaId = options.area, stageNo = options.stageNo;
    SceneUtil::replaceScene(scene, [areaId, stageNo] {
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::AREA_FOCUS_STAGE_NO,
                                                  std::to_string(areaId), stageNo);
        AudioManager::getInstance()->stopBgm();
    });
    // An interval of 0 calls drive every frame; it is tied to the static state rather than to a
    // scene, so it outlives scene changes.
    director->getScheduler()->schedule([](float) { drive(); }, &state, 0, -1, 0, false, kDriverKey);
}

PlayStage::Summary PlayStage::summary() {
    return run().summary;
}

// If start throws for want of a heart on 1:3, this still gives area 1 and stage 3, with count 0,
// result "none" and flicks 0.
std::string PlayStage::summaryJson() {
    // The result is one of four fixed words, so no text needs escaping.
    const Summary s = summary();
    return "{\"area\": " + std::to_string(s.area) + ", \"stage\": " + std::to_string(s.stage) +
           ", \"count\": " + std::to_string(s.count) + ", \"result\": \"" + s.result +
           "\", \"flicks\": " + std::to_string(s.flicks) + "}";
}
