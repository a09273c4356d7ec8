// The puzzle guides: kinds introduced once, in order, when a stage first shows them; the rules guide of
// the first-run stage followed by the rock's page; and demonstrations made of the kinds' own pictures.
#include <set>

#include "PlayFixture.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameController.h"
#include "puzzle/TutorialDemo.h"
#include "puzzle/TutorialPuzzle.h"
#include "puzzle/TutorialSquare.h"
#include "puzzle/UiMenu.h"
#include "ui/KeyTouch.h"
#include "ui/PageDialog.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

using Settings = UserDefaultManager;

// Walks the tree depth first, a node before its children and siblings in their stored order. The
// tests rely on that order to find a title by its place among the labels. Pictures go into a set,
// so a frame used by several sprites counts once and just its presence can be checked. The node
// must not be null, because its children are read without a check.
void collect(const eng::Node* node, std::vector<std::string>& labels, std::set<std::string>& pictures) {
    if (auto* label = dynamic_cast<const eng::Label*>(node)) labels.push_back(label->getString());
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) pictures.insert(sprite->getFrameName());
    for (const eng::Node* child : node->getChildren()) collect(child, labels, pictures);
}

// Takes a snapshot: the strings are copied, so a demonstration that changes its labels on a later
// step does not change a list already taken.
std::vector<std::string> labelsOf(const eng::Node* node) {
    std::vector<std::string> labels;
    std::set<std::string> pictures;
    collect(node, labels, pictures);
    return labels;
}

std::set<std::string> picturesOf(const eng::Node* node) {
    std::vector<std::string> labels;
    std::set<std::string> pictures;
    collect(node, labels, pictures);
    return pictures;
}

class GuideTest : public PlayTest {
protected:
    // Clears the shown flags after the base set-up, so that the guides have something to
    // introduce. The ranges are wider than the kinds that have pages (squares 1 to 4, barricades 0
    // and 1), so a flag found set afterwards was set by the test's own run, even for the goal.
    void SetUp() override {
        PlayTest::SetUp();
        auto* settings = Settings::getInstance();
        for (int type = 0; type <= 5; ++type)
            settings->setBool(Settings::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), false);
        for (int type = 0; type <= 2; ++type)
            settings->setBool(Settings::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(type), false);
    }
    // The titles of a page dialog's pages, turning through them with its next button, then closing it.
    std::vector<std::string> readPagesAndClose(PageDialog* dialog, size_t titleIndex) {
        std::vector<std::string> titles;
        step(50);
        for (;;) {
            // The index is a position in tree order and is the same for every page read, so it
            // fits when the pages have equally many labels before their title. A page with too few
            // labels yields "?" and fails the caller's comparison instead of reading past the end.
            const std::vector<std::string> labels = labelsOf(dialog->getPageNode(dialog->getPageIndex()));
            titles.push_back(labels.size() > titleIndex ? labels[titleIndex] : "?");
            // A hidden next button marks the last page. The title is stored before this check, so
            // the last page is included and a dialog of one page still gives one title.
            if (!dialog->getNextBtn()->isVisible()) break;
            tap(dialog->getNextBtn(), 50);
            // Stops after the eleventh title, so a next button that stays visible makes the test
            // fail instead of loop without end.
            if (titles.size() > 10) break;
        }
        EXPECT_TRUE(dialog->getCloseBtn()->isVisible()) << "the last page closes";
        tap(dialog->getCloseBtn(), 30);
        return titles;
    }
    // Flags are stored per setting and type number written as text, so square 0 and barricade 0
    // are separate entries.
    static bool shown(Settings::eTYPE key, int type) {
        return Settings::getInstance()->getBool(key, std::to_string(type));
    }
};

TEST_F(GuideTest, KindsAStageShowsForTheFirstTimeAreIntroducedInOrderOnce) {
    open(stageParam(103));  // ground, rock, crack and jump pad, and a goal
    PageDialog* guide = TutorialSquare::getInstance()->getDialog();
    // This has to be an assertion that ends the test, since the lines below use the dialog.
    ASSERT_TRUE(guide && guide->isVisible());
    EXPECT_TRUE(TutorialSquare::getInstance()->isNewMode());
    EXPECT_FALSE(guide->getCloseBtn()->isVisible()) << "closes on the last page only";
    // Each detail: the demonstration's labels come first, then "New!", the title and the text.
    std::vector<std::string> labels = labelsOf(guide->getPageNode(0));
    EXPECT_NE(std::find(labels.begin(), labels.end(), "New!"), labels.end());
    // The title is the label right after "New!": with "New!" at index 2 it is 3. The index is
    // measured on the first page and reused for the later pages and for the obstacles' guide. If
    // "New!" were missing, the index would lie past the end and the titles would read as "?".
    const size_t title = size_t(std::find(labels.begin(), labels.end(), "New!") - labels.begin()) + 1;
    EXPECT_EQ(readPagesAndClose(guide, title),
              (std::vector<std::string>{"Seaweed", "Wasabi", "Soy sauce", "Pudding"}));
    for (int type : {1, 2, 3, 4}) EXPECT_TRUE(shown(Settings::IS_SQUARE_TUTORIAL_SHOWN, type)) << type;
    EXPECT_FALSE(shown(Settings::IS_SQUARE_TUTORIAL_SHOWN, 0)) << "the goal is not introduced";
    EXPECT_FALSE(shown(Settings::IS_BARRICADE_TUTORIAL_SHOWN, 0));
    ASSERT_TRUE(settle());

    open(stageParam(103));
    // Gives a guide time to appear, so that finding none means it was not opened, not that it was
    // still to come.
    step(60);
    // Searches the whole running scene, so a dialog of another sort left open would fail here too.
    EXPECT_EQ(KeyTouch::findTopDialog(mHarness->runningScene()), nullptr) << "introduced only once";

    open(stageParam(104));  // the two obstacles
    guide = TutorialSquare::getInstance()->getDialog();
    ASSERT_TRUE(guide->isVisible());
    // The obstacles' pages are read with the index taken from the squares' first page, so both
    // sorts of page must keep the same number of labels before the title.
    EXPECT_EQ(readPagesAndClose(guide, title), (std::vector<std::string>{"Chicken", "Roll"}));
    EXPECT_TRUE(shown(Settings::IS_BARRICADE_TUTORIAL_SHOWN, 0));
    EXPECT_TRUE(shown(Settings::IS_BARRICADE_TUTORIAL_SHOWN, 1));
}

TEST_F(GuideTest, TheFirstRunStageShowsTheRulesThenTheRock) {
    mHarness->runScene(SceneGameMain::createScene(areaParam(99999, 1)));
    // The wait ends on the controller's state, and the rules are expected to be up at that moment.
    // A guide on the screen therefore does not keep the controller from being in its normal state.
    ASSERT_TRUE(mHarness->stepUntil([this] { return controller()->isState(GameController::NORMAL); }, 200));
    PageDialog* rules = TutorialPuzzle::getInstance()->getDialog();
    ASSERT_TRUE(rules && rules->isVisible());
    // Each rules page: the demonstration, then the title and the text.
    std::vector<std::string> titles = readPagesAndClose(rules, 0);
    // The first reading serves to turn the pages and count them. Index 0 may hold a label of the
    // demonstration, so the strings are replaced below.
    ASSERT_EQ(titles.size(), 6u);
    for (size_t i = 0; i < titles.size(); ++i) {
        // The closed dialog still holds its pages, so they can be read again. The title is counted
        // from the end because the number of demonstration labels may differ: three labels give
        // index 1, two give index 0. The check for two labels keeps the unsigned subtraction from
        // wrapping round.
        const std::vector<std::string> labels = labelsOf(rules->getPageNode(int(i)));
        ASSERT_GE(labels.size(), 2u);
        titles[i] = labels[labels.size() - 2];
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Slide", "Collide", "Clear", "Squares", "Steps", "Perfect"}));

    step(30);
    PageDialog* rock = TutorialSquare::getInstance()->getDialog();
    // The rock's page comes from a second dialog, which opens after the rules have been closed.
    ASSERT_NE(rock, rules);
    ASSERT_TRUE(rock->isVisible());
    // The flag is still clear while the page is being read and is set by the time the close button
    // has done its work. Leaving earlier would therefore not count as having seen it.
    EXPECT_FALSE(shown(Settings::IS_SQUARE_TUTORIAL_SHOWN, 2));
    const std::vector<std::string> labels = labelsOf(rock->getPageNode(0));
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Wasabi"), labels.end());
    tap(rock->getCloseBtn(), 30);
    EXPECT_TRUE(shown(Settings::IS_SQUARE_TUTORIAL_SHOWN, 2));
    EXPECT_FALSE(shown(Settings::IS_SQUARE_TUTORIAL_SHOWN, 1));
    EXPECT_TRUE(settle());
}

TEST_F(GuideTest, DemonstrationsShowEachKindWithItsOwnPicturesAndRun) {
    mHarness->runScene(eng::Scene::create());
    // The scene is empty and opens no stage, so the sheets are loaded by hand before a
    // demonstration is made.
    tutorial_demo::loadSheets();
    // The list names pictures that must be present. Others may appear as well without failing the
    // case.
    struct Case {
        TutorialSquare::eKIND kind;
        std::vector<std::string> pictures;
    } cases[] = {
        {TutorialSquare::KIND_GROUND,
         {"field_object_nori_01.png", "image/game_main/ui/game_ui_stepcount_base01_01.png",
          "image/game_main/ui/game_ui_stepcount_base01_02.png", "image/game_main/ui/num_game_count_5.png"}},
        {TutorialSquare::KIND_ROCK, {"field_object_wasabi_01.png"}},
        {TutorialSquare::KIND_CRACK,
         {"field_object_wasabi_01.png", "field_object_soysauce_small_01.png",
          "field_object_soysauce_large_01.png"}},
        {TutorialSquare::KIND_JUMP,
         {"field_object_pudding_01.png", "field_object_wasabi_01.png", "field_object_soysauce_large_01.png"}},
        {TutorialSquare::KIND_CRAP, {"field_object_chicken_01.png"}},
        {TutorialSquare::KIND_ANIMAL,
         {"field_object_norimaki_0_01.png", "field_object_norimaki_1_01.png",
          "field_object_norimaki_2_01.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(int(c.kind)));
        eng::Node* detail = TutorialSquare::getInstance()->makeDetailNode(c.kind, eng::Size(550, 450));
        mHarness->runningScene()->addChild(detail);
        // Taken before the first step, so the pictures of later moments in the loop, such as the
        // large soy sauce, must already be in the tree when the node is made.
        std::set<std::string> pictures = picturesOf(detail);
        EXPECT_TRUE(pictures.count("chara_001_game_front_01.png")) << "the piece is shown";
        for (const std::string& picture : c.pictures) EXPECT_TRUE(pictures.count(picture)) << picture;
        // Nothing is compared afterwards: the steps check that the demonstration can run and
        // repeat without failing.
        step(300);  // a few rounds of the loop
        detail->removeFromParent();
    }
    // The rules pages' own pictures.
    for (int page = 0; page < TutorialPuzzle::kPageCount; ++page) {
        // Here the caller makes the node and makeNode fills it, whereas makeDetailNode above
        // returns a node of its own.
        eng::Node* node = eng::Node::create();
        mHarness->runningScene()->addChild(node);
        TutorialPuzzle::getInstance()->makeNode(TutorialPuzzle::eTUTORIAL_PAGE(page), node,
                                                eng::Size(550, 440));
        step(200);
        // Read after the steps, unlike the kinds above, so these pictures must still be in the
        // tree once the demonstration has been running.
        const std::set<std::string> pictures = picturesOf(node);
        if (page == TutorialPuzzle::SLIDE_RULE) {
            EXPECT_TRUE(pictures.count(TutorialPuzzle::kHandPicture));
        }
        if (page == TutorialPuzzle::CLEAR_RULE) {
            EXPECT_TRUE(pictures.count("field_object_goal_01.png"));
        }
        if (page == TutorialPuzzle::SLIP_COUNT_RULE) {
            EXPECT_TRUE(pictures.count(TutorialPuzzle::kStepCounterPicture));
        }
        if (page == TutorialPuzzle::PERFECT_RULE) {
            EXPECT_TRUE(pictures.count(TutorialPuzzle::kPerfectCounterPicture));
            const std::vector<std::string> labels = labelsOf(node);
            EXPECT_NE(std::find(labels.begin(), labels.end(), "?"), labels.end());
        }
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace playtest

TEST(GuideKinds, OnlyKindsWithAGuidePageAreIntroducedAndUnknownNumbersAreNot) {
    // Stored numbers outside the kind tables are plain cells on the board; they must never reach a guide.
    const std::pair<int, bool> squares[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true},
                                            {5, false}, {9, false}, {-1, false}};
    // The introduced squares are 1 to 4. The values on both sides, 0 and 5, are checked along with
    // numbers far outside, including a negative one.
    for (auto [type, introduced] : squares) EXPECT_EQ(UiMenu::isTutorialTargetSquare(type), introduced) << type;
    const std::pair<int, bool> barricades[] = {{0, true}, {1, true}, {2, false}, {7, false}, {-3, false}};
    for (auto [type, introduced] : barricades)
        EXPECT_EQ(UiMenu::isTutorialTargetBarricade(type), introduced) << type;
}
