// One fixed step of the game controller plus one frame's draw list, on the largest board the build ships
// (or, until stages ship, an 8 x 11 board crowded with walking and pushed obstacles), with the walking
// obstacles always moving: the budget is 0.5 ms on a desktop machine, a phone being several times slower
// with 16.7 ms per frame. Also the whole frame (scheduler, actions, draw list) for comparison. The
// pictures are the built ones (QP_BUILD_ASSETS); the data is the shipped schema with the shipped rows and
// the bench's own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/AppDataMaker.h"
#include "data/AreaData.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "puzzle/Character.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "text/MsgManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBenchStageId = 990001;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bench's own rows: its board and the few texts a play shows, so it runs on the schema alone.
std::string benchRows() {
    std::ostringstream sql;
    sql << "insert into stage values (" << kBenchStageId << ", 8, 11, 0, 0, 40, 30);";
    const int kinds[] = {StageSquare::ROCK, StageSquare::CRACK, StageSquare::GROUND, StageSquare::JUMP};
    for (int i = 0; i < 16; ++i)
        sql << "insert into stage_square values (" << kBenchStageId << ", " << (i * 5 + 3) % 8 << ", "
            << (i * 7 + 2) % 11 << ", " << kinds[i % 4] << ", '');";
    sql << "insert into stage_square values (" << kBenchStageId << ", 7, 10, 0, '');";
    for (int i = 0; i < 4; ++i)
        sql << "insert into stage_barricade values (" << kBenchStageId << ", " << 1 + i * 2 << ", 5, 0, '');";
    const char* lists[] = {"0,1", "2,3", "1,0", "3,2", "0,2,1,3", "2,3", "1,3", "3,0"};
    for (int i = 0; i < 16; ++i)
        sql << "insert into stage_barricade values (" << kBenchStageId << ", " << i % 8 << ", "
            << (i < 8 ? 1 : 8) << ", 1, '" << lists[i % 8] << "');";
    for (const char* key : {"video_error", "recovery_stamina_video_confirm", "recovery_stamina_video_thank",
                            "not_enough_stamina", "hint_video_confirm", "hint_video_confirm_sub",
                            "hint_video_thank", "hint_explain", "game_direction_up", "game_direction_down",
                            "game_direction_right", "game_direction_left", "bench_area"})
        sql << "insert into msg values ('" << key << "', '" << key << "');";
    sql << "insert into msg values ('hint_msg', '%s');";
    sql << "insert into msg values ('game_dialog_stage', 'Stage %d');";
    return sql.str();
}

// The largest shipped board (most cells, then most obstacles), or the bench's own.
Stage largestBoard() {
    Stage best = StageData::selectStage(kBenchStageId);
    size_t bestObstacles = 0;
    bool shipped = false;
    for (const Area& area : AreaData::selectAreaList()) {
        for (const AreaStage& place : AreaData::selectAreaStageList(area.area_id)) {
            const Stage stage = StageData::selectStage(place.stage_id);
            const size_t obstacles = StageData::selectStageBarricadeList(stage.stage_id).size();
            const int cells = stage.width * stage.height;
            if (!shipped || cells > best.width * best.height ||
                (cells == best.width * best.height && obstacles > bestObstacles)) {
                best = stage;
                bestObstacles = obstacles;
                shipped = true;
            }
        }
    }
    return best;
}

class PlayFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        root = (fs::temp_directory_path() / "qp-play-bench/").string();
        fs::remove_all(root);
        fs::create_directories(root + "package/init/1.0.1");
        fs::copy_file(std::string(QP_SOURCE_ASSETS) + "init/version.txt", root + "package/init/version.txt");
        std::ofstream(root + "package/init/1.0.1/ddl_0.sql")
            << readFile(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql");
        // The shipped rows first, when the content build made them, then the bench's.
        const std::string shipped = std::string(QP_BUILD_ASSETS) + "init/1.0.1/dml_0.sql";
        std::ofstream(root + "package/init/1.0.1/dml_0.sql") << readFile(shipped) << "\n" << benchRows();

        harness = std::make_unique<eng::Harness>();
        auto* files = eng::FileUtils::getInstance();
        files->setSearchPaths({root + "package/", QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
        files->setWritablePath(root);
        eng::UserDefault::getInstance()->setFilePath(root + "UserDefault.txt");
        if (!files->isFileExist("image/game_main/field_object/field_object.plist")) {
            state.SkipWithError("the built pictures are missing: build the assets target first");
            return;
        }
        if (!AppDataMaker::make([](int) {}, [] {}).ok) {
            state.SkipWithError("the bench's database could not be made");
            return;
        }
        MsgManager::getInstance()->initialize();
        StaminaManager::getInstance()->initialize();
        auto* settings = UserDefaultManager::getInstance();
        for (int type = 0; type <= 5; ++type)
            settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), true);
        for (int type = 0; type <= 2; ++type)
            settings->setBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(type), true);

        SceneGameMain::Param param;
        param.areaNameKey = "bench_area";
        param.stage = largestBoard();
        param.areaStageUser.area_id = -1;
        harness->runScene(SceneGameMain::createScene(param));
        game = SceneGameMain::find(harness->runningScene());
        harness->stepUntil([this] { return game->getController()->isState(GameController::NORMAL); }, 300);
        state.SetLabel(std::to_string(param.stage.width) + "x" + std::to_string(param.stage.height) + ", " +
                       std::to_string(StageData::selectStageBarricadeList(param.stage.stage_id).size()) +
                       " obstacles" +
                       (param.stage.stage_id == kBenchStageId ? " (bench board)" : " (shipped)"));
    }
    void TearDown(benchmark::State&) override {
        harness.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Starts the walking obstacles' next step whenever the last one has ended.
    void keepObstaclesMoving() {
        GameController* controller = game->getController();
        Field* field = controller->getField();
        if (!field->isEffect()) field->prepareNextMove(controller->getCharacter()->getNowIndex());
    }

    std::unique_ptr<eng::Harness> harness;
    SceneGameMain* game = nullptr;
    std::string root;
};

}  // namespace

BENCHMARK_F(PlayFixture, ControllerStepAndDrawList)(benchmark::State& state) {
    if (!game) return;
    auto* director = eng::Director::getInstance();
    GameController* controller = game->getController();
    for (auto _ : state) {
        keepObstaclesMoving();
        controller->update();
        director->drawScene();
        benchmark::DoNotOptimize(director->getDrawList());
    }
    state.counters["commands"] = double(director->getDrawList().commands.size());
}

BENCHMARK_F(PlayFixture, WholeFrame)(benchmark::State& state) {
    if (!game) return;
    for (auto _ : state) {
        keepObstaclesMoving();
        harness->step();
    }
}

BENCHMARK_MAIN();
