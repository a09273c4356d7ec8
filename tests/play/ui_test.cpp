// The in-game interface: the counters' display rules, the pause menu and its choices, the desktop keys
// (arrows flick, Esc opens the menu or closes the top dialog), and leaving the play.
#include <algorithm>

#include "PlayFixture.h"
#include "display/SceneUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/Character.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameController.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/PuzzleRoutes.h"
#include "puzzle/TutorialSquare.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiMenu.h"
#include "puzzle/UiPuzzle.h"
#include "ui/AlertDialog.h"
#include "ui/DialogUtil.h"
#include "ui/KeyTouch.h"
#include "ui/NumNode.h"
#include "ui/PageDialog.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

// The number a digit node shows, read from its digit pictures left to right.
std::string shown(const NumNode* number) {
    std::vector<const eng::Sprite*> digits;
    for (const eng::Node* child : number->getChildren())
        digits.push_back(dynamic_cast<const eng::Sprite*>(child));
    std::sort(digits.begin(), digits.end(),
              [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
    std::string out;
    for (const eng::Sprite* digit : digits) {
        const std::string& name = digit->getFrameName();
        out += name[name.size() - 5];
    }
    return out;
}

class CounterTest : public PlayTest {
protected:
    std::unique_ptr<UiPuzzle> counters(bool isCleared, int steps = 10, int perfect = 5) {
        mHarness->runScene(eng::Scene::create());
        Stage stage{1, 4, 4, 0, 0, steps, perfect};
        auto ui = std::make_unique<UiPuzzle>(UiPuzzle::Data{stage, isCleared});
        mHarness->runningScene()->addChild(ui->getNode());
        return ui;
    }
    void moves(UiPuzzle& ui, int n) {
        for (int i = 0; i < n; ++i) ui.addSlipCount();
        step(30);  // the badge's flip
    }
};

TEST_F(CounterTest, TheStepCounterFlipsToTheStepsLeftAndStopsAtZero) {
    auto ui = counters(false);
    EXPECT_EQ(shown(ui->getStepNum()), "10");
    moves(*ui, 3);
    EXPECT_EQ(shown(ui->getStepNum()), "7");
    EXPECT_EQ(ui->getStepNode()->getRotation3D().y, 0.0f);
    moves(*ui, 9);  // 12 moves on a step count of 10
    EXPECT_EQ(ui->getShownRest(), 0);
    EXPECT_EQ(shown(ui->getStepNum()), "0");
}

TEST_F(CounterTest, TheStepBadgeTurnsInPerspectiveWhileItFlips) {
    auto ui = counters(false);
    // The edges of the badge as drawn: the left and right heights, and how far the anchor is from each.
    struct Edges {
        float left, right, toLeft, toRight;
    };
    auto badgeEdges = [&] {
        for (const eng::DrawCommand& c : mHarness->drawList().commands) {
            if (c.node->getParent() != ui->getStepNode()) continue;
            const eng::Vec2 centre = eng::Vec2(362, 1210);
            return Edges{c.quad[2].position.y - c.quad[0].position.y,
                         c.quad[3].position.y - c.quad[1].position.y, centre.x - c.quad[0].position.x,
                         c.quad[1].position.x - centre.x};
        }
        ADD_FAILURE() << "the step badge draws nothing";
        return Edges{};
    };
    step();
    const Edges rest = badgeEdges();
    EXPECT_GT(rest.left, 0.0f);
    EXPECT_FLOAT_EQ(rest.left, rest.right);

    ui->addSlipCount();
    step(3);  // most of the way into the first half of the turn
    const Edges turning = badgeEdges();
    // One edge comes nearer and shows taller than at rest, the other goes away and shrinks; the near
    // half is the wider one. A flat squash would keep both edges as tall as at rest.
    const float nearEdge = std::max(turning.left, turning.right),
                farEdge = std::min(turning.left, turning.right);
    EXPECT_GT(nearEdge, rest.left * 1.08f);
    EXPECT_LT(farEdge, rest.left * 0.92f);
    EXPECT_EQ(turning.left > turning.right, turning.toLeft > turning.toRight);
    step(30);
    const Edges after = badgeEdges();
    EXPECT_FLOAT_EQ(after.left, rest.left);
    EXPECT_FLOAT_EQ(after.right, rest.right);
}

TEST_F(CounterTest, ThePerfectCounterHidesUntilShownAndIsLostOncePastReach) {
    auto ui = counters(false);
    EXPECT_TRUE(ui->getUnknownLabel()->isVisible());
    EXPECT_FALSE(ui->getPerfectNum()->isVisible());
    moves(*ui, 2);
    ui->showPerfectCount();  // the hint was opened
    EXPECT_FALSE(ui->getUnknownLabel()->isVisible());
    EXPECT_TRUE(ui->getPerfectNum()->isVisible());
    EXPECT_EQ(shown(ui->getPerfectNum()), "3");
    moves(*ui, 3);  // five moves, not on the goal: a perfect clear is out of reach
    EXPECT_FALSE(ui->getPerfectBase()->isVisible());
    EXPECT_TRUE(ui->getPerfectLostBase()->isVisible());
    EXPECT_FALSE(ui->getPerfectNum()->isVisible());

    // A stage cleared before shows the number from the start; a clear in exactly five keeps it at 0.
    auto cleared = counters(true);
    EXPECT_EQ(cleared->getUnknownLabel(), nullptr);
    EXPECT_TRUE(cleared->getPerfectNum()->isVisible());
    EXPECT_EQ(shown(cleared->getPerfectNum()), "5");
    moves(*cleared, 5);
    cleared->clearGame();
    EXPECT_TRUE(cleared->getPerfectBase()->isVisible());
    EXPECT_FALSE(cleared->getPerfectLostBase()->isVisible());
    EXPECT_EQ(shown(cleared->getPerfectNum()), "0");
}

class MenuTest : public PlayTest {
protected:
    MenuDialog* menu() const { return controller()->getUiMenu()->getMenuDialog(); }
    void openMenu() {
        tap(controller()->getUiButtons()->getMenuButton(), 50);
        ASSERT_TRUE(menu()->isVisible());
    }
};

TEST_F(MenuTest, TheMenuNamesThePlayPausesItAndClosesBackToPlay) {
    open(areaParam(1, 2));
    openMenu();
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    EXPECT_EQ(menu()->getTitle(), "Sushi Bar");
    EXPECT_EQ(menu()->getSubTitle(), "Stage 2");
    EXPECT_TRUE(controller()->getUiMenu()->getStamina()->isVisible());
    drag(0);  // the open menu takes every touch
    step(10);
    EXPECT_TRUE(controller()->getCharacter()->isState(Character::STOP));
    tap(menu()->getButton(MenuDialog::CLOSE), 40);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_FALSE(controller()->getUiMenu()->getStamina()->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::NORMAL));

    SceneGameMain::Param challenge = stageParam(301);
    challenge.playType = 1;
    challenge.chara_id = 3;
    open(challenge);
    EXPECT_EQ(menu()->getTitle(), "Tuna");
    EXPECT_EQ(menu()->getSubTitle(), "Puzzle challenge");
}

TEST_F(MenuTest, TheFirstRunStageCannotBeLeftForTheMap) {
    markKindsIntroduced();
    SceneGameMain::Param param = areaParam(99999, 1);
    mHarness->runScene(SceneGameMain::createScene(param));
    // Through the rules guide and the rock's page first.
    ASSERT_TRUE(restAsPerson());
    openMenu();
    tap(menu()->getButton(MenuDialog::BACK), 40);
    Dialog* top = KeyTouch::findTopDialog(mHarness->runningScene());
    auto* alert = dynamic_cast<AlertDialog*>(top);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getMsg(), "Finish this stage first.");
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    EXPECT_FALSE(eng::Director::getInstance()->isQuitRequested());
}

TEST_F(MenuTest, TheGuideListOpensADetailInPlaceAndGoesBack) {
    open(areaParam(1, 1));
    openMenu();
    tap(menu()->getButton(MenuDialog::COMMENTARY), 50);
    PageDialog* guide = TutorialSquare::getInstance()->getDialog();
    ASSERT_TRUE(guide && guide->isVisible());
    eng::Node* page = guide->getPageNode(0);
    eng::Node* list = page->getChildByTag(TutorialSquare::kListTag);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(guide->getCloseBtn()->isVisible()) << "the list closes from any page";
    tap(findButton(list, TutorialSquare::kDetailButton), 30);
    eng::Node* detail = page->getChildByTag(TutorialSquare::kDetailTag);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(guide->getNextBtn()->isVisible()) << "no page turning inside a detail";
    tap(findButton(detail, TutorialSquare::kBackButton), 30);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(page->getChildByTag(TutorialSquare::kDetailTag), nullptr);
    EXPECT_TRUE(guide->getNextBtn()->isVisible());
}

TEST_F(MenuTest, ArrowKeysFlickAndEscOpensTheMenuOrClosesTheTopDialog) {
    open(areaParam(1, 1));
    mHarness->key(eng::KeyCode::Up);
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller()->getCharacter()->getNowIndex(), GameCalculator::xyToIndex(0, 3));
    EXPECT_EQ(controller()->getCount(), 1);

    mHarness->key(eng::KeyCode::Escape);
    step(50);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    mHarness->key(eng::KeyCode::Right);  // the menu takes the key's touches
    step(10);
    EXPECT_TRUE(controller()->getCharacter()->isState(Character::STOP));
    mHarness->key(eng::KeyCode::Escape);
    step(50);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::NORMAL));

    mHarness->key(eng::KeyCode::Right);
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
}

TEST_F(MenuTest, BackToTheMapGoesToTheAreaSceneOrEndsTheProgramWithoutOne) {
    open(areaParam(1, 1));
    openMenu();
    tap(menu()->getButton(MenuDialog::BACK), 20);
    EXPECT_TRUE(controller()->isState(GameController::END));
    EXPECT_TRUE(eng::Director::getInstance()->isQuitRequested());

    eng::Scene* map = nullptr;
    PuzzleRoutes::areaScene() = [&map] { return map = eng::Scene::create(); };
    open(areaParam(1, 1));
    openMenu();
    tap(menu()->getButton(MenuDialog::BACK), 20);
    mHarness->step(100);
    PuzzleRoutes::areaScene() = nullptr;
    EXPECT_EQ(mHarness->runningScene(), map);
}

}  // namespace
}  // namespace playtest
