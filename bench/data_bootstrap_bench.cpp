// The database bootstrap of a fresh install through AppDataMaker, side by side with the sqlite3 command-line
// tool applying the same scripts in one transaction, on a generated package of 120 stages with squares,
// barricades and hints; then the area scene's start-up reads (fifteen statements, each opening the file,
// and the same over one held connection) and the start-up check of the database.
//
// Run: bench/data_bootstrap_bench (times are wall-clock; the sqlite3 runs include its process start, shown
// on its own by BM_Sqlite3CliStartOnly).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/AppDataMaker.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "data/SqliteManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

// Generates a repeatable SQL package in a temporary directory, then times ways of turning it into
// a database and of reading that back. One Sample, built on first use, holds the files and points
// FileUtils and UserDefault at them, so the benchmarks share its data directory. The bootstrap
// cases empty that directory, untimed, before each iteration; the read and check cases go through
// prepareArea, which empties and rebuilds it once before their loop. runSqlite3 starts the
// command-line tool as a child process and throws when it fails.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Must divide evenly by kAreas: the stage loop gives 120 / 3 = 40 stages to an area, and with 121
// the last one would land in area 4, which has no area row.
constexpr int kStages = 120;
constexpr int kAreas = 3;
constexpr int kCharas = 48;

// A deterministic pseudo-random sequence for the generated content.
struct Lcg {
    uint32_t state = 12345;
    // Returns 0 to bound - 1, so bound must be above zero. The unsigned arithmetic wraps at 2^32,
    // and the shift drops the low bits, whose pattern repeats soonest in such a generator. The
    // first call turns 12345 into 87628868, which shifts down to 342300, so next(5) gives 0.
    int next(int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(bound));
    }
};

std::string generateDml() {
    std::ostringstream out;
    // All random values below come from this one stream: adding, removing or reordering a draw
    // changes the rows after it, and timings stop being comparable with earlier runs.
    Lcg rng;
    for (int area = 1; area <= kAreas; ++area) {
        out << "insert into area values (" << area << ", " << area << ", 'area_text_" << area
            << "', 3, 6, 0, 0);\n";
        // Area 1 gets no row here; area 2 gets '1,30', the number of the area before it and a
        // fixed 30.
        if (area > 1) out << "insert into area_open values (" << area << ", 0, '" << area - 1 << ",30');\n";
        for (int lock = 1; lock <= 3; ++lock) {
            out << "insert into area_lock values (" << area << ", " << lock << ", " << lock * 10 << ", '"
                << (area - 1) * 16 + lock * 3 << "', " << lock * 10 + 1 << ");\n";
        }
    }
    for (int stage = 1; stage <= kStages; ++stage) {
        const int width = 4 + rng.next(5), height = 6 + rng.next(5);
        // Stage 40 becomes number 40 of area 1, stage 41 number 1 of area 2.
        const int area = (stage - 1) / (kStages / kAreas) + 1, stageNo = (stage - 1) % (kStages / kAreas) + 1;
        out << "insert into area_stage values (" << area << ", " << stageNo << ", " << stage << ");\n";
        // C++17 evaluates the operands of << from left to right, so the draws in one statement
        // happen in the order written.
        out << "insert into stage values (" << stage << ", " << width << ", " << height << ", "
            << rng.next(width) << ", 0, " << 12 + rng.next(10) << ", " << 6 + rng.next(5) << ");\n";
        const int squares = 8 + rng.next(14);
        for (int i = 0; i < squares; ++i) {
            // The first square of a stage has kind 0 and the others 1 to 4, so each stage gets
            // exactly one of kind 0.
            out << "insert into stage_square values (" << stage << ", " << rng.next(width) << ", "
                << rng.next(height) << ", " << (i == 0 ? 0 : 1 + rng.next(4)) << ", '');\n";
        }
        const int barricades = rng.next(4);
        for (int i = 0; i < barricades; ++i) {
            const bool animal = rng.next(2) == 1;
            out << "insert into stage_barricade values (" << stage << ", " << rng.next(width) << ", "
                << rng.next(height) << ", " << (animal ? 1 : 0) << ", '" << (animal ? "0,3,1" : "")
                << "');\n";
        }
        const int hints = 5 + rng.next(10);
        for (int move = 1; move <= hints; ++move) {
            out << "insert into stage_hint values (" << stage << ", " << move << ", " << rng.next(4)
                << ");\n";
        }
    }
    for (int chara = 1; chara <= kCharas; ++chara) {
        out << "insert into chara values (" << chara << ", 'chara_" << chara << "', 'profile_" << chara
            << "', 1, " << chara << ");\n";
        // Characters 1 to 16 go to area 1, 17 to 32 to area 2 and 33 to 48 to area 3; a larger
        // kCharas would need another area.
        out << "insert into area_chara values (" << (chara - 1) / 16 + 1 << ", " << chara << ", 1);\n";
        for (int action = 1; action <= 4; ++action) {
            // The comparisons print as 1 or 0, so action 4 alone sets the third column and action
            // 2 alone carries the list '1,3'.
            out << "insert into chara_action values (" << chara << ", " << action << ", " << (action == 4)
                << ", " << chara * 100 + action << ", 1, " << (action == 2) << ", '"
                << (action == 2 ? "1,3" : "") << "');\n";
            out << "insert into chara_action_group values (" << chara << ", 1, " << action << ", 0);\n";
            for (int row = 0; row < 6; ++row) {
                // The id chara * 100 + action ties the talk to its action: character 2, action 1
                // gives 201, a number prepareArea relies on. The doubled backslashes put the
                // characters \r\n into the SQL as text, not a real line break.
                out << "insert into chara_action_talk values (" << chara * 100 + action << ", 0, " << row % 2
                    << ", 0, 1, '100', 'A line of talk number " << row << ",\\r\\nwith a break.');\n";
            }
        }
    }
    for (int i = 0; i < 200; ++i) out << "insert into msg values ('msg_" << i << "', 'Message %d of %s');\n";
    out << "insert into area_user values (1, 0, 0, 0);\n";
    for (int stageNo = 1; stageNo <= 10; ++stageNo)
        out << "insert into area_stage_user values (1, " << stageNo << ", 0);\n";
    out << "insert into chara_main_user values (1);\n";
    out << "insert into item_user values (1, 0);\n";
    return out.str();
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream closes at the end of the statement, so the content is written out before
    // the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

// A package of one data version, a data directory and the same scripts as one sqlite3 input.
struct Sample {
    std::string root, package, data, cliScript;
    Sample() {
        // mkdtemp replaces the X's in place, so it needs a writable buffer.
        std::string pattern = (fs::temp_directory_path() / "qp-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        package = root + "/package/";
        data = root + "/data/";
        const std::string ddl = readFile(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql");
        const std::string dml = generateDml();
        writeFile(package + "init/version.txt", "1.0.1;\n");
        writeFile(package + "init/1.0.1/ddl_0.sql", ddl);
        writeFile(package + "init/1.0.1/dml_0.sql", dml);
        cliScript = root + "/cli.sql";
        // Without BEGIN and COMMIT sqlite3 would commit each insert on its own, and the comparison
        // would measure that. The newline after the schema keeps its last line apart from the
        // first insert.
        writeFile(cliScript, "BEGIN;\n" + ddl + "\n" + dml + "COMMIT;\n");
        fs::create_directories(data);
        eng::FileUtils::getInstance()->setSearchPaths({package});
        eng::FileUtils::getInstance()->setWritablePath(data);
        eng::UserDefault::getInstance()->setFilePath(data + "UserDefault.txt");
    }
    ~Sample() { fs::remove_all(root); }
    // Puts the data directory back to a fresh install. It must exist again because SQLite does not
    // create directories, and reload() comes after the deletion so that it cannot read the
    // previous run's settings file.
    void clearData() const {
        fs::remove_all(data);
        fs::create_directories(data);
        eng::UserDefault::getInstance()->reload();
    }
    std::string dbPath() const { return data + "quimbel_puzzle.db"; }
};

// The benchmarks reach this before their timed loop, so generating the package is never part of a
// measurement.
const Sample& sample() {
    static Sample instance;
    return instance;
}

// Runs sqlite3 on the database with a file as its input; no shell in between.
void runSqlite3(const std::string& db, const std::string& inputPath, const char* extraArg = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads the script as its standard input, descriptor 0.
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    std::string dbArg = db;
    char name[] = "sqlite3";
    std::vector<char*> args{name, dbArg.data()};
    // Declared outside the if because args keeps a pointer into it until the process is started.
    std::string extra = extraArg ? extraArg : "";
    if (extraArg) args.push_back(extra.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks sqlite3 up in PATH and returns an error number on failure, not -1.
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        throw std::runtime_error("cannot start sqlite3");
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting here makes the measured time cover the whole run of the child, and reaps it.
    waitpid(pid, &status, 0);
    // An end by signal counts as a failure, as does a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("sqlite3 failed");
}

void BM_BootstrapAppDataMaker(benchmark::State& state) {
    const Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        s.clearData();
        state.ResumeTiming();
        AppDataMaker::Result result = AppDataMaker::make(nullptr, nullptr);
        if (!result.ok) state.SkipWithError(result.failure.c_str());
    }
}
BENCHMARK(BM_BootstrapAppDataMaker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BootstrapSqlite3Cli(benchmark::State& state) {
    const Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        s.clearData();
        state.ResumeTiming();
        runSqlite3(s.dbPath(), s.cliScript);
    }
}
// Real time is needed here: the work happens in another process, whose CPU time is not counted for
// this one.
BENCHMARK(BM_BootstrapSqlite3Cli)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The process start of sqlite3 alone, for reading the line above.
void BM_Sqlite3CliStartOnly(benchmark::State& state) {
    const Sample& s = sample();
    for (auto _ : state) runSqlite3(s.dbPath(), "/dev/null", ".quit");
}
BENCHMARK(BM_Sqlite3CliStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reads of the area scene's start-up for area 1 (plus the few its modules make at once).
void areaStartupReads() {
    const int area = 1;
    std::vector<Area> areas = AreaData::selectAreaListExcludeTutorial();
    std::map<int, AreaUser> areaUsers = AreaUserData::selectAreaUserMap(areas);
    std::vector<AreaStageUser> stageUsers = AreaUserData::selectAreaStageUserList(area);
    std::map<int, AreaCharaUser> met = AreaUserData::selectAreaCharaUserMapByArea(area);
    std::map<int, CharaUser> owned = CharaUserData::selectCharaUserMap();
    int mainChara = CharaUserData::selectCharaMainUser();
    std::vector<int> ids;
    // The characters met in the area, 1 to 6 after prepareArea, select what the next two reads
    // fetch.
    for (const auto& entry : met) ids.push_back(entry.first);
    std::map<int, Chara> charas = CharaData::selectCharaMap(ids);
    auto talks = CharaUserData::selectCharaTalkUserMap(ids);
    std::vector<AreaLock> locks = AreaData::selectAreaLockListUpper(area, 0);
    std::vector<AreaStage> stages = AreaData::selectAreaStageList(area);
    std::map<int, AreaChara> residents = AreaData::selectAreaCharaMapByArea(area);
    std::vector<AreaOpen> opens = AreaData::selectAreaOpenList(AreaOpen::AREA_STAR);
    AreaLock firstLock = AreaData::selectAreaLockFirst(area);
    bool anyNew = CharaUserData::isExistsNew();
    std::vector<CharaActionGroup> group = CharaData::selectCharaActionGroupList(2, 1);
    // Combining the results into one used value keeps the compiler from dropping the reads as
    // unused.
    benchmark::DoNotOptimize(mainChara +
                             int(charas.size() + talks.size() + locks.size() + stages.size() +
                                 residents.size() + opens.size() + owned.size() + stageUsers.size() +
                                 group.size()) +
                             firstLock.lock_no + anyNew);
}

// Builds a fresh database, then adds the player rows that the reads look up. The ids must fit
// generateDml: characters 1 to 6 belong to area 1, and 201, 202 and 301 are actions of characters
// 2 and 3.
void prepareArea() {
    const Sample& s = sample();
    s.clearData();
    AppDataMaker::make(nullptr, nullptr);
    AreaUserData::insertIgnoreAreaCharaUserList(1, {1, 2, 3, 4, 5, 6});
    CharaUserData::insertIgnoreCharaUserList({1, 2, 3, 4, 5, 6});
    CharaUserData::insertIgnoreCharaTalkUser({{2, {201, 202}}, {3, {301}}});
}

void BM_AreaStartupReadsEachOpeningTheFile(benchmark::State& state) {
    prepareArea();
    for (auto _ : state) areaStartupReads();
    // Written by hand to match the fifteen calls in areaStartupReads; change both together.
    state.counters["statements"] = 15;
}
BENCHMARK(BM_AreaStartupReadsEachOpeningTheFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AreaStartupReadsOverOneConnection(benchmark::State& state) {
    prepareArea();
    // Opened only after prepareArea, which deletes and recreates the database file.
    SqliteManager::getInstance()->open();
    for (auto _ : state) areaStartupReads();
    // Closed so that the next benchmark's prepareArea does not replace the file under a held
    // connection.
    SqliteManager::getInstance()->close();
}
BENCHMARK(BM_AreaStartupReadsOverOneConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the title scene's tap costs on the engine thread when nothing is pending.
void BM_StartupCheck(benchmark::State& state) {
    // The bootstrap has already run here, so check() is timed on a finished database.
    prepareArea();
    for (auto _ : state) benchmark::DoNotOptimize(AppDataMaker::check());
}
BENCHMARK(BM_StartupCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
