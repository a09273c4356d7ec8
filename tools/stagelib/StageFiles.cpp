// Stage files and stage databases.
#include "stagelib/StageFiles.h"

#include <unistd.h>

#include <filesystem>

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "engine/platform/FileUtils.h"
#include "puzzle/StageData.h"
#include "stagelib/JsonSource.h"
#include "stagelib/SourceError.h"
#include "stagelib/StageJson.h"
#include "stagelib/StageText.h"

namespace stagetool {

// Produces StageRecords from a text file, a JSON file or a SQLite database, and picks a single one
// out of the result. The extension test is case-sensitive, so a name ending in ".JSON" goes to the
// text parser. The database path works through process-wide singletons: it points the writable
// folder at a temporary copy, gathers the ids, then reads each stage while that redirection is
// still in force.
std::vector<StageRecord> loadStageFile(const std::string& path) {
    const std::string text = readSourceFile(path);
    if (std::filesystem::path(path).extension() == ".json") return parseStageJson(text, path);
    return parseStageText(text, path);
}

std::vector<StageRecord> loadStagesFromDatabase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error_code overload a missing or unreadable path yields false instead of a
    // filesystem_error, so the caller gets a SourceError.
    if (!fs::is_regular_file(path, ec)) throw SourceError(SourcePos{path}, "is not a database file");
    // The game's readers open "quimbel_puzzle.db" in the writable folder: give them a copy there.
    auto* files = eng::FileUtils::getInstance();
    const std::string previous = files->getWritablePath();
    // The process id keeps tools running at the same time apart; calls within one process share
    // the folder name.
    const fs::path folder = fs::temp_directory_path() / ("quimbel-stage-db-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Its destructor runs on every way out, including the throws below, and since it is set up
    // before the copy, a failed copy also leaves no folder behind. The old writable path comes
    // back before the folder goes.
    struct Restore {
        eng::FileUtils* files;
        std::string previous;
        fs::path folder;
        ~Restore() {
            files->setWritablePath(previous);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } restore{files, previous, folder};
    fs::copy_file(path, folder / "quimbel_puzzle.db", fs::copy_options::overwrite_existing, ec);
    if (ec) throw SourceError(SourcePos{path}, "cannot be copied for reading: " + ec.message());
    files->setWritablePath(folder.string() + "/");

    std::vector<int> ids;
    // Set by the callback itself and not by a row, so an existing but empty table gives an empty
    // list, not an error.
    bool hasTable = false;
    SqliteManager::getInstance()->select("select stage_id from stage order by stage_id;",
                                         [&](sqlite3_stmt* stmt) {
                                             hasTable = true;
                                             while (sqlite3_step(stmt) == SQLITE_ROW)
                                                 ids.push_back(sqlite3_column_int(stmt, 0));
                                         });
    if (!hasTable) throw SourceError(SourcePos{path}, "has no stage table");
    std::vector<StageRecord> out;
    for (int id : ids) {
        StageRecord record;
        record.stage = StageData::selectStage(id);
        record.squares = StageData::selectStageSquareList(id);
        record.barricades = StageData::selectStageBarricadeList(id);
        record.hints = StageData::selectStageHintList(id);
        record.origin = SourcePos{path + " (stage " + std::to_string(id) + ")"};
        out.push_back(std::move(record));
    }
    return out;
}

// A negative id is accepted only with exactly one stage; an empty list is reported as holding 0
// stages. If an id occurs twice, the first record wins.
StageRecord pickStage(const std::vector<StageRecord>& stages, int stageId, const std::string& path) {
    if (stageId < 0) {
        if (stages.size() == 1) return stages.front();
        throw SourceError(SourcePos{path},
                          "holds " + std::to_string(stages.size()) + " stages; name one with --stage ID");
    }
    for (const StageRecord& s : stages) {
        if (s.stage.stage_id == stageId) return s;
    }
    throw SourceError(SourcePos{path}, "holds no stage " + std::to_string(stageId));
}

}  // namespace stagetool
