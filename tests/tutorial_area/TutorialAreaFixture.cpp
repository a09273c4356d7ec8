// The tutorial area tests' world (see the header).
#include "TutorialAreaFixture.h"

#include <filesystem>

#include "app/MaskManager.h"
#include "app/MsgManager.h"
#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "data/AppDataMaker.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "support/UiFixture.h"
#include "ui/KeyTouch.h"
#include "ui/TouchDataManager.h"

namespace tutorialtest {

namespace {

constexpr int64_t kStartTime = 1'800'000'000;
constexpr int kSceneFrames = 600;  // a walk out and a fade of 1.5 s, with room to spare

eng::Scene* running() {
    return eng::Director::getInstance()->getRunningScene();
}

bool isFading() {
    return dynamic_cast<eng::TransitionFade*>(running()) != nullptr;
}

}  // namespace

void TutorialAreaTest::SetUp() {
    // The content target compiles the data scripts into the built assets (a full build makes it).
    if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) + "init/1.0.1/dml_0.sql"))
        GTEST_SKIP() << "no compiled content in " << QP_BUILD_ASSETS << " (build the content target)";
    mData = std::make_unique<qptest::TempDataDir>();
    eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    mHost = std::make_unique<qptest::ScopedRecordingHost>();
    const AppDataMaker::Result made = AppDataMaker::make([](int) {}, [] {});
    ASSERT_TRUE(made.ok) << made.failure;
    MsgManager::getInstance()->initialize();
    WallClock::setSource([] { return kStartTime; });
    StaminaManager::getInstance()->initialize();
    TouchDataManager::getInstance()->setTouching(false);
    MaskManager::getInstance()->initialize();
    mHarness = std::make_unique<eng::Harness>();
}

void TutorialAreaTest::TearDown() {
    mHarness.reset();
    MaskManager::getInstance()->clearAllMask();
    mHost.reset();
    WallClock::setSource(nullptr);
    mData.reset();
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
    return mHarness->stepUntil([this] { return !isFading() && tutorialArea(); }, kSceneFrames);
}

bool TutorialAreaTest::stepUntilArea() {
    return mHarness->stepUntil([this] { return !isFading() && area(); }, kSceneFrames);
}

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
                if (c->isResultDecided()) return true;
                if (!c->isState(GameController::NORMAL)) return false;
                if (KeyTouch::dismissTopDialog(running()) != KeyTouch::NO_DIALOG) return false;
                return c->canFlick() && !c->getField()->isEffect();
            },
            3000);
    };
    for (const StageHint& hint : StageData::selectStageHintList(game()->getParam().stage.stage_id)) {
        if (!rest() || game()->getController()->isResultDecided()) return false;
        KeyTouch::flick(SceneGameMain::flickStartPoint(), hint.direction);
        mHarness->step();
    }
    return rest() && game()->getController()->isResultDecided();
}

UserDefaultManager* TutorialAreaTest::settings() {
    return UserDefaultManager::getInstance();
}

bool TutorialAreaTest::isMasked() {
    return MaskManager::getInstance()->getSkeltonMaskCount() > 0;
}

}  // namespace tutorialtest
