// The stage tool's fast rules against the game's own board: random boards with every kind, random flick
// sequences, in the played game and in the hint replay; every step must be identical.
#include <gtest/gtest.h>

#include <random>

#include "stagelib/Direction.h"
#include "stagelib/Generator.h"
#include "stagelib/Replay.h"
#include "stagelib/StageText.h"

namespace {

using namespace stagetool;

std::string describe(const StageRecord& record, const std::vector<int>& flicks) {
    std::string out;
    try {
        out = formatStageText(record);
    } catch (const std::exception& e) {
        out = e.what();
    }
    return out + "flicks " + formatMoves(flicks) + "\n";
}

void expectSameSteps(const StageRecord& record, const std::vector<int>& flicks, ReplayMode mode) {
    auto game = makeGameReplayer(record, mode);
    auto rules = makeRulesReplayer(record, mode);
    ASSERT_EQ(stepToJson({0, true, game->snapshot()}), stepToJson({0, true, rules->snapshot()}))
        << "at the start\n" << describe(record, flicks);
    for (size_t n = 0; n < flicks.size(); ++n) {
        if (mode == ReplayMode::HINT) {
            ASSERT_EQ(game->isSlipMove(flicks[n]), rules->isSlipMove(flicks[n])) << "before flick " << n + 1 << "\n"
                                                                                 << describe(record, flicks);
        }
        const ReplayStep a = game->flick(flicks[n]);
        const ReplayStep b = rules->flick(flicks[n]);
        ASSERT_EQ(stepToJson(a), stepToJson(b)) << "flick " << n + 1 << (mode == ReplayMode::HINT ? " (hint)" : "")
                                                << "\n" << describe(record, flicks);
    }
}

TEST(DifferentialTest, RandomBoardsPlayTheSameThroughTheGameAndTheRules) {
    std::mt19937 random(20261223);
    const std::set<Kind> all = {Kind::GROUND, Kind::ROCK, Kind::CRACK, Kind::JUMP, Kind::CRAP, Kind::ANIMAL};
    for (int n = 0; n < 2500; ++n) {
        RandomBoardSpec spec;
        spec.width = std::uniform_int_distribution<int>(4, 6)(random);
        spec.height = std::uniform_int_distribution<int>(3, 6)(random);
        spec.kinds = all;
        spec.density = std::uniform_real_distribution<double>(0.2, 0.6)(random);
        spec.maxAnimals = std::uniform_int_distribution<int>(0, 4)(random);
        StageRecord record = randomStage(random, spec, n + 1);
        record.stage.step_count = std::uniform_int_distribution<int>(3, 12)(random);
        record.stage.perfect_count = record.stage.step_count / 2;
        std::vector<int> flicks(size_t(std::uniform_int_distribution<int>(4, 14)(random)));
        for (int& f : flicks) f = std::uniform_int_distribution<int>(0, 3)(random);
        expectSameSteps(record, flicks, ReplayMode::PLAYED);
        expectSameSteps(record, flicks, ReplayMode::HINT);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
