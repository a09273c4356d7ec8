// The stage tool's fast rules against the game itself: random boards with every kind and random flick
// sequences, played through the puzzle scene and replayed by the game's hint; every step, every hint
// page and the hint's end must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "stagelib/Direction.h"
#include "stagelib/Generator.h"
#include "stagelib/HintPages.h"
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

// The played game: every flick through the puzzle scene and through the rules, step by step.
void expectSamePlay(const StageRecord& record, const std::vector<int>& flicks) {
    auto game = makeGameReplayer(record, ReplayMode::PLAYED);
    auto rules = makeRulesReplayer(record, ReplayMode::PLAYED);
    ASSERT_EQ(stepToJson({0, true, game->snapshot()}), stepToJson({0, true, rules->snapshot()}))
        << "at the start\n"
        << describe(record, flicks);
    for (size_t n = 0; n < flicks.size(); ++n) {
        ASSERT_EQ(stepToJson(game->flick(flicks[n])), stepToJson(rules->flick(flicks[n])))
            << "flick " << n + 1 << "\n"
            << describe(record, flicks);
    }
}

// The hint replay with the flicks as the stored solution: every page and the end, through the game's
// hint replay and through the rules.
void expectSameHint(const StageRecord& record, const std::vector<int>& flicks, int pages) {
    const auto game = gameHintPages(record, flicks, pages);
    const auto rules = rulesHintPages(record, flicks, pages);
    for (int k = 0; k < pages; ++k) {
        ASSERT_EQ(game[size_t(k)].direction, rules[size_t(k)].direction) << "hint page " << k + 1 << "\n"
                                                                         << describe(record, flicks);
        ASSERT_EQ(stepToJson({0, true, game[size_t(k)].board}), stepToJson({0, true, rules[size_t(k)].board}))
            << "hint page " << k + 1 << "\n"
            << describe(record, flicks);
    }
    ASSERT_EQ(stepToJson({0, true, gameHintEnd(record, flicks)}),
              stepToJson({0, true, rulesHintEnd(record, flicks)}))
        << "hint replay's end\n"
        << describe(record, flicks);
}

// A random board with every kind (up to four walking obstacles), with counts so that both the step
// count and the perfect count come into play, and a random flick sequence.
StageRecord randomBoard(std::mt19937& random, int id, std::vector<int>& flicks) {
    RandomBoardShape shape;
    shape.width = std::uniform_int_distribution<int>(4, 6)(random);
    shape.height = std::uniform_int_distribution<int>(3, 6)(random);
    shape.kinds = {Kind::GROUND, Kind::ROCK, Kind::CRACK, Kind::JUMP, Kind::CRAP, Kind::ANIMAL};
    shape.density = std::uniform_real_distribution<double>(0.2, 0.6)(random);
    shape.maxAnimals = std::uniform_int_distribution<int>(0, 4)(random);
    StageRecord record = randomStage(random, shape, id);
    record.stage.step_count = std::uniform_int_distribution<int>(3, 12)(random);
    record.stage.perfect_count = std::max(1, record.stage.step_count / 2);
    flicks.assign(size_t(std::uniform_int_distribution<int>(4, 14)(random)), 0);
    for (int& f : flicks) f = std::uniform_int_distribution<int>(0, 3)(random);
    return record;
}

// The whole puzzle scene costs some 80 ms a board to build, play and tear down (some 250 ms under the
// sanitizers), so the played game gets a hundred boards; the hint replay, which is the same board code
// without the scene, gets the few thousand.
constexpr int kPlayedBoards = 100;
constexpr int kHintBoards = 2500;

TEST(DifferentialTest, RandomBoardsPlayTheSameInTheGameAndByTheRules) {
    std::mt19937 random(20261223);
    std::vector<int> flicks;
    for (int n = 0; n < kPlayedBoards; ++n) {
        const StageRecord record = randomBoard(random, n + 1, flicks);
        expectSamePlay(record, flicks);
        if (HasFatalFailure()) return;
    }
}

TEST(DifferentialTest, RandomBoardsReplayTheSameInTheGamesHintAndByTheRules) {
    std::mt19937 random(20261224);
    std::vector<int> flicks;
    for (int n = 0; n < kHintBoards; ++n) {
        const StageRecord record = randomBoard(random, n + 1, flicks);
        expectSameHint(record, flicks, record.stage.perfect_count);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
