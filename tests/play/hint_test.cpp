// The hint: the silent replay of a stored solution page by page, the hint pages with their labels and
// page turning, and the unlock flow behind a rewarded video with each outcome the host reports.
#include "puzzle/Hint.h"
#include "PlayFixture.h"
#include "bridge/AdvertiseManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/Barricade.h"
#include "puzzle/Character.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameController.h"
#include "puzzle/GameData.h"
#include "puzzle/HintDialog.h"
#include "puzzle/Jump.h"
#include "puzzle/Simulator.h"
#include "puzzle/Square.h"
#include "puzzle/StageData.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiPuzzle.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/DialogUtil.h"
#include "ui/FlickLayer.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

class HintTest : public PlayTest {
protected:
    // Builds a fresh replay from the stored stage, its squares and its barricades, without opening
    // a scene.
    std::unique_ptr<Simulator> replay(int stageId) {
        const Stage stage = StageData::selectStage(stageId);
        // The board size is shared static data, so it is set before the simulator is built. It
        // also stays set for the cell helper, which then works for the stage replayed last.
        GameCalculator::mData = {stage.width, stage.height};
        return std::make_unique<Simulator>(stage, StageData::selectStageSquareList(stageId),
                                           StageData::selectStageBarricadeList(stageId));
    }
    // The result depends on the shared board size, so call this after replay or after a stage has
    // been opened.
    static int cell(int x, int y) { return GameCalculator::xyToIndex(x, y); }
    // Asks the controller each time instead of keeping a pointer, so it still fits after a test
    // has opened another stage.
    Hint* hint() const { return controller()->getHint(); }
    std::string hintLabel() const { return hint()->getHintDialog()->getHintLabel()->getString(); }
    std::string pageLabel() const { return hint()->getHintDialog()->getPageLabel()->getString(); }
    void waitTurn() {
        // The outcome of the wait is not checked here. A turn that does not finish within 120
        // steps shows up in the page and label checks that follow.
        mHarness->stepUntil([this] { return !hint()->getHintDialog()->isMoving(); }, 120);
    }
};

TEST_F(HintTest, EachPageShowsTheBoardBeforeItsCountedMoveFacingTheFlickToMake) {
    struct Page {
        int stageId, page;
        int x, y;
        GameDefine::eDIRECTION next;
    } pages[] = {
        {101, 1, 0, 0, GameDefine::UP},
        {101, 2, 0, 3, GameDefine::RIGHT},
        // The flick from ground to ground counts for nothing, so page 1 comes after it.
        {103, 1, 1, 0, GameDefine::UP},
        {103, 2, 1, 3, GameDefine::RIGHT},
        {103, 3, 4, 3, GameDefine::DOWN},
        // The push from rest is replayed before page 1.
        {104, 1, 0, 0, GameDefine::RIGHT},
        {104, 2, 1, 0, GameDefine::UP},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE("stage " + std::to_string(p.stageId) + " page " + std::to_string(p.page));
        // Each case gets its own simulator, so a page is reached from the start and not by way of
        // the case before it.
        auto sim = replay(p.stageId);
        sim->simulate(p.page);
        // Page n shows the board after n - 1 counted moves. Page 3 of stage 103 has a count of 2,
        // with the piece at (4, 3) about to go down.
        EXPECT_EQ(sim->getCount(), p.page - 1);
        EXPECT_EQ(sim->getCharacter()->getNowIndex(), cell(p.x, p.y));
        EXPECT_EQ(sim->getNextDirection(), p.next);
        // The piece is already turned towards the coming flick, although that flick has not been
        // made.
        EXPECT_EQ(sim->getCharacter()->getViewDirection(), p.next);
    }
    auto sim = replay(104);
    sim->simulate(2);
    // Page 2 has replayed the uncounted push from rest and the counted flick to the right, which
    // makes two pushes. The animal's single step matches the count of 1.
    EXPECT_TRUE(sim->getField()->getBarricade(cell(3, 0))->isType(StageBarricade::CRAP)) << "pushed twice";
    EXPECT_TRUE(sim->getField()->getBarricade(cell(3, 3))->isType(StageBarricade::ANIMAL)) << "stepped once";
}

TEST_F(HintTest, AnEarlierPageRebuildsTheBoardAndTheReplayStaysSilent) {
    auto sim = replay(103);
    // Drops sounds recorded before the replay, so the history checked below belongs to the replay
    // alone.
    mHarness->audio().clear();
    sim->simulate(3);  // across the crack and over the jump pad
    // The flag is static, and code outside the simulator would see it too, so it must be down
    // again once simulate returns.
    EXPECT_FALSE(GameData::isSimulate);
    EXPECT_TRUE(mHarness->audio().history().empty()) << "no sound during a replay";
    // The cast also checks that the cell holds a jump pad. The pad was crossed on the way from (1,
    // 3) to (4, 3), so its state shows whether the replay started an animation.
    auto* pad = dynamic_cast<Jump*>(sim->getField()->getSquare(cell(2, 3)));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getState(), Jump::IDLE) << "the pad skipped its animation";
    // The first counted flick ran from (1, 0) up to (1, 3) and crossed this crack, which can no
    // longer be entered.
    EXPECT_FALSE(sim->getField()->getSquare(cell(1, 2))->canSlipTo());

    // One page back from the last: the board is built again, the crack whole until page 2 is replayed.
    sim->simulate(2);
    // The count starts again with the rebuilt board: one counted move for page 2, not one added to
    // the two of page 3.
    EXPECT_EQ(sim->getCount(), 1);
    EXPECT_EQ(sim->getCharacter()->getNowIndex(), cell(1, 3));
    EXPECT_EQ(sim->getNextDirection(), GameDefine::RIGHT);
    sim->simulate(1);
    EXPECT_EQ(sim->getCharacter()->getNowIndex(), cell(1, 0));
    // Page 1 stops before the flick that crosses the crack. That it can be entered again shows the
    // board was rebuilt and not just the piece moved back.
    EXPECT_TRUE(sim->getField()->getSquare(cell(1, 2))->canSlipTo());
    // The same page again changes nothing.
    sim->simulate(1);
    EXPECT_EQ(sim->getCharacter()->getNowIndex(), cell(1, 0));
    EXPECT_EQ(sim->getHintIndex(), 1);
    EXPECT_FALSE(GameData::isSimulate);
}

TEST_F(HintTest, PagesTurnOneAtATimeWithTheirLabelsAndButtons) {
    SceneGameMain::Param param = stageParam(103);
    // Starts the stage with the hint already unlocked, so the button leads to the pages without
    // the question about a video.
    param.isHintOpened = true;
    open(param);
    tap(controller()->getUiButtons()->getHintButton());
    HintDialog* pages = hint()->getHintDialog();
    EXPECT_TRUE(pages->isVisible()) << "an opened hint shows its pages at once";
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    EXPECT_EQ(hintLabel(), "Flick up");
    // The stored solution has four flicks, but the one from ground to ground is not counted, so it
    // gets no page and the total is 3.
    EXPECT_EQ(pageLabel(), "1 / 3");
    EXPECT_FALSE(pages->getBackButton()->isVisible());
    EXPECT_TRUE(pages->getNextButton()->isVisible());

    pages->movePage(true);
    pages->movePage(true);  // ignored while the first turn runs
    waitTurn();
    // Had the second call been queued or run at once, this would be page 3.
    EXPECT_EQ(pages->getPage(), 2);
    EXPECT_EQ(hintLabel(), "Flick right");
    EXPECT_EQ(pageLabel(), "2 / 3");
    EXPECT_TRUE(pages->getBackButton()->isVisible());
    // The even pages show on the second page node, now in place; the first has slid out.
    EXPECT_FLOAT_EQ(pages->getPageNode(1)->getPositionX(), float(pages->getPageX()));
    EXPECT_FLOAT_EQ(pages->getPageNode(0)->getPositionX(),
                    float(pages->getPageX()) - HintDialog::kPageStride);

    // A finger dragged to the left brings the next page.
    const eng::Vec2 centre = pages->getFlickLayer()->convertToWorldSpace(eng::Vec2(0, 0));
    // Touches are given in world coordinates, hence the conversion of the layer's origin. The drag
    // goes 120 to the left.
    mHarness->drag(centre, centre + eng::Vec2(-120, 0), 4);
    waitTurn();
    EXPECT_EQ(pages->getPage(), 3);
    EXPECT_EQ(hintLabel(), "Flick down");
    EXPECT_FALSE(pages->getNextButton()->isVisible());
    // On the last page a further turn is refused, so the number can be checked at once without
    // waiting for a movement.
    pages->movePage(true);
    EXPECT_EQ(pages->getPage(), 3);

    tap(pages->getBackButton(), 40);
    EXPECT_EQ(pages->getPage(), 2);
    EXPECT_EQ(hintLabel(), "Flick right");

    tap(findButton(pages, HintDialog::kCloseButton), 30);
    EXPECT_FALSE(pages->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::NORMAL));
    EXPECT_TRUE(controller()->getUiPuzzle()->isPerfectShown());
}

// With no solution stored the dialog must still open, and its label stays empty instead of naming
// a direction.
TEST_F(HintTest, PagesOfASolutionTooShortStayUnlabelled) {
    SceneGameMain::Param param = stageParam(402);  // no stored solution
    param.isHintOpened = true;
    open(param);
    tap(controller()->getUiButtons()->getHintButton());
    EXPECT_TRUE(hint()->getHintDialog()->isVisible());
    EXPECT_EQ(hintLabel(), "");
}

TEST_F(HintTest, OnAWideScreenThePagesCancelTheBoardsShift) {
    // Replaces the fixture's harness, so the stage has to be opened after this line to be laid out
    // for the wider screen.
    mHarness = std::make_unique<eng::Harness>(eng::Size(1000, 1334));
    open(stageParam(101));
    // 0.65 * 125 is 81.25, which leaves -25.25. The cast cuts towards zero and gives -25, where
    // rounding down would give -26.
    EXPECT_EQ(hint()->getHintDialog()->getPageX(), int(56 - 0.65 * 125));
}

// One outcome of the hint video, as the host reports it.
struct Outcome {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and reach the
    // advertising manager through its singleton.
    void (*report)();
    bool opens;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outcome.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.name;
}

class HintUnlockTest : public HintTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(HintUnlockTest, TheVideoOutcomeDecidesWhetherTheHintOpens) {
    const Outcome& outcome = GetParam();
    open(areaParam(1, 1));
    tap(controller()->getUiButtons()->getHintButton());
    ConfirmDialog* confirm = hint()->getConfirmDialog();
    ASSERT_TRUE(confirm->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    // Clears the calls made while opening the stage. The comparison with a list of one then also
    // proves that the video is requested just once.
    mHost->clear();
    tap(findButton(confirm, DialogUtil::kYesButtonFile), 30);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showAdRewardedVideoHint()"});
    outcome.report();
    step(40);
    // A finished request is not enough to unlock: the hint opens for the rewarded outcome and
    // stays locked for the other two.
    EXPECT_EQ(hint()->isOpened(), outcome.opens);

    if (outcome.opens) {
        AlertDialog* thanks = hint()->getThankDialog();
        ASSERT_TRUE(thanks->isVisible());
        // Closing the thanks leads on to the hint pages by itself, without another tap of the hint
        // button.
        tap(findButton(thanks, DialogUtil::kCloseButtonFile), 60);
        ASSERT_TRUE(hint()->getHintDialog()->isVisible());
        tap(findButton(hint()->getHintDialog(), HintDialog::kCloseButton), 30);
        EXPECT_TRUE(controller()->getUiButtons()->getHintMark()->isVisible());
        EXPECT_TRUE(controller()->getUiPuzzle()->isPerfectShown());
    } else if (hint()->getErrorDialog()->isVisible()) {
        tap(findButton(hint()->getErrorDialog(), DialogUtil::kCloseButtonFile), 30);
    }
    // Whichever way the video ended, no dialog may remain and play must go on. An outcome without
    // an error dialog is accepted as well.
    EXPECT_FALSE(KeyTouch::findTopDialog(mHarness->runningScene()));
    EXPECT_TRUE(controller()->isState(GameController::NORMAL));
    EXPECT_EQ(controller()->getUiButtons()->getHintMark()->isVisible(), outcome.opens);

    // The next tap of the hint button opens the pages directly only once unlocked.
    tap(controller()->getUiButtons()->getHintButton());
    // Exactly one of the two dialogs opens: the pages when unlocked, otherwise the question about
    // the video again.
    EXPECT_EQ(hint()->getHintDialog()->isVisible(), outcome.opens);
    EXPECT_EQ(hint()->getConfirmDialog()->isVisible(), !outcome.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HintUnlockTest,
    ::testing::Values(
        Outcome{"rewarded",
                [] {
                    // The reward arrives before the video closes. The "closed" case sends the same
                    // closing call without a reward, so it is the reward that makes the
                    // difference.
                    AdvertiseManager::getInstance()->jniCallbackRewardedHint();
                    AdvertiseManager::getInstance()->jniCallbackCloseHint();
                },
                true},
        Outcome{"closed", [] { AdvertiseManager::getInstance()->jniCallbackCloseHint(); }, false},
        Outcome{"not loaded", [] { AdvertiseManager::getInstance()->jniCallbackNoLoadHint(); }, false}),
    [](const auto& test) {
        // GoogleTest does not accept spaces in parameter names, so "not loaded" becomes
        // "not_loaded".
        std::string name = test.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(HintTest, DecliningTheVideoLeavesTheHintLocked) {
    open(areaParam(1, 1));
    tap(controller()->getUiButtons()->getHintButton());
    // Opening the stage may have called the host, so the list is emptied before the answer is
    // given.
    mHost->clear();
    tap(findButton(hint()->getConfirmDialog(), DialogUtil::kNoButtonFile), 30);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(controller()->isState(GameController::NORMAL));
    EXPECT_FALSE(hint()->isOpened());
}

}  // namespace
}  // namespace playtest
