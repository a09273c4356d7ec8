// The tools' headless game: engine, packaged files, scratch data.
#include "stagelib/GameHost.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "data/AppDataMaker.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "puzzle/Background.h"
#include "puzzle/Character.h"
#include "puzzle/EffectClear.h"
#include "puzzle/EffectFail.h"
#include "puzzle/FieldObjectPicture.h"
#include "stagelib/JsonSource.h"
#include "stagelib/MessageRequests.h"
#include "text/MsgManager.h"

namespace stagetool {

namespace {

// SQLite's printf (with %Q for a quoted text) as a string.
std::string sqlText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = sqlite3_vmprintf(format, args);
    va_end(args);
    // sqlite3_vmprintf answers null when it runs out of memory, which becomes an empty text here;
    // sqlite3_free takes null without harm.
    std::string out = text ? text : "";
    sqlite3_free(text);
    return out;
}

}  // namespace

// The static is built by the first call and destroyed at normal process exit, which is when the
// destructor removes the scratch folder.
GameHost& GameHost::get() {
    static GameHost host;
    return host;
}

// The harness is made in the initialiser list, so it exists before the body asks for the engine's
// FileUtils and UserDefault. The settings file is put in the scratch folder too, so a replay
// leaves its marks there and not in a player's own settings.
GameHost::GameHost() : mHarness(std::make_unique<eng::Harness>()) {
    auto* files = eng::FileUtils::getInstance();
    files->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    // In memory where the system offers it: replays write a stage's rows before each play.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    // The process id keeps tools that run side by side apart: process 4321 gets
    // /dev/shm/quimbel-stage-4321/. The closing slash is needed because file names are appended to
    // mScratch directly.
    mScratch = (base / ("quimbel-stage-" + std::to_string(getpid()))).string() + "/";
    // A process that ended without its destructor may have left a folder under the same id, so the
    // run starts by emptying it.
    std::filesystem::remove_all(mScratch);
    std::filesystem::create_directories(mScratch);
    files->setWritablePath(mScratch);
    eng::UserDefault::getInstance()->setFilePath(mScratch + "UserDefault.txt");
}

GameHost::~GameHost() {
    // Members are destroyed only after this body, so the harness is reset by hand to shut the
    // engine down while its files still exist. The removal takes an error code because an
    // exception leaving a destructor would end the process.
    mHarness.reset();
    std::error_code ignored;
    std::filesystem::remove_all(mScratch, ignored);
}

// Looks for a sample of the packaged files, not for the whole set. The flag is set only after the
// full list has passed, so a call that threw looks again next time.
void GameHost::requireBuiltAssets() {
    if (mAssetsChecked) return;
    auto* files = eng::FileUtils::getInstance();
    const std::string needed[] = {field_object::kSheet,
                                  Character::kFrontSheet,
                                  Background::picturePath(4, 3),
                                  EffectClear::kSuccessFlash,
                                  EffectClear::kPerfectFlash,
                                  EffectFail::kFailFlash,
                                  AudioManager::getFilePath(AudioManager::SE_JUMP),
                                  "fonts/uzura.ttf"};
    for (const std::string& path : needed) {
        if (!files->isFileExist(path)) {
            throw std::runtime_error("the game's packaged file " + path +
                                     " is not built (build the assets target; "
                                     "files are looked for in " +
                                     std::string(QP_BUILD_ASSETS) + " and " + std::string(QP_SOURCE_ASSETS) +
                                     ")");
        }
    }
    mAssetsChecked = true;
}

std::string GameHost::databasePath() const {
    return SqliteManager::getInstance()->getDbPath();
}

// Does nothing once remakeData has succeeded. If the first remakeData threw, mPackageFirst still
// holds its folder, so the next call tries the same scripts again.
void GameHost::prepareData() {
    if (!mPrepared) remakeData(mPackageFirst);
}

// The search paths must be in place before AppDataMaker runs, since they decide which scripts it
// finds. A folder "out" is put in front as "out/", so its files win over packaged ones of the same
// name.
void GameHost::remakeData(const std::string& folder) {
    mPackageFirst = folder;
    std::vector<std::string> paths = {QP_BUILD_ASSETS, QP_SOURCE_ASSETS};
    if (!folder.empty()) paths.insert(paths.begin(), folder.back() == '/' ? folder : folder + "/");
    eng::FileUtils::getInstance()->setSearchPaths(paths);
    // The versions run again on a database that lacks them, whatever the settings say.
    std::error_code ignored;
    std::filesystem::remove(databasePath(), ignored);
    const AppDataMaker::Result made = AppDataMaker::make([](int) {}, [] {});
    if (!made.ok) throw std::runtime_error("the packaged data scripts fail: " + made.failure);
    StaminaManager::getInstance()->initialize();
    auto* settings = UserDefaultManager::getInstance();
    // Walks the enum's integers from GOAL to NORMAL, both included, and uses the number as the
    // key. A square kind numbered outside that range would still show its guide.
    for (int type = StageSquare::GOAL; type <= StageSquare::NORMAL; ++type) {
        settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), true);
    }
    for (int type = StageBarricade::CRAP; type <= StageBarricade::NONE; ++type) {
        settings->setBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(type), true);
    }
    // Set only once the scripts have run and the guides are marked, so a failure on the first
    // preparation leaves the host unprepared.
    mPrepared = true;
    refreshMessages();
}

// A later text for the same key replaces the earlier one. Before the data is prepared the texts
// are merely kept; remakeData ends with refreshMessages, which lays them over the table.
void GameHost::addMessages(const std::map<std::string, std::string>& messages) {
    for (const auto& [key, text] : messages) mExtraMessages[key] = text;
    if (mPrepared) refreshMessages();
}

// Builds the message table in layers: the manager's own texts, then the added ones over them, then
// texts for requested keys that neither has. The finished map replaces the manager's in one go.
void GameHost::refreshMessages() {
    auto* msg = MsgManager::getInstance();
    msg->initialize();
    std::map<std::string, std::string> all = msg->getMessages();
    for (const auto& [key, text] : mExtraMessages) all[key] = text;
    const std::string list = std::string(QP_CONTENT_DIR) + "message_requests.txt";
    if (std::filesystem::exists(list)) {
        for (const MessageRequest& r : parseMessageRequests(readSourceFile(list), list)) {
            if (r.perId.empty() && !all.count(r.key)) all[r.key] = r.standInText();
        }
    }
    if (!all.count(kAreaNameKey)) all[kAreaNameKey] = "stage tool";
    msg->setMessages(std::move(all));
}

// The whole stage goes in as one transaction, old rows out and new rows in, so a failing statement
// cannot leave half a stage behind.
void GameHost::putStage(const StageRecord& record) {
    prepareData();
    const int id = record.stage.stage_id;
    const Stage& s = record.stage;
    std::string sql = "begin;";
    for (const char* table : {"stage", "stage_square", "stage_barricade", "stage_hint"}) {
        sql += sqlText("delete from %s where stage_id = %d;", table, id);
    }
    // The inserts name no columns, so the values must follow the column order of the tables the
    // packaged scripts create.
    sql += sqlText("insert into stage values (%d, %d, %d, %d, %d, %d, %d);", id, s.width, s.height, s.start_x,
                   s.start_y, s.step_count, s.perfect_count);
    for (const StageSquare& q : record.squares) {
        sql += sqlText("insert into stage_square values (%d, %d, %d, %d, %Q);", id, q.x, q.y, q.square_type,
                       q.param.c_str());
    }
    for (const StageBarricade& b : record.barricades) {
        sql += sqlText("insert into stage_barricade values (%d, %d, %d, %d, %Q);", id, b.x, b.y,
                       b.barricade_type, b.param.c_str());
    }
    for (const StageHint& h : record.hints) {
        sql += sqlText("insert into stage_hint values (%d, %d, %d);", id, h.move_no, h.direction);
    }
    sql += "commit;";
    const SqliteManager::ScriptResult result = SqliteManager::getInstance()->execute(sql);
    if (result.failed) {
        // Ends the transaction the failed script left open; otherwise the next putStage would fail
        // at its own "begin", as SQLite does not nest transactions.
        SqliteManager::getInstance()->execute("rollback;");
        throw std::runtime_error("stage " + std::to_string(id) + " cannot be stored for the replay: " +
                                 result.message + " (" + result.statement + ")");
    }
}

}  // namespace stagetool
