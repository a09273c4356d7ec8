// How the shipped talks use what the talk scene can show: for every entrance, target, speaker action,
// speech frame, text option and effect, the number of rows that use it. The table is printed for the
// content's authors; the test fails when something the scene can show goes unused, a frame type
// counting as something it can show when its pictures are built.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ContentPackage.h"
#include "data/CharaData.h"
#include "data/SqliteManager.h"
#include "talk/EffectParams.h"
#include "talk/EffectTalkNode.h"
#include "talk/TalkFrameNode.h"
#include "talk/TalkUtil.h"

namespace {

using namespace contenttest;

// Each map goes from a value to the number of rows that carry it, and a value no row carries has
// no entry at all, which is what unused looks for. The entrances come from the first-action rows,
// so their sum need not match rows.
struct Usage {
    std::map<int, int> entrances, targets, actions, frames, options, effects;
    int talks = 0, rows = 0;
};

Usage measureShippedTalks() {
    Usage u;
    std::vector<int> talkIds;
    // The ids are gathered before any talk is read, so this statement is done when the loop below
    // starts its own queries. Distinct gives one pass for each talk; without it a talk of ten rows
    // would be counted ten times over.
    SqliteManager::getInstance()->select("select distinct talk_id from chara_action_talk;",
                                         [&](sqlite3_stmt* s) {
                                             while (sqlite3_step(s) == SQLITE_ROW)
                                                 talkIds.push_back(sqlite3_column_int(s, 0));
                                         });
    for (int talkId : talkIds) {
        ++u.talks;
        for (const CharaActionTalkFirst& first : CharaData::selectCharaActionTalkFirstList(talkId))
            ++u.entrances[first.first_action_type];
        for (const CharaActionTalk& row : CharaData::selectCharaActionTalkList(talkId)) {
            ++u.rows;
            ++u.targets[row.target_type];
            // The bit doubles from 1 up to OPTION_LOOP_ACTION, and a row with several options adds
            // one to each of them. This stands before the effect branch, so options on effect rows
            // count too.
            for (int bit = 1; bit <= CharaActionTalk::OPTION_LOOP_ACTION; bit <<= 1)
                if (TalkUtil::isOption(row, CharaActionTalk::eTALK_OPTION(bit))) ++u.options[bit];
            // An effect row keeps its effect number in talk_text. It leaves the loop here, so
            // whatever stands in its action and frame columns does not pass for use of them. A
            // number that stoi cannot read throws and ends the test.
            if (row.target_type == CharaActionTalk::TARGET_EFFECT) {
                ++u.effects[std::stoi(EffectParams::parse(row.talk_text).at("effect"))];
                continue;
            }
            ++u.actions[row.talk_action_type];
            if (TalkUtil::isTalkRow(row)) ++u.frames[row.frame_type];
        }
    }
    return u;
}

// With counts {0: 12, 3: 1} and "targets" this gives "targets 0:12 3:1" and a line break, in
// ascending order of value.
std::string line(const char* what, const std::map<int, int>& counts) {
    std::string out = what;
    for (const auto& [value, n] : counts) out += " " + std::to_string(value) + ":" + std::to_string(n);
    return out + "\n";
}

// The values of `all` that `counts` never uses.
std::vector<int> unused(const std::vector<int>& all, const std::map<int, int>& counts) {
    // For 0 to 4 against counts of 0, 1 and 3 the result is {2, 4}. A counted value outside the
    // given list is not reported.
    std::vector<int> out;
    for (int v : all)
        if (!counts.count(v)) out.push_back(v);
    return out;
}

// Both ends belong to the range: range(0, 4) has five values.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int v = from; v <= to; ++v) out.push_back(v);
    return out;
}

TEST(ShippedTalkUsage, EverythingTheTalkSceneCanShowIsUsed) {
    qptest::TempDataDir dir;
    installVersions(dir, shippedVersions());
    bootstrap();
    const Usage u = measureShippedTalks();
    // Printed ahead of the checks, so the authors get the table even when one of them fails.
    std::printf("%d talks, %d rows\n%s%s%s%s%s%s", u.talks, u.rows, line("entrances", u.entrances).c_str(),
                line("targets", u.targets).c_str(), line("actions", u.actions).c_str(),
                line("frames (lines)", u.frames).c_str(), line("options (bits)", u.options).c_str(),
                line("effects", u.effects).c_str());

    // Comparing with an empty list, rather than asking empty(), makes a failure print the unused
    // values themselves.
    EXPECT_EQ(unused(range(0, 5), u.entrances), std::vector<int>{}) << "entrance types";
    EXPECT_EQ(unused(range(0, 4), u.targets), std::vector<int>{}) << "targets";
    EXPECT_EQ(unused(range(0, 22), u.actions), std::vector<int>{}) << "speaker actions";
    EXPECT_EQ(unused({1, 2, 4, 8, 16, 32, 64}, u.options), std::vector<int>{}) << "option bits";
    using E = EffectTalkNode;
    EXPECT_EQ(unused({E::EFFECT_LIGHT_ON, E::EFFECT_LIGHT_OFF, E::EFFECT_FRONT, E::EFFECT_BACK,
                      E::EFFECT_IMAGE_SHAKE, E::EFFECT_SALT_ON, E::EFFECT_SALT_OFF, E::EFFECT_IMAGE_SHOW,
                      E::EFFECT_IMAGE_HIDE, E::EFFECT_IMAGE_HIDE_NOW},
                     u.effects),
              std::vector<int>{})
        << "effects";

    // Frame types with built pictures for both sides.
    if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) + TalkFrameNode::picturePath(1, 0)))
        GTEST_SKIP() << "no built pictures in " << QP_BUILD_ASSETS << " (build the assets target)";
    std::vector<int> drawn;
    // Types 0 to 99 are probed, and one counts only when the pictures of both sides, 0 and 1,
    // exist.
    for (int type = 0; type < 100; ++type) {
        const std::string left = std::string(QP_BUILD_ASSETS) + TalkFrameNode::picturePath(type, 0);
        const std::string right = std::string(QP_BUILD_ASSETS) + TalkFrameNode::picturePath(type, 1);
        if (std::filesystem::exists(left) && std::filesystem::exists(right)) drawn.push_back(type);
    }
    // With nothing found in the loop, the next check would pass without having compared anything.
    EXPECT_GE(drawn.size(), 4u);
    EXPECT_EQ(unused(drawn, u.frames), std::vector<int>{}) << "frame types with pictures";
}

}  // namespace
