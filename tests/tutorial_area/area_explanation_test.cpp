// The area map's six-page explanation on the first visits: its pages and pictures, the close button
// only on the last page, Esc paging through it, closing it for good, and the still heart gauge of its
// stamina page.
#include <string>
#include <vector>

#include "TutorialAreaFixture.h"
#include "area/AreaParam.h"
#include "area/SceneArea.h"
#include "area/TutorialArea.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/PageDialog.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace tutorialtest {
namespace {

using Settings = UserDefaultManager;

// The size check comes first because the subtraction is unsigned and would wrap round for a text
// shorter than the end. With "x/area_square_01.png" (20 characters) and "area_square_01.png" (18),
// the comparison starts at 2 and matches.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The page's pictures (sprites anywhere under it, gauges left out), by file or frame name.
void collectPictures(const eng::Node* node, std::vector<const eng::Sprite*>& out) {
    // Returning here drops the gauge with everything under it, which is why the stamina page is
    // expected to have no pictures.
    if (dynamic_cast<const Stamina*>(node)) return;
    // A node is taken before its children, and children in their stored order, so the result can
    // be compared with the expected list index by index.
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) out.push_back(sprite);
    for (const eng::Node* child : node->getChildren()) collectPictures(child, out);
}

// Looks at direct children only, so a label nested deeper, such as one inside a gauge, is not
// among the page's texts.
std::vector<std::string> labelTexts(const eng::Node* node) {
    std::vector<std::string> out;
    for (const eng::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<const eng::Label*>(child)) out.push_back(label->getString());
    return out;
}

// Searches depth first, the node itself included, and returns the first gauge met or null.
Stamina* findGauge(eng::Node* node) {
    if (auto* gauge = dynamic_cast<Stamina*>(node)) return gauge;
    for (eng::Node* child : node->getChildren())
        if (Stamina* found = findGauge(child)) return found;
    return nullptr;
}

class AreaExplanationTest : public TutorialAreaTest {
protected:
    // The dialog is reached through a singleton, not through the scene, so it counts as shown only
    // if it hangs in the UI layer of the map now running and is visible. One that belongs to an
    // earlier map gives null.
    PageDialog* shownExplanation() const {
        PageDialog* dialog = TutorialArea::getInstance()->getDialog();
        if (!dialog || !area() || dialog->getParent() != area()->getParam()->uiLayer) return nullptr;
        return dialog->isVisible() ? dialog : nullptr;
    }
    // The tap already steps 30 frames for the click; the 30 more let the page finish sliding
    // before the next tap.
    void nextPage(PageDialog* dialog) {
        tap(dialog->getNextBtn());
        mHarness->step(30);
    }
};

struct PageCase {
    const char* titleKey;
    const char* detailKey;
    std::vector<std::string> pictures;  // the ends of their file or frame names, in drawing order
};

// Walks all the pages with the next button and tries the close button on each. The "done" setting
// must stay false until the real close on the last page, and a newly opened map must then show
// nothing.
TEST_F(AreaExplanationTest, ItClosesOnlyFromTheLastPageAndNeverComesBack) {
    openArea();
    PageDialog* dialog = shownExplanation();
    ASSERT_NE(dialog, nullptr) << "a first visit shows the explanation";
    EXPECT_EQ(dialog->getLocalZOrder(), TutorialArea::kZOrder);
    mHarness->step(30);

    // The entries stand in page order and are read by page index, so there has to be one for each
    // page up to kPageCount. A page added or moved in the explanation needs the same change here.
    const std::vector<PageCase> pages = {
        {"tutorial_area_base", "tutorial_area_base_detail", {TutorialArea::kMapPicture}},
        {"tutorial_area_stage",
         "tutorial_area_stage_detail",
         {"area_square_01.png", "area_square_02.png", "area_square_03.png"}},
        {"tutorial_area_lock", "tutorial_area_lock_detail", {TutorialArea::kLockPicture}},
        {"tutorial_area_stamina", "tutorial_area_stamina_detail", {}},
        {"tutorial_area_chara",
         "tutorial_area_chara_detail",
         {TutorialArea::kCharaPicture, TutorialArea::kExclamationPicture}},
        {"tutorial_area_collection",
         "tutorial_area_collection_detail",
         {TutorialArea::kCollectionPictures[0], TutorialArea::kCollectionPictures[1],
          TutorialArea::kCollectionPictures[2], TutorialArea::kCollectionPictures[3]}},
    };
    auto* msg = MsgManager::getInstance();
    for (int index = 0; index < TutorialArea::kPageCount; ++index) {
        SCOPED_TRACE("page " + std::to_string(index));
        ASSERT_EQ(dialog->getPageIndex(), index);
        // The close button's visibility is compared with this on every page, so it is checked both
        // for being hidden early and for appearing at the end.
        const bool last = index == TutorialArea::kPageCount - 1;
        EXPECT_EQ(dialog->getCloseBtn()->isVisible(), last);
        eng::Node* page = dialog->getPageNode(index);
        EXPECT_EQ(labelTexts(page), (std::vector<std::string>{msg->getMsg(pages[index].titleKey),
                                                              msg->getMsg(pages[index].detailKey)}));
        std::vector<const eng::Sprite*> pictures;
        collectPictures(page, pictures);
        // Has to be an ASSERT: the loop below uses one index for both lists and would run past the
        // shorter one.
        ASSERT_EQ(pictures.size(), pages[index].pictures.size());
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(endsWith(pictures[i]->getFrameName(), pages[index].pictures[i]))
                << pictures[i]->getFrameName();
        // Leaves before the tap below, because on the last page that tap would close the dialog
        // and spoil the check that follows the loop.
        if (last) break;
        // The close button's place takes no tap before the last page.
        tap(dialog->getCloseBtn());
        EXPECT_NE(shownExplanation(), nullptr);
        EXPECT_FALSE(settings()->getBool(Settings::IS_AREA_FIRST_ENTER_DONE));
        nextPage(dialog);
    }

    EXPECT_FALSE(settings()->getBool(Settings::IS_AREA_FIRST_ENTER_DONE))
        << "reaching the end is not closing";
    tap(dialog->getCloseBtn());
    mHarness->step(30);
    EXPECT_EQ(shownExplanation(), nullptr);
    EXPECT_TRUE(settings()->getBool(Settings::IS_AREA_FIRST_ENTER_DONE));

    // A new map scene reads the setting afresh, so this shows that the close was remembered and
    // not just that the old dialog was hidden.
    openArea();
    mHarness->step(30);
    EXPECT_EQ(shownExplanation(), nullptr) << "closed once, it stays away";
}

TEST_F(AreaExplanationTest, EscTurnsThePagesAndClosesItFromTheLast) {
    openArea();
    PageDialog* dialog = shownExplanation();
    ASSERT_NE(dialog, nullptr);
    mHarness->step(30);
    // Each press waits for the page to finish sliding in, as the buttons do.
    for (int index = 1; index < TutorialArea::kPageCount; ++index) {
        mHarness->key(eng::KeyCode::Escape);
        mHarness->step(70);
        ASSERT_EQ(dialog->getPageIndex(), index);
        ASSERT_NE(shownExplanation(), nullptr);
    }
    EXPECT_FALSE(settings()->getBool(Settings::IS_AREA_FIRST_ENTER_DONE));
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(70);
    EXPECT_EQ(shownExplanation(), nullptr);
    EXPECT_TRUE(settings()->getBool(Settings::IS_AREA_FIRST_ENTER_DONE));
}

// The first map is replaced without a close, so the setting stays false. The second check cannot
// be met by the first map's dialog, since shownExplanation() asks for the running map's layer.
TEST_F(AreaExplanationTest, LeftOpenItComesBackOnTheNextEntry) {
    openArea();
    ASSERT_NE(shownExplanation(), nullptr);
    openArea();
    EXPECT_NE(shownExplanation(), nullptr);
}

TEST_F(AreaExplanationTest, TheStaminaPageShowsAStillGaugeThatOffersNoVideo) {
    auto* stamina = StaminaManager::getInstance();
    // The hearts have to be used before the map opens, as the gauge keeps the count it was made
    // with. Two uses from a full five leave three.
    stamina->use();
    stamina->use();  // three hearts when the page is made
    openArea();
    PageDialog* dialog = shownExplanation();
    ASSERT_NE(dialog, nullptr);
    mHarness->step(30);
    for (int i = 0; i < TutorialArea::STAMINA; ++i) nextPage(dialog);
    ASSERT_EQ(dialog->getPageIndex(), int(TutorialArea::STAMINA));
    Stamina* gauge = findGauge(dialog->getPageNode(TutorialArea::STAMINA));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getPosition(), eng::Vec2(TutorialArea::kPageWidth / 2, TutorialArea::kPictureY));
    // Counts the hearts drawn as full by their visibility, so it reads what the player sees and
    // not what StaminaManager holds.
    auto visibleHearts = [gauge] {
        int count = 0;
        for (int i = 0; i < StaminaManager::kMaxHeart; ++i) count += gauge->getHeart(i)->isVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(visibleHearts(), 3);
    // A copy of the text, taken before the hearts change, so it can be compared with the label
    // afterwards.
    const std::string countdown = gauge->getCountdownLabel()->getString();

    // The player's hearts change; the picture does not, and its button does nothing.
    stamina->use();
    mHarness->step(120);
    EXPECT_EQ(visibleHearts(), 3);
    EXPECT_EQ(gauge->getCountdownLabel()->getString(), countdown);
    EXPECT_TRUE(gauge->getRecoveryButton()->isDisabled());
    // The tap is made although the button is known to be disabled, to show that no video offer
    // opens from it.
    tap(gauge->getRecoveryButton());
    EXPECT_FALSE(gauge->getConfirmDialog()->isVisible());
}

}  // namespace
}  // namespace tutorialtest
