// The choice of a resident's next talk: the reserved talk, the one-in-twenty puzzle invitation (only
// after a heard talk and while a challenge is left), and the even draw among the open talks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "area/AreaActionController.h"
#include "area/AreaParam.h"
#include "area/CharacterFixture.h"
#include "random/RandomUtil.h"

namespace areatest {
namespace {

using Rows = std::vector<CharaTalkUser>;

// Checks which talk a resident will say next and whether the attention mark goes with it. Each
// test puts talk rows for a character straight into the area's parameters, seeds the random engine
// and calls chooseTalk, which returns the mark and stores its choice in the next talk map. One
// test forces the invitation draw case by case, another samples thousands of choices, and the last
// reads the action lists that choices are made from.
CharaTalkUser row(int talkId, bool shown) {
    return CharaTalkUser{2, talkId, shown};
}

class ActionChoiceTest : public CharacterTest {
protected:
    void SetUp() override {
        // The area is opened for each test because the parameters and the action controller are
        // reached through the running scene.
        CharacterTest::SetUp();
        openArea();
    }
};

TEST_F(ActionChoiceTest, TheNextTalkFollowsTheReservationTheInvitationDrawAndTheOpenTalks) {
    // Character 2 can say 520 and 521, and has challenge 522 (stage 102).
    struct Case {
        const char* name;
        Rows rows;
        // The reserved talk's id; -1 stands for no reservation.
        int preferred;
        // Whether the first random draw is made divisible by 20, which is the draw that allows an
        // invitation.
        bool invitationDraw;
        std::set<int> talks;  // any of these may be chosen
        bool mark;
    };
    const Case cases[] = {
        {"a reserved talk, even heard, shows the mark",
         {row(520, true), row(521, true)},
         521,
         false,
         {521},
         true},
        {"a reservation the player has no row for is passed over",
         {row(520, true), row(521, true)},
         530,
         false,
         {520, 521},
         false},
        {"the invitation after a heard talk", {row(520, false), row(521, true)}, -1, true, {522}, true},
        {"no invitation before any talk is heard", {row(520, false)}, -1, true, {520}, true},
        {"no invitation once the challenge is won",
         {row(521, true), row(522, true)},
         -1,
         true,
         {521, 522},
         false},
        {"heard talks show no mark", {row(520, true), row(521, true)}, -1, false, {520, 521}, false},
        {"a new talk shows the mark", {row(520, false)}, -1, false, {520}, true},
        {"rows that match no talk leave nothing to say", {row(999, false)}, -1, false, {0}, false},
    };
    for (const Case& c : cases) {
        param()->charaTalkUserMap[2] = c.rows;
        // Seeded right before the choice, since a draw in between would use up the prepared one.
        // In the third case the draw succeeds and 521 has been heard, so 522 is chosen; in the
        // fourth it succeeds as well, but nothing has been heard, so 520 stays.
        seedFirstDraw(20, c.invitationDraw);
        const bool mark = actions()->chooseTalk(2, c.preferred);
        const area::AreaActionController::NextTalkData& next = actions()->getNextTalkMap().at(2);
        EXPECT_EQ(mark, c.mark) << c.name;
        EXPECT_EQ(next.isAttention, c.mark) << c.name;
        // Where several talks are open the seed decides between them, so the test accepts each
        // talk in the set.
        EXPECT_TRUE(c.talks.count(next.talkId)) << c.name << ": chose " << next.talkId;
    }
}

TEST_F(ActionChoiceTest, OpenTalksAreDrawnEvenlyAndOneChoiceInTwentyIsAnInvitation) {
    param()->charaTalkUserMap[2] = {row(520, false), row(521, true)};
    std::map<int, int> counts;
    // A fixed seed makes the counts the same on each run.
    RandomUtil::seed(7);
    for (int i = 0; i < 4000; ++i) {
        const bool mark = actions()->chooseTalk(2, -1);
        const int talk = actions()->getNextTalkMap().at(2).talkId;
        ++counts[talk];
        ASSERT_EQ(mark, talk != 521) << "only the heard talk goes without the mark";
    }
    // Checked before the lookups below, because operator[] would add a missing talk to the map and
    // so change its size.
    EXPECT_EQ(counts.size(), 3u);
    // One in twenty of 4000 choices is 200 invitations; the other 3800 split evenly into 1900 for
    // each open talk. The margins are about four standard deviations wide.
    EXPECT_NEAR(counts[522], 200, 60);
    EXPECT_NEAR(counts[520], 1900, 120);
    EXPECT_NEAR(counts[521], 1900, 120);

    // Character 6 has no challenge: never an invitation.
    for (int i = 0; i < 200; ++i) {
        // If this character could invite, about 10 of the 200 choices would be expected to do so.
        EXPECT_FALSE(actions()->chooseTalk(6, -1));
        EXPECT_EQ(actions()->getNextTalkMap().at(6).talkId, 560);
    }
}

TEST_F(ActionChoiceTest, ActionsComeFromTheCharactersGroupInTheShownAreaByType) {
    std::vector<int> talks, animations;
    for (const CharaAction& a : actions()->getCharaActionVlist(2, CharaAction::TALK))
        talks.push_back(a.target_id);
    for (const CharaAction& a : actions()->getCharaActionVlist(2, CharaAction::ANIME))
        animations.push_back(a.target_id);
    // The challenge 522 is listed among the talks, so the invitation has to be kept apart by the
    // choice itself.
    EXPECT_EQ(talks, (std::vector<int>{520, 521, 522}));
    EXPECT_EQ(animations, std::vector<int>{700});
    // The opening condition is stored as text, here the stage number 102.
    EXPECT_EQ(actions()->getCharaActionIdDataMap(2, CharaAction::TALK).at(522).action_open_param, "102");
    EXPECT_THROW(actions()->getCharaActionVlist(3, CharaAction::TALK), std::out_of_range)
        << "character 3 lives in area 2";
}

}  // namespace
}  // namespace areatest
