// The row vocabulary: option bits, which rows are lines, how rows group, and the readers of effect
// parameter texts and numbers in talk texts.
#include <gtest/gtest.h>

#include "talk/EffectParams.h"
#include "talk/TalkText.h"
#include "talk/TalkUtil.h"

namespace {

CharaActionTalk row(int target, int action, const std::string& bits, const std::string& text) {
    CharaActionTalk r;
    r.target_type = target;
    r.talk_action_type = action;
    r.option_bits = bits;
    r.talk_text = text;
    return r;
}

TEST(TalkUtil, OptionBitsAreBaseTwoDigitsMostSignificantFirst) {
    const int all[] = {1, 2, 4, 8, 16, 32, 64};
    struct Case {
        std::string bits;
        int expected;
    } cases[] = {{"101", 1 | 4}, {"1000000", 64}, {"", 0}, {"0000010", 2}, {"1111111", 127}};
    for (const Case& c : cases) {
        for (int option : all) {
            EXPECT_EQ(TalkUtil::isOption(row(0, 0, c.bits, "x"), CharaActionTalk::eTALK_OPTION(option)),
                      (c.expected & option) != 0)
                << "bits \"" << c.bits << "\", option " << option;
        }
    }
    for (const char* bad : {"12", "1 0", "abc", "0b101", "10000000000000000000000000000000"}) {
        EXPECT_FALSE(TalkUtil::parseOptionBits(bad)) << bad;
        EXPECT_THROW(TalkUtil::isOption(row(0, 0, bad, "x"), CharaActionTalk::OPTION_SLOW_TEXT),
                     std::invalid_argument)
            << bad;
    }
    // Leading zeros do not count against the width of an int.
    EXPECT_EQ(TalkUtil::parseOptionBits("0000000000000000000000000000000000001"), 1);
}

TEST(TalkUtil, LinesAreSpeakerRowsWithTextOnActionsWithoutData) {
    for (int action = 0; action <= 22; ++action) {
        const bool data = action == 7 || action == 15 || action == 16 || action == 18 || action == 19;
        EXPECT_EQ(TalkUtil::isNotTalkDataForTalk(CharaActionTalk::eTALK_ACTION_TYPE(action)), data) << action;
        EXPECT_EQ(TalkUtil::isTalkRow(row(CharaActionTalk::TARGET_ME, action, "", "a line")), !data)
            << action;
    }
    EXPECT_FALSE(TalkUtil::isTalkRow(row(CharaActionTalk::TARGET_ME, 0, "", "")));
    EXPECT_FALSE(TalkUtil::isTalkRow(row(CharaActionTalk::TARGET_EFFECT, 0, "", "effect:2")));
}

// Scripts written as one token per row: target letter (m me, o other, b both, e effect, w me with
// other), then "L" for a line or "a" for an action row, then "!" for OPTION_GROUP_END. The expected
// groups are the scripts split at "/".
std::vector<CharaActionTalk> script(const std::string& tokens) {
    std::vector<CharaActionTalk> rows;
    size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i] == ' ' || tokens[i] == '/') {
            ++i;
            continue;
        }
        const int target = std::string("mobew").find(tokens[i]);
        const bool line = tokens[i + 1] == 'L';
        const bool end = i + 2 < tokens.size() && tokens[i + 2] == '!';
        rows.push_back(row(target, line ? 0 : 2, end ? "100" : "", line || target == 3 ? "effect:2" : ""));
        i += end ? 3 : 2;
    }
    return rows;
}

std::vector<size_t> groupEnds(const std::vector<CharaActionTalk>& rows) {
    std::vector<size_t> ends;
    for (size_t first = 0; first < rows.size(); first = ends.back() + 1)
        ends.push_back(TalkUtil::findGroupEnd(rows, first));
    return ends;
}

TEST(TalkUtil, GroupsRunForOneTargetUpToTheirLineOrGroupEnd) {
    struct Case {
        const char* tokens;
        std::vector<size_t> ends;
    } cases[] = {
        // Three actions and the line of one speaker form one group.
        {"ma ma ma mL / oL", {3, 4}},
        // A row of another target starts a new group before the line has come.
        {"ma ma / oa oL / mL", {1, 3, 4}},
        // A line alone, even when actions of the same speaker follow.
        {"mL / ma mL", {0, 2}},
        // Effect rows are never lines: they run on until a group end or another target.
        {"eL eL eL / mL", {2, 3}},
        {"ea ea! / ea / mL", {1, 2, 3}},
        {"ea! / ea", {0, 1}},
        // An action with the group end closes its group at once.
        {"ma! / ma mL", {0, 2}},
        // Trailing actions without a line end with the rows.
        {"mL / oa oa", {0, 2}},
        {"bL / wa wL", {0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(groupEnds(script(c.tokens)), c.ends) << c.tokens;
}

TEST(EffectParams, ItemsBecomeAMapWithTheFirstValueOfAKey) {
    EffectParams::Map keys = EffectParams::parse("effect:0|position_type:POS|x:-100|y:200|x:5");
    EXPECT_EQ(keys,
              (EffectParams::Map{{"effect", "0"}, {"position_type", "POS"}, {"x", "-100"}, {"y", "200"}}));
    // A value ends at the next colon.
    EXPECT_EQ(EffectParams::parse("image:a.png:ignored|effect:100").at("image"), "a.png");
    EXPECT_EQ(EffectParams::parse("effect:3"), (EffectParams::Map{{"effect", "3"}}));
}

TEST(EffectParams, MalformedItemsAreRefusedNamingTheItem) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "item 1 is empty"},
        {"effect:1||x:2", "item 2 is empty"},
        {"effect:1|", "item 2 is empty"},
        {"effect:1|flip", "item 2 \"flip\" has no \":\""},
        {":1", "item 1 \":1\" has an empty key"},
        {"effect:", "item 1 \"effect:\" has an empty value"},
        {"effect::3", "item 1 \"effect::3\" has an empty value"},
    };
    for (const Case& c : cases) {
        try {
            EffectParams::parse(c.text);
            ADD_FAILURE() << "accepted \"" << c.text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(TalkText, NumbersAreLeadingSignAndDigits) {
    const std::pair<const char*, int> ints[] = {{"12", 12}, {"-100", -100}, {"+7", 7}, {"3px", 3},
                                                {"abc", 0}, {"", 0},        {"-", 0},  {" 4", 0}};
    for (const auto& [text, value] : ints) EXPECT_EQ(TalkText::readInt(text), value) << text;
    const std::pair<const char*, float> decimals[] = {{"0.5", 0.5f}, {"1", 1.0f},     {"-.25", -0.25f},
                                                      {"2.s", 2.0f}, {"1.5.3", 1.5f}, {"x", 0.0f}};
    for (const auto& [text, value] : decimals) EXPECT_FLOAT_EQ(TalkText::readDecimal(text), value) << text;
    EXPECT_THROW(TalkText::readInt("99999999999"), std::invalid_argument);

    EXPECT_EQ(TalkText::readIntPair("-30,45"), eng::Vec2(-30, 45));
    EXPECT_EQ(TalkText::readIntPair("10,"), eng::Vec2(10, 0));
    EXPECT_THROW(TalkText::readIntPair("10"), std::invalid_argument);
}

TEST(TalkText, CharacterPathsNameTheIdWithThreeDigits) {
    EXPECT_EQ(TalkText::normalPicturePath(7), "image/character/chara_007/chara_007_01.png");
    EXPECT_EQ(TalkText::characterPath("image/character/chara_%03d/chara_%03d_05.png", 123),
              "image/character/chara_123/chara_123_05.png");
    EXPECT_EQ(TalkText::characterPath("image/plain.png", 4), "image/plain.png");
}

}  // namespace
