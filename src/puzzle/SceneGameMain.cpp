// The puzzle scene: building the play, the fixed-step loop, touch routing and desktop keys.
#include "puzzle/SceneGameMain.h"

#include "audio/AudioManager.h"
#include "data/HeldConnection.h"
#include "display/SceneUtil.h"
#include "display/Util.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameController.h"
#include "puzzle/GameData.h"
#include "puzzle/StageData.h"
#include "puzzle/UiButtons.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

// Builds one play from its stage records and then drives it. createScene keeps one connection open
// during the build, init hooks up input and the update, and initGame checks the stage, loads its
// squares and obstacles and creates the controller. From then on touches and time steps are passed
// to that controller, while keys are turned into flicks and taps. Standard exceptions thrown
// during the build come out as StageError, which puts the stage number in front of the message.
StageError::StageError(int stageId, const std::string& what)
    : std::runtime_error("stage " + std::to_string(stageId) + ": " + what), mStageId(stageId) {}

// Sizes are checked before the start cell, which is compared against them. Cells count from 0, so
// on a board of width 6 a start_x of 5 passes and 6 is refused.
void SceneGameMain::checkStage(const Stage& stage) {
    if (stage.width < 4 || stage.width > 8)
        throw StageError(stage.stage_id, "width " + std::to_string(stage.width) + " is outside 4 to 8");
    if (stage.height < 1)
        throw StageError(stage.stage_id, "height " + std::to_string(stage.height) + " has no rows");
    if (stage.start_x < 0 || stage.start_x >= stage.width || stage.start_y < 0 ||
        stage.start_y >= stage.height)
        throw StageError(stage.stage_id, "start (" + std::to_string(stage.start_x) + ", " +
                                             std::to_string(stage.start_y) + ") lies off the board");
}

eng::Vec2 SceneGameMain::flickStartPoint() {
    return eng::Vec2(Util::getDisplayVisibleSize().width * 0.5f, 525.0f);
}

namespace {

// Whatever the board could not build from the records, the message names the stage.
template <typename Build>
void namingTheStage(int stageId, Build&& build) {
    try {
        build();
    } catch (const StageError&) {
        // StageError is itself a std::exception, so this clause has to come before the general
        // one. Wrapping it again would put the stage prefix into the message twice.
        throw;
    } catch (const std::exception& e) {
        throw StageError(stageId, e.what());
    }
}

}  // namespace

eng::Scene* SceneGameMain::createScene(const Param& param) {
    // The board, its hints and the stage's records are read while the play is built: one connection.
    HeldConnection held;
    eng::Scene* built = nullptr;
    const int stageId = param.stage.stage_id;
    namingTheStage(stageId, [&] {
        built = eng::createSceneWithLayer<SceneGameMain>(
            [&param, stageId](SceneGameMain* layer, eng::Scene* scene) {
                const eng::BuildLater steps = SceneUtil::buildStepsReading(scene);
                layer->initGame(param, [steps, stageId](std::function<void()> part) {
                    // A part may run after createScene has returned, out of reach of the outer
                    // namingTheStage, so each one is wrapped again. For the same reason the stage
                    // number and the part are captured by value.
                    steps([stageId, part = std::move(part)] { namingTheStage(stageId, part); });
                });
            });
    });
    return built;
}

SceneGameMain* SceneGameMain::find(eng::Node* scene) {
    return eng::findInScene<SceneGameMain>(scene);
}

bool SceneGameMain::init() {
    if (!eng::Layer::init()) return false;
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    touches->onTouchCancelled = [this](eng::Touch* touch) { onTouchCancelled(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key) { onKeyPressed(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    // Updates and input are hooked up before initGame has made the controller, which is why the
    // handlers test mController for null.
    scheduleUpdate();
    return true;
}

void SceneGameMain::initGame(const Param& param, const eng::BuildLater& later) {
    mParam = param;
    // Comes before the record queries, so a stage with an impossible size or start fails without
    // reading its squares.
    checkStage(param.stage);
    GameController::Data data;
    data.squareList = StageData::selectStageSquareList(param.stage.stage_id);
    data.barricadeList = StageData::selectStageBarricadeList(param.stage.stage_id);
    // This flag and the board size below are static and shared with the replays and the board
    // code, so both are set before the controller is built. With the flag left true, a jump pad
    // would skip its bounce and sound.
    GameData::isSimulate = false;
    GameCalculator::mData = {param.stage.width, param.stage.height};

    data.playType = param.playType;
    data.area_id = param.area_id;
    data.stage_no = param.stage_no;
    data.areaNameKey = param.areaNameKey;
    data.stage = param.stage;
    data.areaUser = param.areaUser;
    data.areaStageUser = param.areaStageUser;
    data.isHintOpened = param.isHintOpened;
    data.isTutorial = param.isTutorial;
    data.chara_id = param.chara_id;
    data.talk_id = param.talk_id;

    mGameNode = eng::Node::create();
    // Puts x 375 of the game node at the middle of the screen: the offset is 0 on a visible width
    // of 750 and 75 on 900. Simulator places its field node by the same formula.
    mGameNode->setPositionX(Util::getDisplayVisibleSize().width * 0.5f - 375.0f);
    addChild(mGameNode, 1);
    mController = std::make_unique<GameController>(data, this, mGameNode, later);
}

SceneGameMain::~SceneGameMain() {
    // The controller was given this layer and its game node, so it goes first, while the layer is
    // still whole.
    mController.reset();
}

void SceneGameMain::update(float dt) {
    // Time that passes in PREPARE or END is dropped and not saved up, so the play does not open
    // with a burst of catch-up steps.
    if (!mController || mController->isState(GameController::PREPARE) ||
        mController->isState(GameController::END))
        return;
    const float interval = float(eng::Director::getInstance()->getAnimationInterval());
    // The remainder carries over to the next call: with an interval of 1/60 s, a dt of 0.04 s runs
    // two steps and leaves about 0.007 s.
    mUpdateTime += dt;
    // Whole frame intervals only; the tolerance keeps a frame of exactly one interval from rounding away.
    while (mUpdateTime >= interval * 0.999f) {
        mController->update();
        mUpdateTime -= interval;
        // The last step may have ended the play; the steps still owed must not run on a finished
        // controller.
        if (mController->isState(GameController::END)) break;
    }
}

void SceneGameMain::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    AudioManager::getInstance()->playBgm(AudioManager::BGM_PUZZLE);
    // Starting here and not in initGame keeps the play from running under the entrance fade.
    if (mController) mController->playGame();
}

bool SceneGameMain::onTouchBegan(eng::Touch* touch) {
    if (mController && !mController->isState(GameController::PREPARE)) mController->onTouchBegan(touch);
    // The touch is claimed even in PREPARE, when the controller is not told of it. If PREPARE ends
    // while the finger is down, the controller can get a move or an end without the matching
    // begin.
    return true;
}

void SceneGameMain::onTouchMoved(eng::Touch* touch) {
    if (mController && !mController->isState(GameController::PREPARE)) mController->onTouchMoved(touch);
}

void SceneGameMain::onTouchEnded(eng::Touch* touch) {
    if (mController && !mController->isState(GameController::PREPARE)) mController->onTouchEnded(touch);
}

void SceneGameMain::onTouchCancelled(eng::Touch*) {
    // Unlike the other three handlers this one also passes through in PREPARE, and the controller
    // is not told which touch was cancelled.
    if (mController) mController->onTouchCancel();
}

// Direction keys do not move the piece directly; they make a flick from flickStartPoint, with 0
// for up, 1 down, 2 right and 3 left.
void SceneGameMain::onKeyPressed(eng::KeyCode key) {
    if (!mController) return;
    switch (key) {
        case eng::KeyCode::Up:
        case eng::KeyCode::W:
            KeyTouch::flick(flickStartPoint(), 0);
            break;
        case eng::KeyCode::Down:
        case eng::KeyCode::S:
            KeyTouch::flick(flickStartPoint(), 1);
            break;
        case eng::KeyCode::Right:
        case eng::KeyCode::D:
            KeyTouch::flick(flickStartPoint(), 2);
            break;
        case eng::KeyCode::Left:
        case eng::KeyCode::A:
            KeyTouch::flick(flickStartPoint(), 3);
            break;
        case eng::KeyCode::Escape:
        case eng::KeyCode::Back:
            // The menu button is tapped only when there was no dialog to handle, so one press
            // cannot both close a dialog and open the menu. The search starts at the parent to
            // include dialogs that sit beside this layer.
            if (KeyTouch::dismissTopDialog(getParent() ? getParent() : this) == KeyTouch::NO_DIALOG &&
                mController->isState(GameController::NORMAL)) {
                KeyTouch::tap(mController->getUiButtons()->getMenuButton());
            }
            break;
        default:
            break;
    }
}
