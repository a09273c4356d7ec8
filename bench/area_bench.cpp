// What entering an area map costs in data: the settings and database reads of SceneArea::loadParam for
// the area tests' world (nine stages, three locks, residents), the first visit already handled.
// Run: bench/area_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "area/AreaParam.h"
#include "area/SceneArea.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void runScript(const std::string& sql) {
    SqliteManager::ScriptResult result = SqliteManager::getInstance()->execute(sql);
    if (result.failed) throw std::runtime_error(result.message + ": " + result.statement);
}

// A fresh data directory holding the schema and the area tests' world, with area 1 visited before.
struct World {
    std::string dir;
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp-area-bench-XXXXXX").string();
        dir = std::string(mkdtemp(pattern.data())) + "/";
        eng::FileUtils::getInstance()->setWritablePath(dir);
        eng::UserDefault::getInstance()->setFilePath(dir + "UserDefault.txt");
        auto* db = SqliteManager::getInstance();
        db->startTransactionWithOpen();
        runScript(readFile(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql"));
        runScript(readFile(std::string(QP_SOURCE_ASSETS) + "../tests/fixtures/area/world.sql"));
        runScript("update area_user set is_non_first = 1;");
        db->commitTransactionWithClose();
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

void BM_AreaLoadParam(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(SceneArea::loadParam());
}
BENCHMARK(BM_AreaLoadParam)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
