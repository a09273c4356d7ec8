// The shipped game's screens under the layout checks (see the header).
#include "ScreenFixture.h"

#include "app/AppDelegate.h"
#include "area/SceneArea.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "engine/scene/Label.h"
#include "support/ScreenCheck.h"
#include "talk/TalkController.h"
#include "ui/KeyTouch.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace screentest {

namespace {
constexpr int64_t kNow = 1'800'000'000;  // the moment every screen is shown at
}

// The content is installed and the clock fixed before the services start, so whatever they read at
// start-up already comes from this world. A skip or a failed assertion returns from here early and
// leaves mHarness empty.
void ScreenTest::SetUp() {
    QP_SKIP_WITHOUT_SHIPPED_CONTENT();
    mInstall = std::make_unique<qptest::ShippedInstall>();
    ASSERT_TRUE(mInstall->result().ok) << mInstall->result().failure;
    WallClock::setSource([] { return kNow; });
    AppDelegate::startSceneServices();
    TouchDataManager::getInstance()->setTouching(false);
    mHarness = std::make_unique<eng::Harness>();
}

// GoogleTest calls this even when SetUp skipped or failed; resetting an empty pointer does
// nothing. The harness goes first, while the clock source and the installed content are still in
// place.
void ScreenTest::TearDown() {
    mHarness.reset();
    MaskManager::getInstance()->clearAllMask();
    WallClock::setSource(nullptr);
    mInstall.reset();
}

void ScreenTest::run(eng::Scene* scene, int frames) {
    mHarness->runScene(scene);
    mHarness->step(frames);
}

SceneArea* ScreenTest::openMap(int areaId) {
    // Written before the scene is created, because with this flag unset the map opens under its
    // explanation dialog.
    UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, areaId);
    eng::Scene* scene = SceneArea::createScene();
    run(scene, 120);
    return SceneArea::find(scene);
}

void ScreenTest::tap(const eng::Node* node, int frames) {
    ASSERT_NE(node, nullptr);
    KeyTouch::tap(node);
    mHarness->step(frames);
}

void ScreenTest::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    // A fatal assertion leaves only this helper, so the calling test runs on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(mHarness->stepUntil(condition, maxFrames));
}

void ScreenTest::expectLabelsInside(const std::string& screen, const eng::Node* root) {
    // The draw list holds the last frame drawn, so a change has to be stepped before it is
    // checked.
    const std::vector<std::string> lines = qptest::labelsOffTheirPicture(
        mHarness->drawList(), root ? root : runningScene(), qptest::visibleArea());
    EXPECT_TRUE(lines.empty()) << screen << ":" << qptest::listed(lines);
}

void ScreenTest::expectButtonsOnTop(const std::string& screen, eng::Node* root) {
    const std::vector<std::string> lines =
        qptest::buttonsNotOnTop(mHarness->drawList(), root ? root : runningScene(), qptest::visibleArea());
    EXPECT_TRUE(lines.empty()) << screen << ":" << qptest::listed(lines);
}

void playThrough(eng::Harness& harness, TalkController& talk, const std::function<void()>& step,
                 const std::function<void(int group)>& atLine, const std::function<void()>& atQuestion) {
    const eng::Vec2 screen = qptest::visibleArea().origin + eng::Vec2(375, 700);
    int group = 0;
    for (int frame = 0; talk.getState() != TalkController::STATE_END; ++frame) {
        ASSERT_LT(frame, 20000) << "the talk does not end";
        step();
        // Waits for the yes button to reach full scale, so atQuestion does not measure it while it
        // is still growing. After the no, the state is not yet STATE_END; a caller that needs the
        // end has to step on to it.
        if (talk.getState() == TalkController::STATE_CONFIRM && harness.isOnScreen(talk.getYesButton()) &&
            talk.getYesButton()->getScale() >= 1) {
            atQuestion();
            KeyTouch::tap(talk.getNoButton());
            return;
        }
        // Taps fall on frames 0, 4, 8 and so on. The group is counted before the tap, since that
        // tap moves the talk on.
        if (talk.getState() != TalkController::STATE_TALK || frame % 4) continue;
        if (harness.isOnScreen(talk.getTapLabel())) atLine(++group);
        harness.tap(screen);
    }
}

}  // namespace screentest
