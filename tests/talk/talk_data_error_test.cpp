// Talks whose stored rows cannot be played stop with an error naming the talk, the row and the fault,
// before anything starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/scene/Node.h"
#include "talk/TalkDataError.h"

namespace talktest {
namespace {

using C = CharaActionTalk;
using ::testing::HasSubstr;

TEST_F(TalkTest, BadRowsAreReportedWithTheTalkAndRowBeforeTheTalkStarts) {
    const std::string show = std::string("effect:100|image:") + kEffectPicture;
    struct Case {
        Row bad;
        std::string message;
    } cases[] = {
        {effect("position_type:MY"), "no \"effect\" key"},
        {effect("effect:0|position_type"), "item 2 \"position_type\" has no \":\""},
        {effect("effect:1||x:2"), "item 2 is empty"},
        {effect("effect:100"), "no \"image\" key"},
        {effect("effect:100|image:image/none.png"), "the picture \"image/none.png\" does not exist"},
        {effect(show + "|move:10,10"), "no \"duration\" key"},
        {effect(show + "|fadein:1"), "no \"duration\" key"},
        {effect(show + "|fadein:1|duration:-1"), "duration \"-1\" is negative"},
        {effect(show + "|position:40"), "position: \"40\" is not two integers separated by a comma"},
        {effect("effect:7"), "effect 7 is not an effect number"},
        {effect("effect:0|position_type:LEFT"), "position_type \"LEFT\" is none of MY, OTHER and POS"},
        {effect("effect:5"), "no \"position_type\" key"},
        {effect("effect:0|position_type:POS|x:3"), "no \"y\" key"},
        {say(C::TARGET_ME, "fine", "12"), "option bits \"12\" are not base-2 digits"},
        {Row{C::TARGET_OTHER, C::ACT_NONE, "", "a line", 9}, "frame type 9 has no picture"},
        {say(C::TARGET_ME, "bad \xE3\x81 byte"), "the line is not UTF-8 text"},
        {act(C::TARGET_ME, C::ACT_CHANGE_IMAGE), "action 7 needs a picture path"},
        {act(C::TARGET_BOTH, C::ACT_CHANGE_IMAGE_FADE, "image/character/chara_%03d/chara_%03d_09.png"),
         "the picture \"image/character/chara_001/chara_001_09.png\" of character 1 does not exist"},
        {act(C::TARGET_OTHER, C::ACT_PLACE, "left"), "\"left\" is not two integers separated by a comma"},
        {act(C::TARGET_ME, C::ACT_MOVE_FAST, "10;20"), "\"10;20\" is not two integers"},
    };
    int talkId = 500;
    for (const Case& c : cases) {
        addTalk(talkId, {say(C::TARGET_ME, "first"), c.bad, say(C::TARGET_OTHER, "last")});
        try {
            startNormal(talkId);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const TalkDataError& e) {
            EXPECT_EQ(e.talkId(), talkId);
            EXPECT_EQ(e.row(), 2);
            EXPECT_THAT(e.what(), HasSubstr("talk " + std::to_string(talkId) + ", row 2: "));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
        EXPECT_EQ(mTalk->getState(), TalkController::STATE_END) << c.message;
        EXPECT_FALSE(mTalk->getRootNode()->isVisible()) << c.message;
        ++talkId;
    }
    EXPECT_TRUE(mHost.calls().empty()) << "a talk that never starts is not reported";
}

TEST_F(TalkTest, ASpeakerWithoutAPictureAndAMissingCallbackAreRefused) {
    addTalk(600, {say(C::TARGET_ME, "x")});
    try {
        mTalk->startConfirm(600, 9, kMe, [](bool) {});
        ADD_FAILURE() << "accepted a character without a picture";
    } catch (const TalkDataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "talk 600: character 9 has no picture \"image/character/chara_009/chara_009_01.png\"");
    }
    EXPECT_THROW(mTalk->startNormal(600, kOther, kMe, true, nullptr), std::invalid_argument);
    EXPECT_THROW(mTalk->startConfirm(600, kOther, kMe, nullptr), std::invalid_argument);
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_END);
}

}  // namespace
}  // namespace talktest
