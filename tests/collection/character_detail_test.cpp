// The character detail panel: the player's own character, area icons in colour or grey, talk buttons
// for open and closed talks, replays that become skippable after the first viewing, the hints for
// closed talks, and the close button in its two uses.
#include <gtest/gtest.h>

#include "collection/CharacterDetailNode.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "display/ShaderManager.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/CollectionFixture.h"
#include "talk/TalkController.h"
#include "ui/AlertDialog.h"
#include "ui/TouchSprite.h"

namespace {

// Character 2 owned in area 1 with its first talk open; character 3 owned in area 1 only.
const char* kProgress = R"(
insert into area_chara_user values (1, 2), (1, 3);
insert into chara_user values (2, 1), (3, 0);
insert into chara_talk_user values (2, 201, 0), (3, 301, 1);
)";

// Fixture for the panel tests: its helpers show a character, tap the panel and read back what is
// on screen. The harness moves frame by frame, so each helper that changes the screen also steps
// it before a test looks.
class CharacterDetailTest : public qptest::CollectionTest {
protected:
    CharacterDetailTest() : CollectionTest(kProgress) {}

    // The close callback only counts, in mCloses, which belongs to the test and not to one panel:
    // two panels in the same test add to the same number.
    CharacterDetailNode* addPanel(CharacterDetailNode::Data data = {true, true, true}) {
        CharacterDetailNode* panel = CharacterDetailNode::create(data, [this] { ++mCloses; });
        mScene->addChild(panel);
        return panel;
    }
    // Uses the overload of show() without an area. The 60 frames let the panel finish appearing,
    // as the tests check the screen or tap right after this call.
    void showAll(CharacterDetailNode* panel, int charaId, bool isNew = false) {
        panel->show(CharaData::selectChara(charaId), CharaUserData::selectCharaUser(charaId), isNew);
        mHarness->step(60);
    }
    // The at() throws when the character has no row in that area, so a wrong pair of ids fails the
    // test instead of showing an empty row.
    void showInArea(CharacterDetailNode* panel, int areaId, int charaId) {
        const AreaChara areaChara = AreaData::selectAreaCharaMapByArea(areaId).at(charaId);
        panel->show(CharaData::selectChara(charaId), CharaUserData::selectCharaUser(charaId), areaChara,
                    AreaUserData::selectAreaChara(areaId, charaId), false);
        mHarness->step(60);
    }
    // Which of the six talk buttons show: "o" open, "c" closed, "-" hidden.
    std::string talkButtons(CharacterDetailNode* panel) {
        std::string out;
        // One letter per button, in button order: "o-c---" means button 0 is open, button 2 closed
        // and the rest hidden. The button itself is tested before its sprite, since a hidden
        // button hides its sprite too and would otherwise read as closed.
        for (int i = 0; i < CharacterDetailNode::kTalkButtonCount; ++i) {
            TouchSprite* button = panel->getTalkButton(i);
            out += !mHarness->isOnScreen(button)               ? '-'
                   : mHarness->isOnScreen(button->getSprite()) ? 'o'
                                                               : 'c';
        }
        return out;
    }
    void tap(eng::Node* node) { tapAndSettle(qptest::worldOf(node)); }
    // Taps through a running replay until it has ended.
    void playToEnd(TalkController* talk) {
        // The limit turns a replay that never ends into a failure instead of a hang. A tap comes
        // on frames 19, 39, 59 and so on, at most 150 in all.
        for (int frame = 0; frame < 3000 && talk->getState() != TalkController::STATE_END; ++frame) {
            if (frame % 20 == 19) mHarness->tap(eng::Vec2(375, 900));
            mHarness->step();
        }
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs its
        // next lines after a failure here.
        ASSERT_EQ(talk->getState(), TalkController::STATE_END);
    }
    std::vector<AlertDialog*> alerts() { return mHarness->findAllOfType<AlertDialog>(); }

    int mCloses = 0;
};

TEST_F(CharacterDetailTest, ThePlayersOwnCharacterShowsOnlyPictureNameAndDescription) {
    CharacterDetailNode* panel = addPanel();
    showAll(panel, 2, true);  // a full character first: the panel is reused
    // isNew is true here, so the hidden new icon below follows from the character and not from the
    // flag.
    showAll(panel, 1, true);
    EXPECT_EQ(panel->getNameLabel()->getString(), "Quimbel");
    EXPECT_EQ(panel->getDescriptionLabel()->getString(), "That is you.");
    EXPECT_EQ(panel->getCharaPicture()->getContentSize(), eng::Size(100, 100));
    EXPECT_FALSE(mHarness->isOnScreen(panel->getNewIcon()));
    for (eng::Sprite* icon : panel->getAreaIcons()) EXPECT_FALSE(mHarness->isOnScreen(icon));
    EXPECT_EQ(talkButtons(panel), "------");
}

TEST_F(CharacterDetailTest, AreaIconsAreColouredWhereTheCharacterIsOwnedAndGreyWhereNot) {
    CharacterDetailNode* panel = addPanel();
    showAll(panel, 3);
    const auto& icons = panel->getAreaIcons();
    ASSERT_EQ(icons.size(), 3u);  // every area but the tutorial, right-aligned ending at x 655
    // The first and last icons are 120 apart, which leaves 60 from one icon to the next.
    EXPECT_FLOAT_EQ(icons[2]->getPositionX(), 655);
    EXPECT_FLOAT_EQ(icons[0]->getPositionX(), 535);
    EXPECT_TRUE(mHarness->isOnScreen(icons[0]));
    EXPECT_EQ(icons[0]->getOpacity(), 255);
    EXPECT_EQ(icons[0]->getShaderProgram(), nullptr);
    EXPECT_TRUE(mHarness->isOnScreen(icons[1]));
    EXPECT_EQ(icons[1]->getOpacity(), 150);
    // The grey icon uses the one grayscale program that ShaderManager holds, so comparing pointers
    // is enough; a coloured icon has no program of its own.
    EXPECT_EQ(icons[1]->getShaderProgram(),
              ShaderManager::getInstance()->getProgramState(ShaderManager::GRAYSCALE).program.get());
    EXPECT_FALSE(mHarness->isOnScreen(icons[2]));
    // Talks of both areas' groups: 301 open (area 1), 303 closed (area 2).
    EXPECT_EQ(talkButtons(panel), "o-c---");

    // The one-area variant shows that area only, and that area's group.
    showInArea(panel, 2, 3);
    EXPECT_FALSE(mHarness->isOnScreen(icons[0]));
    EXPECT_TRUE(mHarness->isOnScreen(icons[1]));
    // This icon was grey in the view of all areas above, so the null program also shows that a
    // reused panel drops the grey.
    EXPECT_EQ(icons[1]->getShaderProgram(), nullptr);
    EXPECT_EQ(talkButtons(panel), "o-c---");
    // Area 2 gives the same buttons as both areas together; area 1 is the case that tells the
    // groups apart, as the closed talk 303 disappears.
    showInArea(panel, 1, 3);
    EXPECT_EQ(talkButtons(panel), "o-----");
}

// A button's index is its action number minus one: actions 1 and 2 fill buttons 0 and 1, and the
// animation's button, index 2, stays hidden.
TEST_F(CharacterDetailTest, TalkButtonsFollowTheTalkActionNumbersUpToSix) {
    CharacterDetailNode* panel = addPanel();
    showAll(panel, 2, true);
    EXPECT_EQ(panel->getNameLabel()->getString(), "Tuna");
    EXPECT_TRUE(mHarness->isOnScreen(panel->getNewIcon()));
    // Action 1 open, 2 closed, 3 an animation, 7 beyond the buttons.
    EXPECT_EQ(talkButtons(panel), "oc----");
    // A closed talk's button still answers.
    EXPECT_FALSE(panel->getTalkButton(1)->isDisabled());
}

TEST_F(CharacterDetailTest, AFirstReplayCannotBeSkippedAndMarksTheTalkShownAtItsEnd) {
    CharacterDetailNode* panel = addPanel();
    showAll(panel, 2);
    TalkController* talk = panel->getTalkController();
    tap(panel->getTalkButton(0));
    // playToEnd returns at once in STATE_END, so without this check a talk that never started
    // would pass for one played through.
    ASSERT_NE(talk->getState(), TalkController::STATE_END);
    // The skip button is judged only once the talk is running, since its absence in an earlier
    // state would prove nothing.
    mHarness->stepUntil([talk] { return talk->getState() == TalkController::STATE_TALK; });
    EXPECT_FALSE(mHarness->isOnScreen(talk->getSkipButton()));
    playToEnd(talk);
    EXPECT_EQ(queryInt("select is_shown from chara_talk_user where chara_id = 2 and talk_id = 201"), 1);

    // The second replay, even without reopening the panel, offers the skip.
    mHarness->step(30);
    tap(panel->getTalkButton(0));
    mHarness->stepUntil([talk] { return talk->getState() == TalkController::STATE_TALK; });
    EXPECT_TRUE(mHarness->isOnScreen(talk->getSkipButton()));
    tap(talk->getSkipButton());
    mHarness->stepUntil([talk] { return talk->getState() == TalkController::STATE_END; });
    EXPECT_EQ(talk->getState(), TalkController::STATE_END);
}

TEST_F(CharacterDetailTest, ATalkWhoseRowsCannotBePlayedStartsNothingAndThePanelGoesOn) {
    // Changes every row of talk 201 before the panel exists, so nothing the panel reads can hold
    // the old frame type.
    runSql("update chara_action_talk set frame_type = 9 where talk_id = 201");
    CharacterDetailNode* panel = addPanel();
    showAll(panel, 2);
    TalkController* talk = panel->getTalkController();
    tap(panel->getTalkButton(0));
    mHarness->step(30);
    EXPECT_EQ(talk->getState(), TalkController::STATE_END);
    EXPECT_TRUE(panel->isVisible());
    // STATE_END alone cannot tell a refused talk from a finished one; the mark still being 0 does.
    EXPECT_EQ(queryInt("select is_shown from chara_talk_user where chara_id = 2 and talk_id = 201"), 0);
    tap(panel->getCloseButton());
    mHarness->step(20);
    EXPECT_EQ(mCloses, 1) << "the panel still answers";
}

TEST_F(CharacterDetailTest, AClosedTalkTellsHowToOpenIt) {
    CharacterDetailNode* panel = addPanel();
    struct Case {
        CharaAction action;
        const char* hint;  // nullptr: no hint
    };
    // The sixth value selects the kind of hint and the string supplies its details: 1 with "2,5"
    // gives Rice Field Stage 5. The value 9 has no hint, so no alert may appear.
    const Case cases[] = {
        {{2, 1, 0, 201, 1, 0, ""}, "In Sushi Bay, meet Tuna."},
        {{2, 2, 0, 202, 1, 1, "2,5"}, "Clear Rice Field Stage 5."},
        {{2, 1, 0, 203, 1, 2, "12"}, "Win the puzzle in Sushi Bay with Tuna."},
        {{2, 1, 0, 204, 1, 9, ""}, nullptr},
    };
    showAll(panel, 2);
    for (const Case& c : cases) {
        // Clears the previous case's alert, so that the count below covers this case only. The
        // loop runs over a returned list, which removing nodes does not disturb.
        for (AlertDialog* old : alerts()) old->removeFromParent();
        panel->showTalkOpenHint(c.action);
        std::vector<AlertDialog*> shown = alerts();
        if (!c.hint) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.hint;
        EXPECT_EQ(shown[0]->getMsg(), c.hint);
        EXPECT_EQ(shown[0]->getParent(), panel);
    }
    // Tapping the closed button shows its hint; closing the alert removes it.
    for (AlertDialog* old : alerts()) old->removeFromParent();
    tap(panel->getTalkButton(1));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMsg(), "Clear Sushi Bay Stage 5.");
    // Lets the alert finish opening before its button is tapped.
    mHarness->step(60);
    tap(qptest::buttonsIn(alerts()[0]).at(0));
    mHarness->step(30);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(CharacterDetailTest, TheCloseButtonHidesThePanelOrOnlyReportsForTheCapsuleResult) {
    CharacterDetailNode* collection = addPanel({true, true, true});
    showAll(collection, 2);
    tap(collection->getCloseButton());
    mHarness->step(20);
    EXPECT_FALSE(collection->isVisible());
    EXPECT_EQ(mCloses, 1);

    // The second panel shares the scene and the counter with the first, now hidden, so its own
    // single close brings mCloses to 2.
    CharacterDetailNode* result = addPanel({false, false, false});
    showAll(result, 2);
    EXPECT_FLOAT_EQ(result->getContentNode()->getScale(), 1);
    tap(result->getCloseButton());
    EXPECT_TRUE(result->isVisible());  // the capsule scene hides its result node
    EXPECT_EQ(mCloses, 2);
}

}  // namespace
