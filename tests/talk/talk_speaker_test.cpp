// The speakers: how fast lines are typed, how long looping lines stay, what each action row does and
// costs, the entrances, and the look of the label.
#include <gtest/gtest.h>

#include <cmath>

#include "TalkFixture.h"
#include "display/Util.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "talk/BaseCharacterTalkNode.h"
#include "talk/TalkFrameNode.h"

namespace talktest {
namespace {

using C = CharaActionTalk;
using S = BaseCharacterTalkNode;

// The two resting places lie 187.5 to the left and right of x = 375, so mine is (187.5, 440.22)
// and the other's is (562.5, 440.22). The action and entrance tables below measure their start and
// end points from them.
const eng::Vec2 kMyBase(375 - 187.5f, 440.22f);
const eng::Vec2 kOtherBase(375 + 187.5f, 440.22f);

::testing::AssertionResult near(eng::Vec2 actual, eng::Vec2 expected) {
    // Both axes must agree to within 0.01, which leaves room for the rounding of positions that
    // are reached in many small float steps. Returning an AssertionResult instead of a bool lets a
    // failed check print both points.
    if (std::fabs(actual.x - expected.x) < 0.01f && std::fabs(actual.y - expected.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Runs one talk for each row of option bits and notes the steps at which the shown text changes.
// The bits are binary digits: "10000" is 16 and types a character every 2 steps, "1" takes 30, and
// no bits take 6. With both set ("10001") the slow speed wins.
TEST_F(TalkTest, LinesAreTypedAWholeCharacterAtATimeAtTheRowsSpeed) {
    struct Case {
        const char* bits;
        int interval;
    } cases[] = {{"", 6}, {"10000", 2}, {"1", 30}, {"10001", 30}};
    // The characters differ in byte length, so typing by bytes would show half a character or
    // change the text 9 times instead of 4.
    const std::string line = "aあ😀b";  // one, three, four and one bytes
    const std::vector<std::string> prefixes = {"a", "aあ", "aあ😀", line};
    int talkId = 200;
    for (const Case& c : cases) {
        // Each case gets a talk id of its own, so the rows of an earlier case cannot join the talk
        // being tested.
        addTalk(talkId, {say(C::TARGET_ME, line, c.bits)});
        startNormal(talkId++);
        stepToFirstGroup();
        std::vector<int> changes;
        std::vector<std::string> shown;
        // Four characters need exactly 4 * interval steps. With an interval of 6 the changes fall
        // on steps 6, 12, 18 and 24, so the last one comes in the last step of this loop.
        for (int step = 1; step <= 4 * c.interval; ++step) {
            const std::string before = frameTexts().back();
            mHarness->step(1);
            if (frameTexts().back() != before) {
                changes.push_back(step);
                shown.push_back(frameTexts().back());
            }
        }
        const int n = c.interval;
        // Comparing the whole list catches an early, late, missing or extra change. The step
        // numbers start at 1, so the first character must not show before a full interval has
        // passed.
        EXPECT_EQ(changes, (std::vector<int>{n, 2 * n, 3 * n, 4 * n})) << "bits " << c.bits;
        EXPECT_EQ(shown, prefixes) << "bits " << c.bits;
    }
}

// A looping action has no end to wait for, so the prompt comes after a fixed stay that is counted
// from the completed text. The options "1010000" are 64 + 16 = 80.
TEST_F(TalkTest, ALineWhoseActionLoopsStays121StepsOrOneAfterATap) {
    // Fast typing (16) and a looping bounce (64): the text is complete after 2 characters x 2 steps.
    addTalk(210, {act(C::TARGET_ME, C::ACT_BOUNCE, "ab", "1010000")});
    startNormal(210);
    stepToFirstGroup();
    mHarness->step(4);
    ASSERT_EQ(frameTexts().back(), "ab");
    // 120 steps after the text is complete the prompt must still be missing, and the next step
    // brings it. The two checks together pin the stay to 121.
    mHarness->step(120);
    EXPECT_FALSE(promptShown());
    mHarness->step(1);
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(mTalk->getMyNode()->getNumberOfRunningActionsByTag(S::kTagLoopAction), 1u)
        << "the loop goes on after its line";

    // The same talk is started again, so the second half begins with an untyped line and without
    // the stay already used up.
    startNormal(210);
    stepToFirstGroup();
    mHarness->tap(kScreenPoint, 1);  // the release completes the line
    EXPECT_EQ(frameTexts().back(), "ab");
    EXPECT_FALSE(promptShown());
    mHarness->step(1);
    EXPECT_TRUE(promptShown());
}

// Counts the steps from the start of the group until my speaker reaches TALK. The table shows that
// rows run one after another and their costs add up: two hides take 2 steps, while a turn adds
// nothing to the row behind it.
TEST_F(TalkTest, ActionRowsCostTheirDurationAndATurnWithoutTextNothing) {
    // Rows before a line; the number of frame steps until the speaker types.
    struct Case {
        std::vector<Row> rows;
        int steps;
    } cases[] = {
        {{}, 0},
        {{act(C::TARGET_ME, C::ACT_TURN)}, 0},
        {{act(C::TARGET_ME, C::ACT_TURN), act(C::TARGET_ME, C::ACT_TURN)}, 0},
        {{act(C::TARGET_ME, C::ACT_HIDE)}, 1},
        {{act(C::TARGET_ME, C::ACT_NONE)}, 1},
        {{act(C::TARGET_ME, C::ACT_TURN), act(C::TARGET_ME, C::ACT_NORMAL_IMAGE)}, 1},
        {{act(C::TARGET_ME, C::ACT_HIDE), act(C::TARGET_ME, C::ACT_HIDE)}, 2},
        {{act(C::TARGET_ME, C::ACT_WAIT)}, 60},
        // A looping action does not hold the group back.
        {{act(C::TARGET_ME, C::ACT_WAIT, "", "1000000")}, 1},
    };
    int talkId = 220;
    for (const Case& c : cases) {
        std::vector<Row> rows = c.rows;
        // The case is const, so its rows are copied before the spoken line is added. Without that
        // line the speaker would have nothing to type and the loop below no state to wait for.
        rows.push_back(say(C::TARGET_ME, "x"));
        addTalk(talkId, rows);
        startNormal(talkId++);
        stepToFirstGroup();
        int steps = 0;
        // A cost of 0 means the speaker is already in TALK here and the loop body does not run.
        // The limit of 200 lies above the longest case (60), so a speaker that gets stuck fails
        // the comparison instead of hanging the test.
        while (mTalk->getMyNode()->getState() != S::TALK && steps < 200) {
            mHarness->step(1);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "case with " << c.rows.size() << " rows, first action "
                                  << (c.rows.empty() ? -1 : c.rows[0].action);
    }
}

// Plays one action and then a line for the same speaker. The steps until the line starts are the
// action's length, and the pose at that moment is the one the action leaves behind.
TEST_F(TalkTest, EachActionMovesTheSpeakerWhereAndAsLongAsItSays) {
    const float cx = 375;
    struct Case {
        C::eTALK_ACTION_TYPE action;
        // For the place and move actions the text is an offset from the screen's middle at base
        // height, not from the speaker's own base: "-50,30" ends at (375 - 50, 440.22 + 30) =
        // (325, 470.22). An empty text places the speaker on its own base.
        std::string text;
        int target;
        int steps;
        eng::Vec2 end;
        bool frontFacing;
    } cases[] = {
        {C::ACT_JUMP, "", C::TARGET_ME, 36, kMyBase, true},
        {C::ACT_SWAY, "", C::TARGET_ME, 60, kMyBase, true},
        {C::ACT_HOP_BACK, "", C::TARGET_OTHER, 9, kOtherBase, true},
        {C::ACT_WALK_IN, "", C::TARGET_ME, 150, kMyBase, true},
        {C::ACT_WALK_OUT, "", C::TARGET_ME, 150, eng::Vec2(-300, kMyBase.y), false},
        {C::ACT_RUN_IN, "", C::TARGET_OTHER, 30, kOtherBase, true},
        {C::ACT_RUN_OUT, "", C::TARGET_OTHER, 30, eng::Vec2(750 + 300, kOtherBase.y), false},
        {C::ACT_RUN_FORWARD, "", C::TARGET_ME, 30, eng::Vec2(300, kMyBase.y), true},
        {C::ACT_RUN_FORWARD, "", C::TARGET_OTHER, 30, eng::Vec2(-(750 + 300), kOtherBase.y), true},
        {C::ACT_PLACE, "-50,30", C::TARGET_ME, 1, eng::Vec2(cx - 50, kMyBase.y + 30), true},
        {C::ACT_PLACE, "", C::TARGET_OTHER, 1, kOtherBase, true},
        {C::ACT_MOVE_FAST, "100,-20", C::TARGET_ME, 30, eng::Vec2(cx + 100, kMyBase.y - 20), true},
        {C::ACT_MOVE_SLOW, "0,0", C::TARGET_OTHER, 150, eng::Vec2(cx, kOtherBase.y), true},
        {C::ACT_BOUNCE, "", C::TARGET_ME, 36, kMyBase, true},
        {C::ACT_SHAKE, "", C::TARGET_ME, 36, kMyBase, true},
        {C::ACT_SHAKE_VERTICAL, "", C::TARGET_OTHER, 31, kOtherBase, true},
        {C::ACT_FADE_IN, "", C::TARGET_ME, 15, kMyBase, true},
        {C::ACT_FADE_OUT, "", C::TARGET_ME, 15, kMyBase, true},
        {C::ACT_TURN, "", C::TARGET_ME, 0, kMyBase, false},
    };
    int talkId = 240;
    for (const Case& c : cases) {
        addTalk(talkId, {act(c.target, c.action, c.text), say(c.target, "x")});
        startNormal(talkId++);
        stepToFirstGroup();
        // The action may belong to either side, so state, position and picture must be read from
        // the side named by the row.
        BaseCharacterTalkNode* speaker =
            c.target == C::TARGET_ME ? mTalk->getMyNode() : mTalk->getOtherNode();
        int steps = 0;
        while (speaker->getState() != S::TALK && steps < 400) {
            mHarness->step(1);
            ++steps;
        }
        const std::string what = "action " + std::to_string(c.action) + " \"" + c.text + "\"";
        EXPECT_EQ(steps, c.steps) << what;
        EXPECT_TRUE(near(speaker->getPosition(), c.end)) << what;
        // Which flip counts as facing front is asked of the speaker, so one table column serves
        // both sides without knowing how each picture is drawn.
        const bool front = speaker->getFlipFrontValue();
        EXPECT_EQ(speaker->getSprite()->isFlippedX(), c.frontFacing ? front : !front) << what;
        // Fading out is the one action in the table that leaves the speaker invisible. The others
        // must end fully opaque, also fading in, which has to come back to 255.
        EXPECT_EQ(speaker->getOpacity(), c.action == C::ACT_FADE_OUT ? 0 : 255) << what;
    }
}

// The file name in a row is a pattern whose two number fields are filled with the speaker's
// character, here 2, padded to three digits: chara_002/chara_002_02.png.
TEST_F(TalkTest, PictureChangesNameTheSpeakersOwnCharacter) {
    addTalk(260,
            {act(C::TARGET_OTHER, C::ACT_CHANGE_IMAGE, "image/character/chara_%03d/chara_%03d_02.png"),
             act(C::TARGET_OTHER, C::ACT_NORMAL_IMAGE),
             act(C::TARGET_OTHER, C::ACT_CHANGE_IMAGE_FADE, "image/character/chara_%03d/chara_%03d_02.png"),
             say(C::TARGET_OTHER, "x")});
    startNormal(260);
    stepToFirstGroup();
    eng::Sprite* picture = mTalk->getOtherNode()->getSprite();
    // No further step is needed for the first change: its picture is already in place when the
    // group starts. The normal image follows one step later.
    EXPECT_EQ(picture->getFrameName(), "image/character/chara_002/chara_002_02.png");
    mHarness->step(1);
    EXPECT_EQ(picture->getFrameName(), "image/character/chara_002/chara_002_01.png");
    // The fading change swaps the picture when it has faded out, a quarter second in.
    mHarness->step(14);
    // A quarter second is 15 steps at 60 a second. The old picture is still there after 14 steps
    // and the new one after 16, which leaves a step of play around the moment of the swap.
    EXPECT_EQ(picture->getFrameName(), "image/character/chara_002/chara_002_01.png");
    mHarness->step(2);
    EXPECT_EQ(picture->getFrameName(), "image/character/chara_002/chara_002_02.png");
}

// For each entrance type, checks the pose before the first step and again when the controller
// leaves STATE_ENTER.
TEST_F(TalkTest, EntrancesPlaceTheSpeakersAndTheLastEntranceRowOfASideWins) {
    const float cx = 375;
    struct Case {
        int type;
        eng::Vec2 myStart;
        uint8_t opacity;
        bool lit;
        bool facingAway;
        int steps;  // until the entrance is over
        eng::Vec2 myEnd;
    } cases[] = {
        {0, kMyBase + eng::Vec2(0, -75), 0, false, false, 15, kMyBase},
        {9, kMyBase + eng::Vec2(0, -75), 0, false, false, 15, kMyBase},
        {1, eng::Vec2(-300, kMyBase.y), 255, true, false, 150, kMyBase},
        {2, kMyBase + eng::Vec2(0, -75), 0, false, true, 15, kMyBase},
        {3, kMyBase, 0, false, false, 1, kMyBase},
        {4, eng::Vec2(-300, kMyBase.y), 255, true, false, 1, eng::Vec2(-300, kMyBase.y)},
        {5, eng::Vec2(cx, kMyBase.y - 75), 0, false, false, 15, eng::Vec2(cx, kMyBase.y)},
    };
    int talkId = 270;
    for (const Case& c : cases) {
        // Side 2 means both sides; the other side's later row overrides it.
        addEntrance(talkId, 2, c.type);
        // Side 1 is the other speaker. Its type 3 entrance takes a single step, as the table's own
        // type 3 case shows, so the steps counted below are those of my side's entrance.
        addEntrance(talkId, 1, 3);
        startNormal(talkId++);
        BaseCharacterTalkNode* me = mTalk->getMyNode();
        const std::string what = "entry type " + std::to_string(c.type);
        // Nothing has been stepped yet, so the start pose must be set by starting the talk itself.
        // Otherwise a speaker would show for a moment in the wrong place.
        EXPECT_TRUE(near(me->getPosition(), c.myStart)) << what;
        EXPECT_EQ(me->getOpacity(), c.opacity) << what;
        // A speaker that is not lit is tinted to grey 180. In the table, the entrances that begin
        // visible are lit and those that begin at opacity 0 are not.
        EXPECT_EQ(me->getSprite()->getColor(), c.lit ? eng::Color3B::WHITE : eng::Color3B(180, 180, 180))
            << what;
        EXPECT_EQ(me->getSprite()->isFlippedX(), c.facingAway) << what;
        EXPECT_EQ(mTalk->getOtherNode()->getOpacity(), 0) << what << ": the other side enters hidden";
        EXPECT_TRUE(near(mTalk->getOtherNode()->getPosition(), kOtherBase)) << what;
        int steps = 0;
        while (mTalk->getState() == TalkController::STATE_ENTER && steps < 400) {
            mHarness->step(1);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << what;
        // Type 4 ends where it began, off the screen at x = -300, so the end point has to be given
        // per case and is not always the base.
        EXPECT_TRUE(near(me->getPosition(), c.myEnd)) << what;
    }
}

// The options are binary digits again: "1000" (8) gives small, faint text and "100000" (32) gives
// large text. With both set ("101000") the small size wins.
TEST_F(TalkTest, TheLabelTakesItsSizeAndOpacityFromTheRowsOptions) {
    struct Case {
        const char* bits;
        float fontSize;
        uint8_t opacity;
    } cases[] = {{"", 30, 255}, {"1000", 20, 178}, {"100000", 45, 255}, {"101000", 20, 178}};
    int talkId = 290;
    for (const Case& c : cases) {
        addTalk(talkId, {say(C::TARGET_ME, "x", c.bits)});
        startNormal(talkId++);
        stepToFirstGroup();
        // The label belongs to the frame of the current line, so it is fetched anew for each talk
        // once its first group has begun.
        eng::Label* label = mTalk->getMyNode()->getCurrentFrame()->getLabel();
        EXPECT_EQ(label->getFontSize(), c.fontSize) << c.bits;
        EXPECT_EQ(label->getOpacity(), c.opacity) << c.bits;
        // The faint look comes from the label's opacity alone. The text colour itself stays opaque
        // black in every case.
        EXPECT_EQ(label->getTextColor(), eng::Color4B(0, 0, 0, 255));
    }
}

}  // namespace
}  // namespace talktest
