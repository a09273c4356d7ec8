// Widgets: digit layout of the number node, sliding, looping, fixing and arrows of the page view, and the
// timeline wrapper's events, picture swaps and handler clean-up.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Error.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/TimelineNode.h"
#include "support/UiFixture.h"
#include "ui/FlashNode.h"
#include "ui/NumNode.h"
#include "ui/SlidePageView.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

using eng::Size;
using eng::Vec2;

namespace {

// Writes a picture 40 units wide for each of the ten digits, which the expected digit positions
// are worked out from. The page view and timeline fixtures build on it.
class WidgetsTest : public qptest::UiTest {
protected:
    WidgetsTest() {
        for (int d = 0; d < 10; ++d)
            qptest::writePicture(mRoot, "num/n_" + std::to_string(d) + ".png", 40, 50);
    }
};

TEST_F(WidgetsTest, NumNodeCentresItsDigitsAndShiftsThemBySpacing) {
    struct Case {
        int number;
        int spacing;
        std::vector<std::pair<int, float>> digits;  // digit and x, least significant first
    };
    // Without spacing the row is centred: three digits of 40 lie at 40, 0 and -40. The leftmost
    // digit keeps that place, and each digit further right moves by one more spacing. With -6 that
    // gives -40, 0 - 6 = -6 and 40 - 12 = 28. For 42 with 10, the 4 stays at -20 and the 2 goes
    // from 20 to 30.
    const Case cases[] = {
        {0, 0, {{0, 0}}},
        {105, 0, {{5, 40}, {0, 0}, {1, -40}}},
        {105, -6, {{5, 28}, {0, -6}, {1, -40}}},
        {42, 10, {{2, 30}, {4, -20}}},
    };
    for (const Case& c : cases) {
        NumNode* node = NumNode::create("num/n_", c.number, c.spacing);
        ASSERT_EQ(node->getChildrenCount(), c.digits.size()) << c.number;
        for (size_t i = 0; i < c.digits.size(); ++i) {
            auto* sprite = static_cast<eng::Sprite*>(node->getChildren()[i]);
            const std::string name = sprite->getFrameName();
            // Searched for as a part of the name, so the check holds if the frame name carries a
            // longer path.
            EXPECT_NE(name.find("num/n_" + std::to_string(c.digits[i].first) + ".png"), std::string::npos)
                << name;
            EXPECT_EQ(sprite->getPosition(), Vec2(c.digits[i].second, 0)) << c.number << " digit " << i;
        }
    }
    NumNode* node = NumNode::create("num/n_", 7, 0);
    // Going from one digit to four must replace the old sprite; if it were kept there would be
    // five children.
    node->updateNum(1234);
    EXPECT_EQ(node->getChildrenCount(), 4u);
    EXPECT_THROW(node->updateNum(-1), std::invalid_argument);
    // A missing digit picture shows up when the node is created and not when it is drawn.
    EXPECT_THROW(NumNode::create("missing/n_", 3, 0), eng::FileError);
}

// make() builds a view over fresh empty pages and records its two events, so that a test can
// compare when a slide starts and when it ends. The page list is replaced by each call, but the
// recorded events are kept, so a second view in one test adds to the same lists.
class SlidePageViewTest : public WidgetsTest {
protected:
    // The option is taken by value: the events are set on a copy, and the caller's option keeps
    // its button pointers for later checks.
    SlidePageView* make(int pages, SlidePageView::Option option, Size size = Size(600, 400)) {
        mPages.clear();
        for (int i = 0; i < pages; ++i) {
            eng::Node* page = eng::Node::create();
            // A position other than 0,0 shows that the view adds its slide offset to the place the
            // page already had: 10 + 600 = 610 when entering from the right.
            page->setPosition(10, 20);
            mPages.push_back(page);
        }
        option.moveStartEvent = [this](unsigned to, unsigned from) { mStarts.push_back({to, from}); };
        option.pageChangedEvent = [this](unsigned to) { mChanged.push_back(to); };
        SlidePageView* view = SlidePageView::create(mPages, size, option);
        view->setPosition(75, 400);
        mScene->addChild(view);
        return view;
    }
    // Also stores the arrows in the fixture, because the tests check and tap them directly.
    SlidePageView::Option withArrows() {
        SlidePageView::Option option;
        mBack = TouchSprite::create("test/button.png");
        mNext = TouchSprite::create("test/button.png");
        option.backBtn = mBack;
        option.nextBtn = mNext;
        return option;
    }
    std::vector<eng::Node*> mPages;
    // Pairs of the page moved to and the page left, in that order.
    std::vector<std::pair<unsigned, unsigned>> mStarts;
    std::vector<unsigned> mChanged;
    TouchSprite* mBack = nullptr;
    TouchSprite* mNext = nullptr;
};

TEST_F(SlidePageViewTest, SlidesPageByPageAndIgnoresMovesDuringASlide) {
    SlidePageView* view = make(3, withArrows());
    // The arrows sit at half height on the left and right edges of the 600 by 400 view.
    EXPECT_EQ(mBack->getPosition(), Vec2(0, 200));
    EXPECT_EQ(mNext->getPosition(), Vec2(600, 200));
    EXPECT_FALSE(mBack->isVisible());
    EXPECT_TRUE(mNext->isVisible());
    view->moveBack();
    EXPECT_TRUE(mStarts.empty()) << "nothing before the first page without a loop";

    view->moveNext();
    // The index changes as soon as the slide starts, while the page-changed event waits for its
    // end 30 frames later. Code that reads the index during a slide gets the target page.
    EXPECT_EQ(view->getIndex(), 1u);
    EXPECT_TRUE(mPages[1]->isVisible());
    EXPECT_EQ(mPages[1]->getPosition(), Vec2(610, 20)) << "enters from the right";
    view->moveNext();  // within the slide: ignored
    EXPECT_EQ(mStarts, (std::vector<std::pair<unsigned, unsigned>>{{1, 0}}));
    EXPECT_FALSE(mBack->isVisible()) << "arrows change when the slide ends";

    // One frame short of the 30 of a slide, so the next step is exactly the one that ends it.
    mHarness->step(29);
    EXPECT_TRUE(mChanged.empty());
    mHarness->step(1);
    EXPECT_EQ(mChanged, std::vector<unsigned>{1});
    EXPECT_EQ(mPages[1]->getPosition(), Vec2(10, 20));
    // The old page has gone one view width to the left, 10 - 600 = -590, and is hidden there.
    EXPECT_EQ(mPages[0]->getPosition(), Vec2(-590, 20));
    EXPECT_FALSE(mPages[0]->isVisible());
    EXPECT_TRUE(mBack->isVisible());
    EXPECT_TRUE(mNext->isVisible());

    // The arrows turn pages too; the old page comes back in from the left.
    tapAndSettle(qptest::worldOf(mBack));
    EXPECT_EQ(view->getIndex(), 0u);
    mHarness->step(30);
    EXPECT_EQ(mPages[0]->getPosition(), Vec2(10, 20));
    EXPECT_TRUE(mPages[0]->isVisible());
    EXPECT_FALSE(mPages[1]->isVisible());
}

TEST_F(SlidePageViewTest, LoopingViewGoesFromTheLastPageForwardToTheFirst) {
    SlidePageView::Option option = withArrows();
    option.isLoop = true;
    // Page indexes run from 0 to 2 here, so 7 is cut down to 2.
    option.startIndex = 7;  // past the end: the last page
    SlidePageView* view = make(3, option);
    EXPECT_EQ(view->getIndex(), 2u);
    EXPECT_TRUE(mPages[2]->isVisible());
    EXPECT_TRUE(mBack->isVisible());
    EXPECT_TRUE(mNext->isVisible());
    view->moveNext();
    EXPECT_EQ(view->getIndex(), 0u);
    // The first page enters from the right like any next page, so the loop does not run back
    // across the pages in between.
    EXPECT_EQ(mPages[0]->getPosition(), Vec2(610, 20));
    // The slide has to finish first, since a move asked for during a slide is ignored.
    mHarness->step(30);
    view->moveBack();
    EXPECT_EQ(view->getIndex(), 2u);
    EXPECT_EQ(mPages[2]->getPosition(), Vec2(-590, 20));
}

TEST_F(SlidePageViewTest, FlicksTurnPagesUnlessTheViewIsFixed) {
    SlidePageView* view = make(3, withArrows());
    // The view's origin is 75,400, so adding half its size gives its centre at 375,600.
    const Vec2 middle = qptest::worldOf(view) + Vec2(300, 200);
    // Moves of 40 units: the flick limit of 50 is passed at the second one. A flick to the left
    // brings the next page.
    mHarness->drag(middle, middle + Vec2(-120, 0), 3);
    EXPECT_EQ(view->getIndex(), 1u);
    mHarness->step(30);
    mHarness->drag(middle, middle + Vec2(0, 120), 3);  // vertical: nothing
    mHarness->step(30);
    EXPECT_EQ(view->getIndex(), 1u);

    // Page 1 has a neighbour on both sides, so it is the fixing that hides the arrows here.
    view->setSlideFixed(true);
    EXPECT_FALSE(mBack->isVisible());
    EXPECT_FALSE(mNext->isVisible());
    mHarness->drag(middle, middle + Vec2(120, 0), 3);
    mHarness->step(30);
    EXPECT_EQ(view->getIndex(), 1u);
    view->moveShowPage(2, true);  // a direct call still slides
    EXPECT_EQ(view->getIndex(), 2u);
    mHarness->step(30);

    // The arrows come back according to the page now shown: page 2 is the last and there is no
    // loop, so the next arrow stays hidden.
    view->setSlideFixed(false);
    EXPECT_TRUE(mBack->isVisible());
    EXPECT_FALSE(mNext->isVisible());
    mHarness->drag(middle, middle + Vec2(120, 0), 3);
    EXPECT_EQ(view->getIndex(), 1u);
}

TEST_F(SlidePageViewTest, ArrowsNeedBothButtonsAndPageWidthSetsTheSlideDistance) {
    SlidePageView::Option option;
    option.backBtn = TouchSprite::create("test/button.png");
    option.pageWidth = 1024;
    option.isFlick = false;
    SlidePageView* view = make(2, option, Size(300, 200));
    // With one arrow given the view takes neither. The button stays without a parent and visible,
    // although a working back arrow would be hidden on the first page.
    EXPECT_EQ(option.backBtn->getParent(), nullptr);
    EXPECT_TRUE(option.backBtn->isVisible());
    view->moveNext();
    // The slide uses the page width and not the view's 300: in from 10 + 1024 = 1034, out to 10 -
    // 1024 = -1014.
    EXPECT_EQ(mPages[1]->getPosition(), Vec2(1034, 20));
    mHarness->step(30);
    EXPECT_EQ(mPages[0]->getPosition(), Vec2(-1014, 20));

    // A looping view of one page has nowhere to go.
    SlidePageView::Option single;
    single.isLoop = true;
    // make() has replaced the page list, so mPages[0] is now the page of this view.
    SlidePageView* lone = make(1, single);
    // With one page the next index wraps round to the page already shown, and sliding it would
    // hide the page that has to stay.
    lone->moveNext();
    lone->moveBack();
    mHarness->step(30);
    EXPECT_TRUE(mPages[0]->isVisible());
    EXPECT_EQ(mPages[0]->getPosition(), Vec2(10, 20));
}

// Writes a small timeline whose finish event is at frame 5, so the 20 frames the tests step go
// well past it. Sprites one and two share a picture and three has its own, which lets the swap
// test see both the sprites that must change and the one that must not.
class FlashNodeTest : public WidgetsTest {
protected:
    FlashNodeTest() {
        qptest::writePicture(mRoot, "flash/test/resource_a.png", 30, 30);
        qptest::writePicture(mRoot, "flash/test/resource_b.png", 20, 20);
        qptest::writePicture(mRoot, "flash/test/replacement.png", 50, 50);
        // An output stream creates no folders, so the folder must be there by now. The temporary
        // stream closes at the end of the statement, which puts the text on disk before a test
        // loads it.
        std::ofstream(mRoot + "flash/test/anim.lwf") << "timeline 1\n"
                                                        "stage 750 1334\n"
                                                        "fps 60\n"
                                                        "movie _root 10 stop\n"
                                                        "sprite one resource_a.png\n"
                                                        "sprite two resource_a.png\n"
                                                        "sprite three resource_b.png\n"
                                                        "key one 0 x=100 y=100\n"
                                                        "key two 0 x=200 y=100\n"
                                                        "key three 0 x=300 y=100\n"
                                                        "event 5 finish\n";
    }
};

TEST_F(FlashNodeTest, EveryHandlerOfAnEventRunsInOrderAndStoppingMakesItWait) {
    FlashNode* flash = FlashNode::create("flash/test/anim.lwf", 750, 1334);
    // Stopped before it joins the scene, so the first 20 frames cannot reach the event.
    flash->stopFlash();
    mScene->addChild(flash);
    std::vector<std::string> calls;
    flash->addEvent("finish", [&] { calls.push_back("first"); });
    flash->addEvent("finish", [&] { calls.push_back("second"); });
    flash->addEvent("other", [&] { calls.push_back("other"); });
    mHarness->step(20);
    EXPECT_TRUE(calls.empty());
    flash->playFlash();
    mHarness->step(20);
    // The exact list shows that each handler ran once, in the order of adding, and that a handler
    // for another event name stayed out.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FlashNodeTest, HandlersGoWithTheNodeAndAHandlerMayRemoveIt) {
    FlashNode* flash = FlashNode::create("flash/test/anim.lwf", 750, 1334);
    // This reference keeps the player alive after its node is destroyed, so that its handler count
    // can still be read.
    eng::RefPtr<eng::TimelineNode> player(flash->getPlayer());
    mScene->addChild(flash);
    int finished = 0;
    flash->addEvent("finish", [&] {
        ++finished;
        flash->removeFromParent();
    });
    flash->addEvent("finish", [&] { ++finished; });
    EXPECT_EQ(player->getEventHandlerCount(), 2u);
    mHarness->step(20);
    // The first handler removes the node while the event is being raised. Whether the second one
    // still runs is left open, so 1 and 2 are both accepted.
    EXPECT_GE(finished, 1);
    mHarness->step();
    EXPECT_EQ(player->getEventHandlerCount(), 0u) << "the destroyed node took its handlers off the player";

    // Nothing else holds this one: the player goes with it in the middle of raising the event.
    FlashNode* lone = FlashNode::create("flash/test/anim.lwf", 750, 1334);
    mScene->addChild(lone);
    lone->addEvent("finish", [&] { lone->removeFromParent(); });
    lone->addEvent("finish", [&] { ++finished; });
    mHarness->step(20);
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
}

TEST_F(FlashNodeTest, ChangeImageSwapsEverySpriteShowingThatFileAndKeepsItsIndex) {
    FlashNode* flash = FlashNode::create("flash/test/anim.lwf", 750, 1334);
    mScene->addChild(flash);
    auto pictureOf = [&](const char* name) {
        return flash->getPlayer()->getSprite(name)->getTexture()->getPath();
    };
    const std::string b = pictureOf("three");

    flash->changeImage("resource_c.png", "flash/test/replacement.png");
    // Names must match exactly: a name no sprite uses does nothing, and neither does one that
    // differs in case.
    flash->changeImage("RESOURCE_A.png", "flash/test/replacement.png");
    EXPECT_EQ(pictureOf("one").find("replacement"), std::string::npos);

    flash->changeImage("resource_a.png", "flash/test/replacement.png");
    EXPECT_NE(pictureOf("one").find("replacement.png"), std::string::npos);
    EXPECT_NE(pictureOf("two").find("replacement.png"), std::string::npos);
    EXPECT_EQ(pictureOf("three"), b);

    // The index keeps the original names, so the same name swaps again.
    flash->changeImage("resource_a.png", "flash/test/resource_b.png");
    EXPECT_NE(pictureOf("one").find("resource_b.png"), std::string::npos);
    // The sprites showed this picture a moment ago, but a swap does not add its new name to the
    // index, so nothing matches and resource_b.png stays.
    flash->changeImage("replacement.png", "flash/test/resource_a.png");
    EXPECT_NE(pictureOf("one").find("resource_b.png"), std::string::npos);
}

TEST_F(FlashNodeTest, MissingAnimationIsAnErrorNamingTheFile) {
    // Caught by hand because the message has to be read as well as the type; EXPECT_THROW checks
    // just the type.
    try {
        FlashNode::create("flash/test/none.lwf", 750, 1334);
        FAIL() << "expected a FileError";
    } catch (const eng::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("flash/test/none.lwf"), std::string::npos) << e.what();
    }
}

}  // namespace
