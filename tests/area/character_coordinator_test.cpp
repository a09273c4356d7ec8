// The characters on the map as a player meets them: where they stand, a tap that starts a talk and
// what the end of it stores, what does not count as a tap, the puzzle invitation declined and
// accepted, map animations and their pause during a talk, and characters that a lock brings.
#include <gtest/gtest.h>

#include <string>

#include "area/AreaActionController.h"
#include "area/AreaAnimeController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaLocation.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/CharacterCoordinator.h"
#include "area/CharacterFixture.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "puzzle/SceneGameMain.h"
#include "random/RandomUtil.h"
#include "support/SpreadBuild.h"
#include "talk/TalkController.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

using Node = area::AreaCharacterNode;
using Actions = area::AreaActionController;

// Runs each test against an opened area, with its talks, taps and animations going through the
// coordinator and controllers. A test fixes the next talk with reserve() or a seeded draw, taps a
// resident, steps the harness until the talk reaches a state or ends, and then reads the nodes,
// the shared AreaParam or the database. The choice has to come before the tap, because the tap
// plays the talk chosen last.
class CharacterCoordinatorTest : public CharacterTest {
protected:
    // The area must be open before the loop, which walks the residents it has placed. A wait falls
    // by one a step, so a million steps far outlasts the 2000-step limit used below, and no
    // resident walks off or draws an animation in the middle of a test.
    void SetUp() override {
        CharacterTest::SetUp();
        openArea();
        // Residents stay where the test puts them unless it lets them go.
        for (const auto& entry : characters()->getCharacterMap()) entry.second->setWaitCount(1'000'000);
    }
    // Makes chooseTalk() take one given talk instead of choosing by itself. The flag is lowered
    // again straight away, so that the choice made when this talk ends follows the normal rules.
    void reserve(int charaId, int talkId) {
        param()->isTalkReserved = true;
        param()->reservedTalkCharaId = charaId;
        param()->reservedTalkId = talkId;
        characters()->chooseTalk(charaId);
        param()->isTalkReserved = false;
    }
    TalkController* talk() const { return actions()->getTalkController(); }
    // Gives up after 2000 steps, so a talk that gets stuck fails with its state printed instead of
    // hanging the run. ASSERT_TRUE returns from the function it stands in, which is why this
    // helper returns void.
    void stepUntilTalkState(TalkController::eSTATE state) {
        ASSERT_TRUE(mHarness->stepUntil([&] { return talk()->getState() == state; }, 2000))
            << "the talk is in state " << talk()->getState();
    }
    void tapTalkButton(TouchSprite* button) {
        mHarness->tap(screenOf(button));
        mHarness->step(16);
    }
    // Requests an animation on a resident and starts it, as the coordinator does for a lucky draw.
    void startAnimation(int charaId) {
        Node* node = resident(charaId);
        // The draw is random, so it is repeated until it wins. A resident that has just played
        // still has a cool-down of 5, which costs a second call some extra draws but does not stop
        // it.
        while (!node->lotteryAction()) {
        }
        actions()->startAreaAction(node);
        ASSERT_EQ(node->getState(), Node::ANIME_PLAYING);
    }
    // Reads the frame name of the picture child that the animation controller tags. An empty
    // string means that there is no such child or that it has no texture, so callers can use it to
    // check that nothing is shown.
    static std::string shownPicture(Node* node) {
        auto* picture = static_cast<eng::Sprite*>(
            node->getAnimeNode()->getChildByTag(area::AreaAnimeController::kPictureTag));
        return picture && picture->getTexture() ? picture->getFrameName() : std::string();
    }
};

TEST_F(CharacterCoordinatorTest, ResidentsStandAtHomeUnderThePlayersCharacterWithTheirMarks) {
    const auto& residents = characters()->getCharacterMap();
    ASSERT_EQ(residents.size(), 2u);
    for (const auto& [id, node] : residents) {
        EXPECT_EQ(node->getPosition(), area::AreaLocation::getAreaCharaPos(1, id)) << id;
        EXPECT_EQ(node->getParent(), param()->fieldLayer);
        EXPECT_EQ(node->getLocalZOrder(), area::CharacterCoordinator::kResidentZOrder);
        // The mark must agree with the talk already chosen for the resident: it shows exactly when
        // that talk asks for attention.
        EXPECT_EQ(node->getMark()->isVisible(), actions()->getNextTalkMap().at(id).isAttention) << id;
    }
    EXPECT_TRUE(resident(2)->canWalk());
    EXPECT_FALSE(resident(6)->canWalk());
    EXPECT_FALSE(resident(6)->getMark()->isVisible()) << "its one talk is heard and it has no challenge";
    Node* me = characters()->getMyCharacter();
    EXPECT_EQ(me->getCharaId(), 1);
    EXPECT_FALSE(me->canWalk());
    EXPECT_EQ(me->getLocalZOrder(), area::CharacterCoordinator::kMyCharacterZOrder);
    // The second argument decides whether the player's character can be hit. The same point gives
    // nothing without it, so the player's character is found there by that flag and not in place
    // of a resident behind it.
    EXPECT_EQ(characters()->getTouchCharaNode(screenOf(me), true), me);
    EXPECT_EQ(characters()->getTouchCharaNode(screenOf(me), false), nullptr);
}

// Built over the frames of its fade, one resident a step, the map draws what it draws built at once: the
// residents at home and the map centred on the player's character.
TEST_F(CharacterCoordinatorTest, AMapBuiltOverFramesDrawsItsResidentsAsBuiltAtOnce) {
    // The last function sets the seed to 1, so that random waits and talk choices cannot make the
    // two ways of building differ.
    qptest::expectSpreadBuildDrawsAsBuiltAtOnce(
        *mHarness, [] { return SceneArea::createScene(); }, [] { RandomUtil::seed(1); });
}

TEST_F(CharacterCoordinatorTest, ATapPlaysTheTalkFreezesTheMapAndStoresANewTalkAsHeard) {
    reserve(2, 520);
    ASSERT_TRUE(resident(2)->getMark()->isVisible());
    tapCharacter(2);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    EXPECT_EQ(talk()->getTalkType(), TalkController::TALK_NORMAL);
    EXPECT_TRUE(resident(2)->isMoveStop());
    EXPECT_TRUE(resident(6)->isMoveStop());
    stepUntilTalkState(TalkController::STATE_TALK);
    EXPECT_FALSE(talk()->getSkipButton()->isVisible()) << "a new talk cannot be skipped";

    // Nobody counts down or changes pictures while the talk runs.
    Node* other = resident(6);
    // A short known wait makes the freeze measurable: a resident that went on counting would stand
    // at 470 after the 30 steps below. The state is checked again after them, because a talk that
    // had already ended would prove nothing.
    other->setWaitCount(500);
    const bool firstPicture = other->getPicture1()->isVisible();
    mHarness->step(30);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    EXPECT_EQ(other->getWaitCount(), 500);
    EXPECT_EQ(other->getPicture1()->isVisible(), firstPicture);

    // Seeded before the talk ends, because its end chooses the resident's next talk. If that draw
    // gave an invitation, the mark would show again and the check for a hidden mark below would
    // fail.
    seedFirstDraw(20, false);  // the next choice is no invitation
    stepUntilTalkEnds();
    EXPECT_TRUE(isShownInDatabase(2, 520));
    // The end of the talk has to update the rows held in memory as well as the database, since the
    // next choice is made while the area stays open.
    for (const CharaTalkUser& row : param()->charaTalkUserMap.at(2)) EXPECT_TRUE(row.is_shown) << row.talk_id;
    EXPECT_FALSE(resident(2)->getMark()->isVisible()) << "both talks are heard now";
    EXPECT_FALSE(other->isMoveStop());
    // Read afresh rather than taken as 500, because steps may already have run between the end of
    // the talk and this line. One more step must then lower it by exactly one.
    const int waitAfterTalk = other->getWaitCount();
    mHarness->step();
    EXPECT_EQ(other->getWaitCount(), waitAfterTalk - 1);

    // A heard talk is told again on the next tap, and may be skipped.
    tapCharacter(2);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    stepUntilTalkState(TalkController::STATE_TALK);
    EXPECT_TRUE(talk()->getSkipButton()->isVisible());
    stepUntilTalkEnds();
}

TEST_F(CharacterCoordinatorTest, OnlyAStillTapOffTheSquaresAndCloudsStartsATalk) {
    // The three places are read before any case moves the resident, so home is still its proper
    // place in the later cases.
    const eng::Vec2 home = resident(2)->getPosition();
    const eng::Vec2 cloud = locks()->getCloudMap().at(1).front()->getPosition();
    const eng::Vec2 square = mediator()->getStagePosition(1);
    struct Case {
        const char* name;
        eng::Vec2 standAt;
        eng::Vec2 move;
        bool talks;
    };
    // The limit lies between 24 and 25 points of movement, tried along one axis each. The last two
    // cases keep the finger still, so what refuses them is the place: a cloud or a playable square
    // takes the tap away from the character.
    const Case cases[] = {
        {"a still tap", home, eng::Vec2(0, 0), true},
        {"a tap that moves 24 points", home, eng::Vec2(24, 0), true},
        {"a touch that moves 25 points", home, eng::Vec2(0, 25), false},
        {"a tap on a character under a cloud", cloud, eng::Vec2(0, 0), false},
        {"a tap on a character on a playable square", square, eng::Vec2(0, 0), false},
    };
    for (const Case& c : cases) {
        resident(2)->setPosition(c.standAt);
        tapCharacter(2, c.move);
        EXPECT_EQ(actions()->getState() == Actions::TALKING, c.talks) << c.name;
        EXPECT_EQ(resident(2)->isMoveStop(), c.talks) << c.name;
        // A refused tap must let go of the touch just as an accepted one does, or the next case
        // would begin with a touch still held.
        EXPECT_FALSE(TouchDataManager::getInstance()->isTouching()) << c.name;
        if (c.talks) stepUntilTalkEnds();
        // The long wait is put back after every case, so that a talk or a step in one case cannot
        // leave the resident ready to walk in the next.
        resident(2)->setWaitCount(1'000'000);
    }
}

TEST_F(CharacterCoordinatorTest, ADeclinedInvitationStoresNothingAndAnAcceptedOneStartsTheChallenge) {
    // A winning first draw turns the choice into invitation 522, which opens as a question with
    // two buttons instead of a plain talk.
    seedFirstDraw(20, true);
    characters()->chooseTalk(2);
    ASSERT_EQ(actions()->getNextTalkMap().at(2).talkId, 522);
    EXPECT_TRUE(resident(2)->getMark()->isVisible());
    tapCharacter(2);
    ASSERT_EQ(talk()->getTalkType(), TalkController::TALK_CONFIRM);
    stepUntilTalkState(TalkController::STATE_CONFIRM);
    tapTalkButton(talk()->getNoButton());
    stepUntilTalkEnds();
    // Declining leaves no row at all, not even one marked as unheard.
    EXPECT_EQ(queryInt("select count(*) from chara_talk_user where talk_id = 522"), 0);
    EXPECT_FALSE(resident(2)->isMoveStop());

    // Seeded and chosen again, because the end of the declined talk has already made a new choice
    // that need not be the invitation.
    seedFirstDraw(20, true);
    characters()->chooseTalk(2);
    tapCharacter(2);
    stepUntilTalkState(TalkController::STATE_CONFIRM);
    tapTalkButton(talk()->getYesButton());
    mHarness->step(60);
    // Accepting replaces the area scene, so the checks from here on read the running scene and no
    // longer the area's nodes. Stage 102, character 2 and talk 522 must all reach the puzzle.
    SceneGameMain* game = SceneGameMain::find(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getParam().playType, 1);
    EXPECT_EQ(game->getParam().stage.stage_id, 102);
    EXPECT_EQ(game->getParam().chara_id, 2);
    EXPECT_EQ(game->getParam().talk_id, 522);
}

TEST_F(CharacterCoordinatorTest, AWonChallengeIsToldAsAPlainTalk) {
    queryInt("insert into chara_talk_user values (2, 522, 1)");
    // The heard row goes into memory as well as the database, so both tell the same story. With
    // it, talk 522, which the test above meets as a question, opens as a plain talk.
    param()->charaTalkUserMap[2].push_back(CharaTalkUser{2, 522, true});
    reserve(2, 522);
    tapCharacter(2);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    EXPECT_EQ(talk()->getTalkType(), TalkController::TALK_NORMAL);
    ASSERT_FALSE(talk()->getTalks().empty());
    EXPECT_EQ(talk()->getTalks().front().talk_id, 522);
    stepUntilTalkEnds();
}

TEST_F(CharacterCoordinatorTest, AMapAnimationShowsEachPictureForASecondThenTheIdlePicturesReturn) {
    startAnimation(2);
    Node* node = resident(2);
    EXPECT_FALSE(node->getBodyNode()->isVisible());
    EXPECT_TRUE(node->getAnimeNode()->isVisible());
    std::map<std::string, int> stepsShown;
    int steps = 0;
    // Each step is credited to the picture shown as it begins. A step without a picture would add
    // an empty key, so the size of two checked below also proves that there is no gap between the
    // pictures. The limit of 400 leaves ample room for about 122 steps.
    while (node->getState() == Node::ANIME_PLAYING && steps < 400) {
        ++stepsShown[shownPicture(node)];
        mHarness->step();
        ++steps;
    }
    ASSERT_EQ(node->getState(), Node::IDLE);
    const std::string first = "image/character/chara_002/chara_002_anime_01.png";
    const std::string second = "image/character/chara_002/chara_002_anime_02.png";
    EXPECT_EQ(stepsShown.size(), 2u);
    EXPECT_NEAR(stepsShown[first], 61, 1);
    EXPECT_NEAR(stepsShown[second], 61, 1);
    EXPECT_TRUE(node->getBodyNode()->isVisible());
    EXPECT_FALSE(node->getAnimeNode()->isVisible());
    EXPECT_EQ(node->getAnimeCooldown(), 5);
    EXPECT_TRUE(actions()->getAnimeController()->getAnimeMap().empty());
}

TEST_F(CharacterCoordinatorTest, AnAnimationFacesTheWayTheResidentLastWalked) {
    Node* node = resident(2);
    for (const bool towardsLeft : {true, false}) {
        node->walk(node->getPosition() + eng::Vec2(towardsLeft ? -50.0f : 50.0f, 0));
        ASSERT_EQ(node->getPicture1()->isFlippedX(), towardsLeft);
        // Ends the walk before a single step has moved the resident, leaving it idle but still
        // facing the way it set out. The animation draw that follows starts from there.
        node->makeWait();
        startAnimation(2);
        auto* picture = static_cast<eng::Sprite*>(
            node->getAnimeNode()->getChildByTag(area::AreaAnimeController::kPictureTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->isFlippedX(), towardsLeft) << (towardsLeft ? "walked left" : "walked right");
        while (node->getState() == Node::ANIME_PLAYING) mHarness->step();
    }
}

TEST_F(CharacterCoordinatorTest, ATalkFreezesAnAnimationMidFadeAndItGoesOnAfterwards) {
    startAnimation(6);
    Node* fading = resident(6);
    // Ten steps stop the fade part of the way. At 0 or 255 a frozen opacity could not be told from
    // one that had finished changing.
    mHarness->step(10);
    const uint8_t midFade = fading->getAnimeNode()->getOpacity();
    EXPECT_GT(midFade, 0);
    EXPECT_LT(midFade, 255);
    reserve(2, 521);
    tapCharacter(2);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    // Taken after the tap, not compared with midFade, because the fade may go on during the steps
    // of the tap itself. From here 40 steps of talk must not change it.
    const uint8_t frozen = fading->getAnimeNode()->getOpacity();
    mHarness->step(40);
    ASSERT_EQ(actions()->getState(), Actions::TALKING);
    EXPECT_EQ(fading->getAnimeNode()->getOpacity(), frozen);
    EXPECT_EQ(fading->getState(), Node::ANIME_PLAYING);
    stepUntilTalkEnds();
    // The animation must pick up again by itself and finish within 90 steps of the talk's end, and
    // the last line then checks that its picture is gone.
    ASSERT_TRUE(mHarness->stepUntil([&] { return fading->getState() == Node::IDLE; }, 90));
    EXPECT_EQ(shownPicture(fading), "");
}

TEST_F(CharacterCoordinatorTest, ACharacterALockBringsAppearsAtOnceWithItsNewTalk) {
    area::LockNode* lock = locks()->getLockNodes().front();
    ASSERT_EQ(lock->getLockNo(), 1);
    tapOnField(lock);
    mHarness->step(61 + 60 + 5);
    ASSERT_EQ(characters()->getCharacterMap().count(4), 1u);
    Node* newcomer = resident(4);
    EXPECT_EQ(newcomer->getPosition(), area::AreaLocation::getAreaCharaPos(1, 4));
    // Home has to be set along with the position, because walks are limited by their distance from
    // home.
    EXPECT_EQ(newcomer->getHomePosition(), newcomer->getPosition());
    EXPECT_EQ(newcomer->getLocalZOrder(), area::CharacterCoordinator::kResidentZOrder);
    EXPECT_EQ(actions()->getNextTalkMap().at(4).talkId, 540);
    EXPECT_TRUE(newcomer->getMark()->isVisible());
    EXPECT_EQ(characters()->getCharacterMap().size(), 3u);
}

TEST_F(CharacterCoordinatorTest, NothingToSayOrAnUnplayableTalkStartsNoTalkAndMissingRowsAreNamed) {
    // Without talk rows in memory nothing is chosen for character 6, so its tap must leave the map
    // running and the resident free to move.
    param()->charaTalkUserMap.erase(6);
    characters()->chooseTalk(6);
    EXPECT_FALSE(resident(6)->getMark()->isVisible());
    tapCharacter(6);
    EXPECT_EQ(actions()->getState(), Actions::AREA_ACTION);
    EXPECT_FALSE(resident(6)->isMoveStop());

    // A talk whose rows cannot be played starts nothing; the map goes on.
    queryInt("update chara_action_talk set frame_type = 9 where talk_id = 521");
    reserve(2, 521);
    tapCharacter(2);
    EXPECT_EQ(actions()->getState(), Actions::AREA_ACTION);
    EXPECT_FALSE(resident(2)->isMoveStop());

    // Character 3 lives in area 2: met here by a fault in the data, it is named rather than placed.
    param()->areaCharaUserMap[3] = AreaCharaUser{1, 3};
    try {
        mediator()->checkCharacterData();
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("character 3, met in area 1, has no area_chara row"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(characters()->getCharacterMap().count(3), 0u);
}

}  // namespace
}  // namespace areatest
