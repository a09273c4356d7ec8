// The tutorial area tests' world (see the header).
#include "TutorialAreaFixture.h"

#include <filesystem>

#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "data/AppDataMaker.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/KeyTouch.h"
#include "ui/TouchDataManager.h"

namespace tutorialtest {

namespace {

// The wall clock gives this one value for the whole test, however many frames are stepped.
constexpr int64_t kStartTime = 1'800'000'000;
// At 60 frames a second this is 10 s. Leaving the tutorial area takes 30 frames of waiting, 180 of
// walking and 90 of fading, 300 in all, so half the limit is left over.
constexpr int kSceneFrames = 600;  // a walk out and a fade of 1.5 s, with room to spare

eng::Scene* running() {
    return eng::Director::getInstance()->getRunningScene();
}

// While a fade runs, the transition is itself the running scene, so its type is enough to tell.
bool isFading() {
    return dynamic_cast<eng::TransitionFade*>(running()) != nullptr;
}

}  // namespace

// A failed ASSERT here keeps the test body from running, but googletest still calls TearDown,
// which therefore has to cope with members that were never made.
void TutorialAreaTest::SetUp() {
    QP_SKIP_WITHOUT_SHIPPED_CONTENT();
    WallClock::setSource([] { return kStartTime; });  // before the stamina is read
    mGame = std::make_unique<qptest::ShippedInstall>();
    ASSERT_TRUE(mGame->result().ok) << mGame->result().failure;
    // The touch flag and the masks live in singletons that outlast a test, so both are reset
    // before the harness starts.
    TouchDataManager::getInstance()->setTouching(false);
    MaskManager::getInstance()->initialize();
    mHarness = std::make_unique<eng::Harness>();
}

// Takes things down in reverse: the harness goes while the install its scenes were built on still
// exists, and the process-wide clock source is taken away last.
void TutorialAreaTest::TearDown() {
    mHarness.reset();
    MaskManager::getInstance()->clearAllMask();
    mGame.reset();
    WallClock::setSource(nullptr);
}

SceneTutorialArea* TutorialAreaTest::openTutorialArea() {
    mHarness->runScene(SceneTutorialArea::createScene());
    return tutorialArea();
}

SceneArea* TutorialAreaTest::openArea() {
    mHarness->runScene(SceneArea::createScene());
    return area();
}

SceneTutorialArea* TutorialAreaTest::tutorialArea() const {
    return SceneTutorialArea::find(running());
}

SceneArea* TutorialAreaTest::area() const {
    return SceneArea::find(running());
}

SceneGameMain* TutorialAreaTest::game() const {
    return SceneGameMain::find(running());
}

void TutorialAreaTest::tap(const eng::Node* node) {
    mHarness->tap(qptest::worldOf(node));
    mHarness->step(30);
}

bool TutorialAreaTest::stepUntilTutorialArea() {
    // The layer can be found inside a running fade too, so finding it is not enough; the fade has
    // to be over as well.
    return mHarness->stepUntil([this] { return !isFading() && tutorialArea(); }, kSceneFrames);
}

bool TutorialAreaTest::stepUntilArea() {
    return mHarness->stepUntil([this] { return !isFading() && area(); }, kSceneFrames);
}

// Waits for the NORMAL state as well as the scene. The order of the tests matters, as the
// controller is only asked for once game() is not null.
bool TutorialAreaTest::stepUntilGame() {
    return mHarness->stepUntil(
        [this] { return !isFading() && game() && game()->getController()->isState(GameController::NORMAL); },
        kSceneFrames);
}

bool TutorialAreaTest::playStoredSolution() {
    // Closes whatever guide is up, then waits until the piece can take the next flick.
    auto rest = [this] {
        return mHarness->stepUntil(
            [this] {
                GameController* c = game()->getController();
                // Comes before the state check so that a decided play ends the wait in whatever
                // state the controller is.
                if (c->isResultDecided()) return true;
                if (!c->isState(GameController::NORMAL)) return false;
                // Closing a guide counts as not yet at rest, so the next poll looks again and
                // several guides are closed one after another.
                if (KeyTouch::dismissTopDialog(running()) != KeyTouch::NO_DIALOG) return false;
                return c->canFlick() && !c->getField()->isEffect();
            },
            3000);
    };
    for (const StageHint& hint : StageData::selectStageHintList(game()->getParam().stage.stage_id)) {
        // A play decided while hints are still left fails: the stored solution must need every one
        // of its flicks.
        if (!rest() || game()->getController()->isResultDecided()) return false;
        KeyTouch::flick(SceneGameMain::flickStartPoint(), hint.direction);
        mHarness->step();
    }
    // The last flick has only had one frame so far, so its outcome is waited for here. A piece
    // that comes to rest undecided gives false.
    return rest() && game()->getController()->isResultDecided();
}

UserDefaultManager* TutorialAreaTest::settings() {
    return UserDefaultManager::getInstance();
}

bool TutorialAreaTest::isMasked() {
    return MaskManager::getInstance()->getSkeltonMaskCount() > 0;
}

}  // namespace tutorialtest
