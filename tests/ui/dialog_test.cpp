// The dialog family: layout and frame choice, the show and hide animations, the touch shield, the
// alert's and confirmation's message layout and buttons, and the page dialog's buttons and lazy pages.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "display/Util.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/UiFixture.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/PageDialog.h"
#include "ui/SlidePageView.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

using eng::Size;
using eng::Vec2;

namespace {

// A dialog whose areas are plain nodes of chosen sizes.
class SizedDialog : public Dialog {
public:
    // The sizes are set before initAutoreleased because building the layout asks for them through
    // getContentAreaNode, and the content height decides the frame picture.
    static SizedDialog* create(Size contentSize, bool hideFrame) {
        auto* dialog = new SizedDialog();
        dialog->mContentSize = contentSize;
        dialog->mHideFrame = hideFrame;
        return initAutoreleased(dialog, 1, ACTION_NONE);
    }
    // Keeps a plain pointer to the node while handing it over, so a test can read where the layout
    // put it. The pointer is good only as long as the dialog is.
    DialogArea getContentAreaNode() override {
        return {mContent = eng::Node::create(), mContentSize, mHideFrame};
    }
    DialogArea getBtnAreaNode() override { return {mButtons = eng::Node::create(), Size(10, 10), false}; }
    eng::Node* mContent = nullptr;
    eng::Node* mButtons = nullptr;

private:
    Size mContentSize;
    bool mHideFrame = false;
};

// Adds to the UI fixture a way to bring a dialog fully up before it is tapped or measured.
class DialogTest : public qptest::UiTest {
protected:
    template <typename T>
    T* shown(T* dialog) {
        // The dialog needs its parent before show(). At 60 frames a second 0.75 s is 45 frames,
        // and one more makes sure the animation has ended.
        mScene->addChild(dialog);
        dialog->show();
        mHarness->step(46);  // 0.75 s of pop-in
        return dialog;
    }
    static std::string frameOf(const Dialog* dialog) { return dialog->getFrame()->getFrameName(); }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// Runs the same checks on a tall and a square window. Expected places are worked out from the
// visible size and the display centre, so they hold for both shapes.
TEST_F(DialogTest, LayoutFollowsTheVisibleAreaAndTheFrameDependsOnTheContentHeight) {
    for (Size frame : {Size(750, 1334), Size(1334, 1334)}) {
        startScene(frame);
        const Size visible = eng::Director::getInstance()->getVisibleSize();
        const Vec2 c = Util::getDisplayCenterPos();
        // The two heights sit on either side of the switch: 301 gets the first frame picture and
        // 300 still gets the second.
        SizedDialog* tall = SizedDialog::create({400, 301}, false);
        SizedDialog* low = SizedDialog::create({400, 300}, false);
        mScene->addChild(tall);
        mScene->addChild(low);
        EXPECT_TRUE(endsWith(frameOf(tall), "dialog_base01.png")) << frameOf(tall);
        EXPECT_TRUE(endsWith(frameOf(low), "dialog_base02.png")) << frameOf(low);

        // With a visible height of 1334, the frame's centre lies at 1334 * 0.66 = 880.44 and the
        // content 20 below it, at 860.44. The buttons and the character share the line at a
        // quarter of the height, 333.5.
        EXPECT_EQ(qptest::worldOf(tall->getFrame()), Vec2(c.x, visible.height * 0.66f));
        EXPECT_EQ(qptest::worldOf(tall->mContent), Vec2(c.x + 10, visible.height * 0.66f - 20));
        EXPECT_EQ(qptest::worldOf(tall->mButtons), Vec2(c.x + 120, visible.height * 0.25f));
        EXPECT_EQ(qptest::worldOf(tall->getChara()), Vec2(c.x - 150, visible.height * 0.25f));
        EXPECT_FLOAT_EQ(tall->getChara()->getScale(), 1.8f);
        EXPECT_TRUE(endsWith(tall->getChara()->getFrameName(), "image/character/chara_001/chara_001_01.png"));

        // The dim layer covers the visible area.
        mHarness->step();
        // The dim layer is the dialog's first child, so it is drawn behind the rest. The step
        // before this is needed, as draw commands exist only for a drawn frame.
        auto commands = mHarness->commandsOf(tall->getChildren().front());
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0]->opacity, 100);
        // Corner 0 is the lower left and corner 3 the upper right, so these two are enough to fix
        // the whole rectangle.
        EXPECT_EQ(commands[0]->quad[0].position, Vec2(c.x - visible.width / 2, c.y - visible.height / 2));
        EXPECT_EQ(commands[0]->quad[3].position, Vec2(c.x + visible.width / 2, c.y + visible.height / 2));
    }
    // Asking for no frame takes the character away too, whatever the content height.
    SizedDialog* bare = SizedDialog::create({400, 100}, true);
    EXPECT_FALSE(bare->getFrame()->isVisible());
    EXPECT_FALSE(bare->getChara()->isVisible());
}

TEST_F(DialogTest, ShowPopsInWithTheStoneSoundAndHideShrinksAwayThenRunsTheCallback) {
    SizedDialog* dialog = SizedDialog::create({400, 200}, false);
    // Hidden first, so that the check after show() proves that show() itself makes the dialog
    // visible.
    dialog->setVisible(false);
    mScene->addChild(dialog);
    dialog->show();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBody()->getScale(), 0.1f);
    EXPECT_EQ(mHarness->audio().history().back(), AudioManager::getFilePath(AudioManager::SE_ROCK_MOVE));
    // The scale goes from 0.1 past its goal to 1.05 at frame 15 (0.25 s) and is back at 1 by frame
    // 27.
    mHarness->step(15);
    EXPECT_FLOAT_EQ(dialog->getBody()->getScale(), 1.05f);
    mHarness->step(12);
    EXPECT_FLOAT_EQ(dialog->getBody()->getScale(), 1.0f);

    int hidden = 0;
    dialog->hide([&] { ++hidden; });
    // Hiding takes 15 frames. After 14 the dialog still counts as visible; the next frame hides it
    // and runs the callback, both at once.
    mHarness->step(14);
    EXPECT_TRUE(dialog->isVisible());
    mHarness->step(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(dialog->getParent(), mScene) << "a plain hide keeps the dialog for later";

    // A show while a hide runs wins: the hide's callback never comes.
    dialog->show();
    mHarness->step(46);
    dialog->hide([&] { ++hidden; });
    // Five frames are a third of the way through the hide, so the next show() has a running
    // animation to stop.
    mHarness->step(5);
    dialog->show();
    // Far longer than the 15 frames of a hide, so a callback that was merely late would have
    // raised the count above 1.
    mHarness->step(60);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(hidden, 1);
}

TEST_F(DialogTest, VisibleDialogTakesEveryTouchAndAHiddenOneLetsThemThrough) {
    int below = 0;
    // Centred at (375, 667) with a size of 750 by 1334, this layer covers the whole screen, and
    // each tap that gets past the dialog adds one to the count.
    TouchLayer* under = TouchLayer::create({750, 1334});
    under->setPosition(375, 667);
    under->setClickEvent([&] { ++below; });
    mScene->addChild(under);
    SizedDialog* dialog = shown(SizedDialog::create({400, 200}, false));

    // Both points lie near the screen's corners, away from the 400 by 200 content, so it is the
    // shield and not the dialog's body that must take them.
    mHarness->tap({50, 50});
    mHarness->tap({700, 1300});
    EXPECT_EQ(below, 0);
    dialog->hide();
    // The 15 frames of the hide and one to spare; until the dialog is invisible it goes on taking
    // touches.
    mHarness->step(16);
    mHarness->tap({50, 50});
    EXPECT_EQ(below, 1);

    // Visible in a hidden parent shows nothing, so it takes nothing either.
    eng::Node* parent = eng::Node::create();
    mScene->addChild(parent);
    SizedDialog* inner = SizedDialog::create({400, 200}, false);
    parent->addChild(inner);
    inner->show();
    mHarness->step(46);
    // Only the parent is hidden and the dialog's own flag stays true, so the shield has to look at
    // its ancestors as well.
    parent->setVisible(false);
    mHarness->tap({50, 50});
    EXPECT_EQ(below, 2);
}

// Compares label positions only, so the dialogs are never shown or added to the scene.
TEST_F(DialogTest, MessageAreaStacksTheLabelsWithAGapThatTheAlertDropsWithoutASubMessage) {
    AlertDialog* single = AlertDialog::create("one line", nullptr);
    AlertDialog* both = AlertDialog::create("main", "sub text", nullptr, false);
    ConfirmDialog* confirm = ConfirmDialog::create("sure?", "", nullptr, nullptr, false);

    const float h1 = single->getMsgLabel()->getContentSize().height;
    ASSERT_GT(h1, 0);
    EXPECT_EQ(single->getMsgLabel()->getPosition(), Vec2(0, 0)) << "the area is exactly the main label";
    EXPECT_EQ(single->getMsgLabel()->getFontSize(), 36);
    EXPECT_EQ(single->getMsgLabel()->getTextColor(), eng::Color4B(0, 0, 0, 255));

    const Size m = both->getMsgLabel()->getContentSize();
    const Size s = both->getSubMsgLabel()->getContentSize();
    // The labels and the gap of 25 form one block centred on 0. With heights of 40 and 30 the
    // block is 95: the main label sits at 47.5 - 20 = 27.5 and the sub label at 15 - 47.5 = -32.5,
    // which leaves 25 between their edges.
    const float height = m.height + 25 + s.height;
    EXPECT_FLOAT_EQ(both->getMsgLabel()->getPositionY(), height / 2 - m.height / 2);
    EXPECT_FLOAT_EQ(both->getSubMsgLabel()->getPositionY(), s.height / 2 - height / 2);
    EXPECT_EQ(both->getSubMsgLabel()->getFontSize(), 24);
    EXPECT_EQ(both->getSubMsgLabel()->getTextColor(), eng::Color4B(51, 51, 51, 255));

    // The confirmation counts the gap and the (empty) sub label all the same.
    const Size cm = confirm->getMsgLabel()->getContentSize();
    const Size cs = confirm->getSubMsgLabel()->getContentSize();
    // With a main label of 40 and an empty sub label of height 0, the main label sits at 65 / 2 -
    // 20 = 12.5, not at 0 as in the alert.
    EXPECT_FLOAT_EQ(confirm->getMsgLabel()->getPositionY(), (cm.height + 25 + cs.height) / 2 - cm.height / 2);

    single->changeMsg("changed");
    EXPECT_EQ(single->getMsgLabel()->getString(), "changed");
    EXPECT_EQ(single->getMsg(), "changed");
}

TEST_F(DialogTest, AlertCloseRunsTheCallbackWithTheDialogAndAutoRemoveTakesItAway) {
    for (bool autoRemove : {false, true}) {
        AlertDialog* seen = nullptr;
        AlertDialog* dialog = shown(AlertDialog::create(
            "note", [&](AlertDialog* d) { seen = d; }, autoRemove));
        // Holds the dialog through its automatic removal; without it the scene's reference could
        // be the last one, and the checks below would read a deleted object.
        eng::RefPtr<AlertDialog> keep(dialog);
        auto* close = qptest::buttonsIn(dialog).front();
        EXPECT_EQ(qptest::worldOf(close), qptest::worldOf(dialog->getChara()) + Vec2(270, 50));
        tapAndSettle(qptest::worldOf(close));
        EXPECT_EQ(seen, dialog);
        mHarness->step(16);
        EXPECT_EQ(dialog->getParent() != nullptr, !autoRemove);
        // Without autoRemove the close button only runs the callback, and the dialog stays up
        // until its owner hides it.
        EXPECT_TRUE(dialog->isVisible() != autoRemove);
        // Clears away the dialog that the first round leaves open, so the second round starts with
        // an empty scene.
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, ConfirmYesLeavesItOpenAndNoClosesItOnlyWithAutoRemove) {
    for (bool autoRemove : {false, true}) {
        int yes = 0, no = 0;
        ConfirmDialog* dialog = shown(ConfirmDialog::create(
            "sure?", "really", [&] { ++yes; }, [&] { ++no; }, autoRemove));
        eng::RefPtr<ConfirmDialog> keep(dialog);
        auto buttons = qptest::buttonsIn(dialog);
        ASSERT_EQ(buttons.size(), 2u);
        // Yes lies 140 above no. Both places are read before any tap, while the dialog is sure to
        // be in the scene.
        const Vec2 yesPos = qptest::worldOf(buttons[0]), noPos = qptest::worldOf(buttons[1]);
        EXPECT_EQ(yesPos - noPos, Vec2(0, 140));

        tapAndSettle(yesPos);
        // Twice the length of a hide, so a dialog that was closing after yes would be gone by the
        // check.
        mHarness->step(30);
        EXPECT_EQ(yes, 1);
        EXPECT_TRUE(dialog->isVisible());

        tapAndSettle(noPos);
        mHarness->step(16);
        EXPECT_EQ(no, 1);
        EXPECT_EQ(dialog->getParent() == nullptr, autoRemove);
        EXPECT_EQ(dialog->isVisible(), !autoRemove);
        dialog->removeFromParent();
    }
}

// Records what the page dialog does through its two callbacks: how often it was closed, and which
// pages it asked for and in what order.
class PageDialogTest : public DialogTest {
protected:
    PageDialog* make(int pages, bool alwaysClose) {
        PageDialog* dialog = PageDialog::create(
            pages, Size(500, 300), [this] { ++mClosed; },
            [this](int index, eng::Node* page, const Size& size) {
                // Logs every call, repeats included, so a page built twice would show up as a
                // doubled index.
                mMade.push_back(index);
                EXPECT_EQ(size, Size(500, 300));
                page->addChild(eng::Node::create());
            },
            PageDialog::Option{alwaysClose});
        return shown(dialog);
    }
    static bool visible(const eng::Node* n) { return n->isVisible(); }
    int mClosed = 0;
    std::vector<int> mMade;
};

TEST_F(PageDialogTest, OnePageShowsNoPageButtonsAndTheCloseButtonAtOnce) {
    PageDialog* dialog = make(1, false);
    // Closing takes this dialog out of the scene, and its parent is still asked for afterwards.
    eng::RefPtr<PageDialog> keep(dialog);
    EXPECT_FALSE(visible(dialog->getPrevBtn()));
    EXPECT_FALSE(visible(dialog->getNextBtn()));
    EXPECT_TRUE(visible(dialog->getCloseBtn()));
    EXPECT_EQ(mMade, std::vector<int>{0});
    // The page view's position is its lower left corner, so half of 500 by 300 is added to get its
    // centre. That centre has the same offset from the frame, 10 right and 20 down, as any
    // dialog's content.
    EXPECT_EQ(qptest::worldOf(dialog->getPageView()) + Vec2(250, 150),
              qptest::worldOf(dialog->getFrame()) + Vec2(10, -20));

    tapAndSettle(qptest::worldOf(dialog->getCloseBtn()));
    EXPECT_EQ(mClosed, 1);
    mHarness->step(16);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(PageDialogTest, PageButtonsTurnPagesBuildEachPageOnceAndShowCloseOnTheLastPage) {
    PageDialog* dialog = make(3, false);
    EXPECT_FALSE(visible(dialog->getPrevBtn()));
    EXPECT_TRUE(visible(dialog->getNextBtn()));
    EXPECT_FALSE(visible(dialog->getCloseBtn()));
    // The close button stands 50 above the button area's origin. Taking that off gives the origin,
    // from which the two page buttons are measured.
    const Vec2 buttons = qptest::worldOf(dialog->getCloseBtn()) - Vec2(0, 50);
    EXPECT_EQ(qptest::worldOf(dialog->getPrevBtn()), buttons + Vec2(-360, 180));
    EXPECT_EQ(qptest::worldOf(dialog->getNextBtn()), buttons + Vec2(115, 180));

    tapAndSettle(qptest::worldOf(dialog->getNextBtn()));
    EXPECT_EQ(dialog->getPageIndex(), 1);
    // Lets the slide end before the buttons are checked and tapped again, although the page index
    // has already changed.
    mHarness->step(30);
    EXPECT_TRUE(visible(dialog->getPrevBtn()));
    EXPECT_TRUE(visible(dialog->getNextBtn()));
    tapAndSettle(qptest::worldOf(dialog->getNextBtn()));
    mHarness->step(30);
    EXPECT_EQ(dialog->getPageIndex(), 2);
    EXPECT_FALSE(visible(dialog->getNextBtn()));
    EXPECT_TRUE(visible(dialog->getCloseBtn()));
    tapAndSettle(qptest::worldOf(dialog->getPrevBtn()));
    mHarness->step(30);
    EXPECT_EQ(dialog->getPageIndex(), 1);
    // The way was 0, 1, 2 and back to 1, and the return adds no entry.
    EXPECT_EQ(mMade, (std::vector<int>{0, 1, 2})) << "pages are built lazily, once";

    // Done on the middle page, where both page buttons would otherwise show, so their absence can
    // only come from the fixed slide. Letting go brings them back without turning a page.
    dialog->setSlideFixed(true);
    EXPECT_FALSE(visible(dialog->getPrevBtn()));
    EXPECT_FALSE(visible(dialog->getNextBtn()));
    dialog->setSlideFixed(false);
    EXPECT_TRUE(visible(dialog->getPrevBtn()));
}

// The dialog stands on the first of three pages, where it would hide the close button without the
// option.
TEST_F(PageDialogTest, AlwaysCloseOptionShowsTheCloseButtonOnEveryPage) {
    PageDialog* dialog = make(3, true);
    EXPECT_TRUE(visible(dialog->getCloseBtn()));
}

}  // namespace
