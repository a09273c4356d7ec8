// Board costs that the stage tool and the hint replay pay thousands of times: building a board from its
// records, one counted move of the walking obstacles resolved at once or frame by frame, and the rule
// queries a slide asks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"

namespace {

// A stand-in for the field-object sheet: every frame name on one 4 x 4 picture.
void writeSheet(const std::string& root) {
    const std::string dir = root + "image/game_main/field_object/";
    std::filesystem::create_directories(dir);
    eng::savePng(dir + "field_object.png", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    std::vector<std::string> names = {"goal_01",           "nori_01",    "wasabi_01",  "soysauce_small_01",
                                      "soysauce_large_01", "pudding_01", "chicken_01", "chicken_02"};
    for (int i = 1; i <= 8; ++i) names.push_back("pudding_jump_0" + std::to_string(i));
    // Two frames for each d, norimaki_0_01 to norimaki_3_02; with the eight fixed names and eight
    // jump frames the sheet lists 24.
    for (int d = 0; d < 4; ++d) {
        names.push_back("norimaki_" + std::to_string(d) + "_01");
        names.push_back("norimaki_" + std::to_string(d) + "_02");
    }
    std::ofstream plist(dir + "field_object.plist");
    plist
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    // Each entry covers the whole picture, untrimmed and unrotated, so every frame name resolves
    // to the same pixels.
    for (const std::string& name : names) {
        plist << "<key>field_object_" << name
              << ".png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
              << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              << "<key>sourceColorRect</key><string>{{0,0},{4,4}}</string>"
              << "<key>sourceSize</key><string>{4,4}</string></dict>";
    }
    plist
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        << "<key>size</key><string>{4,4}</string><key>textureFileName</key><string>field_object.png</string>"
        << "</dict></dict></plist>\n";
}

// An 8 x 9 board: rocks, cracks, ground, pads, a goal, three pushed and eight walking obstacles.
struct Records {
    Stage stage{1, 8, 9, 0, 0, 30, 20};
    std::vector<StageSquare> squares;
    std::vector<StageBarricade> barricades;
    Records() {
        const int kinds[] = {StageSquare::ROCK, StageSquare::CRACK, StageSquare::GROUND, StageSquare::JUMP};
        // The multipliers share no factor with 8 and 9, so a column and row pair repeats only
        // after 72 steps and these 24 squares get 24 different cells: i = 0 is a rock at (3, 2), i
        // = 1 a crack at (0, 0). Cycling through kinds gives six of each.
        for (int i = 0; i < 24; ++i)
            squares.push_back({1, (i * 5 + 3) % 8, (i * 7 + 2) % 9, kinds[i % 4], ""});
        squares.push_back({1, 7, 8, StageSquare::GOAL, ""});
        for (int i = 0; i < 3; ++i) barricades.push_back({1, 1 + i * 2, 4, StageBarricade::CRAP, ""});
        const char* lists[] = {"0,1", "2,3", "1,0", "3,2", "0,2,1,3", "2", "1,3", "3,0"};
        // One walking obstacle per column, in row 1 for even i and row 6 for odd i; their lists
        // all differ and hold one to four entries.
        for (int i = 0; i < 8; ++i) {
            barricades.push_back({1, i, (i % 2) ? 6 : 1, StageBarricade::ANIMAL, lists[i]});
        }
    }
};

// The library calls SetUp and TearDown around each run of a benchmark, outside the timed loop, and
// may make several runs to settle the iteration count.
class BoardFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        harness = std::make_unique<eng::Harness>();
        // The trailing slash is needed: writeSheet appends its folder name to root as plain text.
        root = (std::filesystem::temp_directory_path() / "qp-puzzle-bench/").string();
        writeSheet(root);
        eng::FileUtils::getInstance()->setSearchPaths({root});
        GameCalculator::mData = {records.stage.width, records.stage.height};
        GameData::isSimulate = true;  // silent, as in a replay
    }
    void TearDown(benchmark::State&) override {
        // The flag is static and would otherwise stay set after this run.
        GameData::isSimulate = false;
        harness.reset();
        std::filesystem::remove_all(root);
    }
    std::unique_ptr<eng::Harness> harness;
    std::string root;
    Records records;
};

}  // namespace

BENCHMARK_F(BoardFixture, BuildBoard8x9)(benchmark::State& state) {
    for (auto _ : state) {
        // The timing covers construction and destruction: the pool is cleared while the board
        // still exists, and the board itself goes at the end of the loop body.
        Field field(records.stage, records.squares, records.barricades);
        benchmark::DoNotOptimize(field.getNode());
        eng::AutoreleasePool::getInstance().clear();
    }
}

BENCHMARK_F(BoardFixture, WalkingMoveForcedToItsEnd)(benchmark::State& state) {
    Field field(records.stage, records.squares, records.barricades);
    // Done once, before timing starts. The loop then keeps moving the same board, so each
    // iteration starts from the positions the last one left.
    field.prepareFirstMove();
    for (auto _ : state) {
        field.prepareNextMove(0);
        field.updateForceEnd(0);
    }
}

BENCHMARK_F(BoardFixture, WalkingMoveFrameByFrame)(benchmark::State& state) {
    Field field(records.stage, records.squares, records.barricades);
    field.prepareFirstMove();
    int frames = 0;
    for (auto _ : state) {
        field.prepareNextMove(0);
        // The first update comes before the isEffect check, so a move counts at least one frame
        // even if nothing is left to animate.
        do {
            field.update(0);
            ++frames;
        } while (field.isEffect());
    }
    // frames adds up over all iterations and kAvgIterations divides it by their number: 1200
    // frames in 100 moves would show as 12.
    state.counters["frames/move"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

BENCHMARK_F(BoardFixture, SlideQueriesOverEveryCell)(benchmark::State& state) {
    Field field(records.stage, records.squares, records.barricades);
    for (auto _ : state) {
        int sum = 0;
        // 72 is 8 x 9, one index per cell. With one query per cell and three per direction, an
        // iteration makes 72 + 72 * 4 * 3 = 936 queries.
        for (int i = 0; i < 72; ++i) {
            sum += field.canMoveAny(i);
            for (auto d : {GameDefine::UP, GameDefine::DOWN, GameDefine::RIGHT, GameDefine::LEFT}) {
                sum += field.isSlipMove(i, d) + field.getJumpIndex(i, d) + field.isMoveoutEnable(i, d);
            }
        }
        // The sum means nothing in itself; using it keeps the compiler from dropping the queries.
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_MAIN();
