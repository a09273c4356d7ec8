// The puzzle screen as a player sees it, on the shipped content with the built pictures: every board
// cell of every shipped stage lies on screen and clear of the interface in play, and inside the window
// of the hint pages; the buttons of the screen and of its dialogs lie on screen, drawn over everything; on
// the clear and failure screens the heart gauge leaves the counters free and its button offers the video.
#include <string>
#include <vector>

#include "ShippedPlayFixture.h"
#include "puzzle/EffectClear.h"
#include "puzzle/EffectFail.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameController.h"
#include "puzzle/Hint.h"
#include "puzzle/HintDialog.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/Simulator.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiMenu.h"
#include "puzzle/UiPuzzle.h"
#include "stagelib/Layout.h"
#include "support/ScreenCheck.h"
#include "ui/ConfirmDialog.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

class ScreenLayoutTest : public ShippedPlayTest {
protected:
    static eng::Rect visible() { return qptest::visibleArea(); }
    // The world bounds of each cell of the live board, the board drawn by `field`.
    static std::vector<eng::Rect> cellRects(const Field* field) {
        std::vector<eng::Rect> out;
        const auto [width, height] = GameCalculator::mData;
        for (int index = 0; index < width * height; ++index) {
            const eng::Vec2 c = GameCalculator::indexToPosition(index);
            const eng::Rect local(c.x - GameCalculator::kCellWidth / 2, c.y - GameCalculator::kCellHeight / 2,
                                  GameCalculator::kCellWidth, GameCalculator::kCellHeight);
            out.push_back(qptest::worldRect(field->getNode(), local));
        }
        return out;
    }
    // With the gauge and its recovery button on display over a result screen: no part of it overlaps what
    // the counters draw, and its buttons and the screen's are each topmost at their centres.
    void expectGaugeClearOfTheCounters(Stamina* gauge, eng::Node* buttons, const std::string& screen) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(mHarness->stepUntil([&] { return mHarness->isOnScreen(gauge->getRecoveryButton()); }, 900));
        step(10);
        const eng::DrawList& list = mHarness->drawList();
        const std::vector<eng::Rect> counters = qptest::drawnBounds(list, controller()->getUiPuzzle()->getNode());
        ASSERT_FALSE(counters.empty());
        for (const eng::Rect& part : qptest::drawnBounds(list, gauge)) {
            for (const eng::Rect& counter : counters) {
                const eng::Rect both = part.intersection(counter);
                EXPECT_EQ(both.size.width * both.size.height, 0.0f)
                    << "the gauge at " << qptest::describe(part) << " covers the counters at "
                    << qptest::describe(counter);
            }
        }
        EXPECT_EQ(qptest::buttonsNotOnTop(list, gauge, visible()), std::vector<std::string>{});
        EXPECT_EQ(qptest::buttonsNotOnTop(list, buttons, visible()), std::vector<std::string>{});
        // Its button still offers the video, in a dialog over the whole screen.
        tap(gauge->getRecoveryButton(), 60);
        ConfirmDialog* offer = gauge->getConfirmDialog();
        ASSERT_TRUE(mHarness->isOnScreen(offer));
        EXPECT_EQ(qptest::buttonsNotOnTop(mHarness->drawList(), offer, visible()), std::vector<std::string>{});
    }
    static std::string cellName(int index) {
        const int width = GameCalculator::mData.first;
        return "cell (" + std::to_string(index % width) + ", " + std::to_string(index / width) + ")";
    }
};

TEST_F(ScreenLayoutTest, EveryCellOfEveryShippedBoardIsClearOfTheInterfaceAndInsideTheHintPage) {
    const std::vector<int> stages = shippedStages();
    ASSERT_GT(stages.size(), 90u);
    for (int stageId : stages) {
        SCOPED_TRACE("stage " + std::to_string(stageId));
        openShipped(stageId);
        const eng::DrawList& list = mHarness->drawList();
        std::vector<eng::Rect> interface = qptest::drawnBounds(list, controller()->getUiPuzzle()->getNode());
        for (const eng::Rect& r : qptest::drawnBounds(list, controller()->getUiButtons()->getNode()))
            interface.push_back(r);
        ASSERT_FALSE(interface.empty());
        const std::vector<eng::Rect> cells = cellRects(controller()->getField());
        for (size_t i = 0; i < cells.size(); ++i) {
            const eng::Rect& cell = cells[i];
            EXPECT_TRUE(visible().intersection(cell) == cell)
                << cellName(int(i)) << " at " << qptest::describe(cell) << " lies off the screen";
            for (const eng::Rect& part : interface) {
                EXPECT_EQ(part.intersection(cell).size.width * part.intersection(cell).size.height, 0.0f)
                    << cellName(int(i)) << " at " << qptest::describe(cell)
                    << " is covered by the interface at " << qptest::describe(part);
            }
        }

        tap(controller()->getUiButtons()->getHintButton(), 60);
        HintDialog* pages = controller()->getHint()->getHintDialog();
        ASSERT_TRUE(pages && pages->isVisible());
        // The page window, measured from what the first page draws inside it.
        eng::Rect window;
        bool found = false;
        for (const eng::DrawCommand& c : mHarness->drawList().commands) {
            if (c.hasClip && qptest::isUnder(c.node, pages->getPageNode(0))) {
                window = c.clip;
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << "the first hint page draws nothing";
        const std::vector<eng::Rect> pageCells = cellRects(pages->getReplay(0)->getField());
        for (size_t i = 0; i < pageCells.size(); ++i) {
            const eng::Rect& cell = pageCells[i];
            EXPECT_TRUE(window.intersection(cell) == cell)
                << cellName(int(i)) << " at " << qptest::describe(cell)
                << " on the hint page is cut by its window " << qptest::describe(window);
        }
        if (HasFailure()) return;  // one stage's report is enough to see the fault
    }
}

TEST_F(ScreenLayoutTest, TheLayoutLimitLiesUnderTheDrawnCountersAndInsideTheHintWindow) {
    // The stage tools' limit, measured against the pictures the game draws.
    openShipped(shippedStages().front());
    const eng::Node* board = controller()->getField()->getNode();
    float lowest = 1e9f;
    for (const eng::Rect& r :
         qptest::drawnBounds(mHarness->drawList(), controller()->getUiPuzzle()->getNode()))
        lowest = std::min(lowest, r.getMinY());
    const float limit = board->convertToWorldSpace(eng::Vec2(0, stagetool::maxBoardTop())).y;
    EXPECT_LE(limit, lowest) << "the counters reach down to " << lowest;
    EXPECT_FLOAT_EQ(lowest, board->convertToWorldSpace(eng::Vec2(0, stagetool::kCountersBottom)).y)
        << "the counters' pictures changed: the stage tools' limit should follow";
}

TEST_F(ScreenLayoutTest, TheButtonsOfThePlayTheMenuAndTheHintPagesAreDrawnOnTop) {
    openShipped(shippedStages().front());
    eng::Node* scene = mHarness->runningScene();
    EXPECT_EQ(qptest::buttonsNotOnTop(mHarness->drawList(), scene, visible()), std::vector<std::string>{});

    // With a dialog open, its buttons are the ones on top (the screen's lie under its dim).
    tap(controller()->getUiButtons()->getMenuButton(), 60);
    EXPECT_EQ(
        qptest::buttonsNotOnTop(mHarness->drawList(), controller()->getUiMenu()->getMenuDialog(), visible()),
        std::vector<std::string>{})
        << "the pause menu";
    tap(findButton(controller()->getUiMenu()->getMenuDialog(), "image/common/dialog/btn_dialog_close.png"),
        60);
    tap(controller()->getUiButtons()->getHintButton(), 60);
    EXPECT_EQ(
        qptest::buttonsNotOnTop(mHarness->drawList(), controller()->getHint()->getHintDialog(), visible()),
        std::vector<std::string>{})
        << "the hint pages";
}

TEST_F(ScreenLayoutTest, TheHeartGaugeOfTheClearAndTheFailureLeavesTheCountersFree) {
    setHearts(3);  // the recovery button on display
    open(areaParam(1, 3));
    step();
    ASSERT_TRUE(play({GameDefine::RIGHT, GameDefine::LEFT, GameDefine::DOWN, GameDefine::RIGHT, GameDefine::UP}));
    ASSERT_EQ(controller()->getResult(), GameController::RESULT_CLEAR);
    expectGaugeClearOfTheCounters(controller()->getEffectClear()->getStamina(),
                                  controller()->getEffectClear()->getBoardNode(), "the clear");

    openShipped(shippedStages().front());
    // Back and forth along one line until the moves run out.
    for (int flick = 0; flick < 100 && settle() && !controller()->isResultDecided(); ++flick) drag(flick % 2);
    ASSERT_EQ(controller()->getResult(), GameController::RESULT_FAIL);
    expectGaugeClearOfTheCounters(controller()->getEffectFail()->getStamina(),
                                  controller()->getEffectFail()->getBoardNode(), "the failure");
}

}  // namespace
}  // namespace playtest
