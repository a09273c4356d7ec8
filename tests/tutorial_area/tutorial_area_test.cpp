// The first-run tutorial area: the walk in behind the mask, the invitation and the hops, the square
// that opens the tutorial stage, the cleared square with its stars and the walk out to the map for good,
// the keyboard, and the whole road from the stage's clear to the area map.
#include <string>

#include "TutorialAreaFixture.h"
#include "area/AreaParam.h"
#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "display/Util.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "puzzle/EffectClear.h"
#include "puzzle/GameController.h"
#include "puzzle/PuzzleRoutes.h"
#include "puzzle/SceneGameMain.h"
#include "support/ScreenCheck.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace tutorialtest {
namespace {

using Settings = UserDefaultManager;

class SceneTutorialAreaTest : public TutorialAreaTest {
protected:
    float centreX() const { return Util::getDisplayCenterPos().x; }
    bool invitationShown() const {
        AlertDialog* invitation = tutorialArea()->getInvitation();
        return invitation && invitation->isVisible() && invitation->getBody()->getScale() == 1.0f;
    }
    // Steps through the walk in until the invitation has popped in; the frames it took.
    int walkInToInvitation() {
        int frames = 0;
        while (!invitationShown() && frames < 400) {
            mHarness->step();
            ++frames;
        }
        return frames;
    }
    void closeInvitation() { tap(qptest::buttonsIn(tutorialArea()->getInvitation()).front()); }
};

TEST_F(SceneTutorialAreaTest, TheCharacterWalksInBehindTheMaskInvitesAndThenHopsEveryThreeSeconds) {
    SceneTutorialArea* scene = openTutorialArea();
    EXPECT_EQ(scene->getStars(), 0);
    // Off screen on the left, one frame into the walk.
    EXPECT_NEAR(scene->getContainer()->getPositionX(), SceneTutorialArea::kStartX, 3.0f);
    EXPECT_EQ(scene->getContainer()->getPositionY(), SceneTutorialArea::kGroundY);
    EXPECT_TRUE(scene->getStageSquare()->getSprite()->isVisible());
    EXPECT_EQ(scene->getStageSquare()->getSprite()->getFrameName(), "area_square_01.png");
    EXPECT_TRUE(isMasked());

    // Halfway in, a tap on the square is kept away by the mask.
    mHarness->step(89);
    EXPECT_LT(scene->getContainer()->getPositionX(), centreX());
    tap(scene->getStageSquare());
    EXPECT_EQ(tutorialArea(), scene) << "the stage opened during the walk";

    // The walk takes 3 s; the invitation follows 0.2 s after the character stops.
    int frames = 0;
    while (scene->getContainer()->getPositionX() < centreX() && frames < 400) {
        mHarness->step();
        ++frames;
    }
    EXPECT_NEAR(1 + 89 + 30 + frames, 180, 2);
    EXPECT_EQ(scene->getInvitation(), nullptr);
    mHarness->step(11);
    EXPECT_EQ(scene->getInvitation(), nullptr) << "shown before 0.2 s";
    mHarness->step(2);
    ASSERT_NE(scene->getInvitation(), nullptr);
    EXPECT_FALSE(isMasked()) << "the mask goes before the invitation";
    EXPECT_EQ(scene->getInvitation()->getMsg(), MsgManager::getInstance()->getMsg("tutorial_area_1"));
    walkInToInvitation();

    // The open invitation takes every touch; the character stands still until it is closed.
    tap(scene->getStageSquare());
    EXPECT_EQ(tutorialArea(), scene);
    mHarness->step(200);
    EXPECT_EQ(scene->getHeroNode()->getActionByTag(SceneTutorialArea::kHopTag), nullptr);
    closeInvitation();
    EXPECT_FALSE(scene->getInvitation()->isVisible());
    EXPECT_TRUE(scene->isHopping());

    // Hops start on every 180th frame and land where they began.
    for (int hop = 0; hop < 2; ++hop) {
        while (scene->getFrameCount() % SceneTutorialArea::kHopFrames != SceneTutorialArea::kHopFrames - 1)
            mHarness->step();
        EXPECT_EQ(scene->getHeroNode()->getActionByTag(SceneTutorialArea::kHopTag), nullptr);
        mHarness->step();
        EXPECT_NE(scene->getHeroNode()->getActionByTag(SceneTutorialArea::kHopTag), nullptr) << "hop " << hop;
        mHarness->step(9);
        EXPECT_GT(scene->getHeroNode()->getPositionY(), 10.0f);
        mHarness->step(30);
        EXPECT_EQ(scene->getHeroNode()->getActionByTag(SceneTutorialArea::kHopTag), nullptr);
        EXPECT_EQ(scene->getHeroNode()->getPosition(), eng::Vec2(0, 0));
    }

    // The two pictures take turns every 90 frames.
    for (int i = 0; i < 200; ++i) {
        const bool first = (scene->getFrameCount() / 90) % 2 == 0;
        ASSERT_EQ(scene->getHeroPicture1()->isVisible(), first) << "frame " << scene->getFrameCount();
        ASSERT_EQ(scene->getHeroPicture2()->isVisible(), !first) << "frame " << scene->getFrameCount();
        mHarness->step();
    }

    // The square plays the tutorial stage for free, also while the character hops.
    while (scene->getHeroNode()->getActionByTag(SceneTutorialArea::kHopTag) == nullptr) mHarness->step();
    tap(scene->getStageSquare());
    ASSERT_TRUE(stepUntilGame());
    const SceneGameMain::Param& param = game()->getParam();
    EXPECT_EQ(param.area_id, 99999);
    EXPECT_EQ(param.stage_no, 1);
    EXPECT_TRUE(param.isTutorial);
    EXPECT_EQ(param.areaStageUser.area_id, 99999);
    EXPECT_EQ(StaminaManager::getInstance()->getInfo().heartCount, StaminaManager::kMaxHeart);
}

struct ClearedCase {
    const char* name;
    int stars;
    const char* squareFrame;
};

class ClearedTutorialAreaTest : public SceneTutorialAreaTest,
                                public ::testing::WithParamInterface<ClearedCase> {};

TEST_P(ClearedTutorialAreaTest, TheSquareShowsTheStarsAndTheCharacterLeavesThroughTheGateForGood) {
    const ClearedCase& c = GetParam();
    settings()->setInt(Settings::TUTORIAL_STAGE_STAR, c.stars);
    SceneTutorialArea* scene = openTutorialArea();
    TouchSprite* square = scene->getStageSquare();
    EXPECT_TRUE(square->isDisabled());
    EXPECT_FALSE(square->getSprite()->isVisible());
    EXPECT_TRUE(square->getDisableSprite()->isVisible());
    EXPECT_EQ(square->getDisableSprite()->getFrameName(), c.squareFrame);
    EXPECT_EQ(scene->getContainer()->getPositionX(), centreX())
        << "the character already stands in the middle";
    EXPECT_TRUE(isMasked());

    // It waits 0.5 s, then walks 3 s out through the gate.
    mHarness->step(28);
    EXPECT_EQ(scene->getContainer()->getPositionX(), centreX());
    tap(square);
    EXPECT_EQ(tutorialArea(), scene) << "a cleared square cannot be played again";
    while (!settings()->getBool(Settings::IS_TUTORIAL_AREA_DONE) && scene->getFrameCount() < 400)
        mHarness->step();
    EXPECT_NEAR(scene->getFrameCount(), 30 + 180, 2);
    EXPECT_EQ(scene->getContainer()->getPositionX(), centreX() + SceneTutorialArea::kLeaveOffsetX);
    EXPECT_FALSE(isMasked());
    ASSERT_TRUE(stepUntilArea());
    EXPECT_EQ(area()->getParam()->area.area_id, settings()->getInt(Settings::CURRENT_AREA_ID));
}

INSTANTIATE_TEST_SUITE_P(Stars, ClearedTutorialAreaTest,
                         ::testing::Values(ClearedCase{"Cleared", 1, "area_square_02.png"},
                                           ClearedCase{"Perfect", 2, "area_square_03.png"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneTutorialAreaTest, TheKeyboardClosesTheInvitationAndPlaysTheSquare) {
    SceneTutorialArea* scene = openTutorialArea();
    mHarness->key(eng::KeyCode::Enter);  // the mask keeps the key's touch away as well
    mHarness->step(30);
    EXPECT_EQ(tutorialArea(), scene);
    walkInToInvitation();
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(30);
    EXPECT_FALSE(scene->getInvitation()->isVisible());
    EXPECT_TRUE(scene->isHopping());
    mHarness->key(eng::KeyCode::Enter);
    ASSERT_TRUE(stepUntilGame());
    EXPECT_TRUE(game()->getParam().isTutorial);
}

TEST_F(SceneTutorialAreaTest, FromTheClearOfTheStageBackAndOutToTheMapWhichStaysTheWay) {
    openTutorialArea();
    walkInToInvitation();
    closeInvitation();
    tap(tutorialArea()->getStageSquare());
    ASSERT_TRUE(stepUntilGame());

    // Leaving before the clear comes back to the invitation.
    PuzzleRoutes::leave(true);
    ASSERT_TRUE(stepUntilTutorialArea());
    EXPECT_EQ(tutorialArea()->getStars(), 0);
    walkInToInvitation();
    closeInvitation();
    tap(tutorialArea()->getStageSquare());
    ASSERT_TRUE(stepUntilGame());

    ASSERT_TRUE(playStoredSolution());
    EXPECT_EQ(game()->getController()->getResult(), GameController::RESULT_PERFECT);
    EXPECT_EQ(settings()->getInt(Settings::TUTORIAL_STAGE_STAR), 2);
    TouchSprite* back = nullptr;
    ASSERT_TRUE(
        mHarness->stepUntil([&] { return (back = KeyTouch::findButton(game(), EffectClear::kBackButton)); }));
    mHarness->step(30);
    tap(back);

    ASSERT_TRUE(stepUntilTutorialArea());
    EXPECT_EQ(tutorialArea()->getStars(), 2);
    EXPECT_FALSE(settings()->getBool(Settings::IS_TUTORIAL_AREA_DONE));
    ASSERT_TRUE(stepUntilArea());
    EXPECT_TRUE(settings()->getBool(Settings::IS_TUTORIAL_AREA_DONE));
    EXPECT_EQ(area()->getParam()->area.area_id, 1);
}

TEST_F(SceneTutorialAreaTest, TheClearedSquareShowsItsStarsBesideTheSushiAndTheGateStaysOnScreen) {
    settings()->setInt(Settings::TUTORIAL_STAGE_STAR, 2);
    openTutorialArea();
    mHarness->step();
    const eng::DrawList& list = mHarness->drawList();
    // The square's two stars lie 22 left and right of its centre and 11 above it.
    const TouchSprite* square = tutorialArea()->getStageSquare();
    for (float dx : {-22.0f, 22.0f}) {
        const eng::DrawCommand* over =
            qptest::topmostAt(list, square->convertToWorldSpaceAR(eng::Vec2(dx, 11)));
        EXPECT_TRUE(over && qptest::isUnder(over->node, square)) << "the star at " << dx << " is covered";
    }
    const auto gates = mHarness->findAll([](const eng::Node* n) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(n);
        return sprite && sprite->getFrameName() == SceneTutorialArea::kGateFile;
    });
    ASSERT_EQ(gates.size(), 1u);
    const eng::Rect visible = qptest::visibleArea();
    for (const eng::Rect& part : qptest::drawnBounds(list, gates.front()))
        EXPECT_TRUE(visible.intersection(part) == part)
            << "the gate at " << qptest::describe(part) << " is cut";
}

}  // namespace
}  // namespace tutorialtest
