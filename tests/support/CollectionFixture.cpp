// The fixture world of the capsule machine, detail panel and collection tests.
#include "support/CollectionFixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bridge/AdvertiseManager.h"
#include "bridge/AnalyzeManager.h"
#include "data/SqliteManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "display/ShaderManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "text/MsgManager.h"

namespace qptest {

namespace fs = std::filesystem;

// The shared starting rows, which the constructor runs after the table definitions and before a
// test's own progressSql. Character 3 lives in both area 1 and area 2, so one draw can matter to
// two lists. Only areas 1 and 2 have an area_user row. Action targets lead to talk lines by
// number: 201 has two lines, while 202 and 402 have none, so a test that plays one of those has to
// add its lines.
const char* kCollectionWorldSql = R"(
insert into area values (1, 1, 'area_1', 1, 1, 0, 0), (2, 2, 'area_2', 1, 1, 0, 0), (3, 3, 'area_3', 1, 1, 0, 0),
    (99999, 0, 'area_99999', 1, 1, 0, 0);
insert into area_chara values (1, 2, 1), (1, 3, 1), (1, 4, 1), (1, 45, 1), (2, 3, 2), (2, 5, 1), (2, 6, 1),
    (3, 7, 1);
insert into chara values (1, 'chara_1', 'profile_1', 1, 0), (2, 'chara_2', 'profile_2', 1, 0),
    (3, 'chara_3', 'profile_3', 1, 0), (4, 'chara_4', 'profile_4', 1, 0), (5, 'chara_5', 'profile_5', 1, 0),
    (6, 'chara_6', 'profile_6', 1, 0), (7, 'chara_7', 'profile_7', 1, 0), (45, 'chara_45', 'profile_45', 0, 0);
insert into chara_action values (2, 1, 0, 201, 1, 0, ''), (2, 2, 0, 202, 1, 1, '1,5'), (2, 3, 1, 9, 0, 0, ''),
    (2, 7, 0, 207, 1, 0, ''), (3, 1, 0, 301, 1, 0, ''), (3, 3, 0, 303, 1, 2, '12'), (4, 2, 0, 402, 1, 1, '1,1'),
    (5, 1, 0, 501, 1, 0, ''), (6, 1, 0, 601, 1, 0, ''), (7, 1, 0, 701, 1, 0, '');
insert into chara_action_group values (2, 1, 1, 0), (2, 1, 2, 0), (2, 1, 3, 0), (2, 1, 7, 0), (3, 1, 1, 0),
    (3, 2, 1, 0), (3, 2, 3, 0), (4, 1, 2, 0), (5, 1, 1, 0), (6, 1, 1, 0), (7, 1, 1, 0);
insert into area_user values (1, 0, 0, 1), (2, 0, 0, 1);
insert into chara_action_talk values (201, 0, 1, 0, 1, '', 'Hello there.'), (201, 0, 0, 0, 1, '', 'Hi!'),
    (207, 0, 1, 0, 1, '', 'Seven.'), (301, 0, 1, 0, 1, '', 'Upstream!'), (303, 0, 1, 0, 1, '', 'Puzzle?'),
    (501, 0, 1, 0, 1, '', 'Eel.'), (601, 0, 1, 0, 1, '', 'Squid.'), (701, 0, 1, 0, 1, '', 'Tea.');
)";

namespace {

// A capsule animation: the capsule picture is shown, "finish" comes on frame 20 of 30.
const char* kCapsuleTimeline = R"(timeline 1
stage 750 1334
fps 60
movie _root 30 stop
sprite capsule resource_gacha_aria01.png
key capsule 0 x=375 y=667
event 20 finish
)";

// Creates the missing folders first, since opening an output stream does not. Binary mode keeps
// line ends as they are written on every platform.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string when the file cannot be opened.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes a plain picture under each name the screens load, so the tests need no real artwork.
// Sizes are fixed here, and a test that depends on a node's size depends on these numbers.
void writeScreenPictures(const std::string& root) {
    // Despite its name the list also holds pictures of the common and collection folders; all of
    // them get the same size.
    const char* gacha[] = {"gacha/button_pagedown_dialog.png",
                           "gacha/button_pageup_dialog.png",
                           "gacha/collection_dialogbase01.png",
                           "gacha/button_gachaplay_service.png",
                           "gacha/button_gachaplay_service_disable.png",
                           "gacha/button_gachaplay.png",
                           "gacha/button_gachaplay_disable.png",
                           "gacha/icon_serviceplay.png",
                           "gacha/button_backarea.png",
                           "gacha/gacha_bg.png",
                           "gacha/gacha_handle.png",
                           "gacha/icon_gachacomp.png",
                           "gacha/gacha_conveyor02.png",
                           "gacha/gacha_conveyor03.png",
                           "gacha/gacha_conveyor04.png",
                           "common/character_detail/collection_dialogbase01.png",
                           "common/character_detail/icon_new.png",
                           "common/util/button_close.png",
                           "common/talk/button_skip.png",
                           "common/dialog/btn_dialog_no_2.png",
                           "common/talk/frame/frame_01_0.png",
                           "common/talk/frame/frame_01_1.png",
                           "collection/collection_bgparts01.png",
                           "collection/collection_base01.png",
                           "collection/collection_cmbase01.png",
                           "collection/button_areaall.png",
                           "collection/button_backarea.png",
                           "collection/icon_complete.png"};
    for (const char* name : gacha) writePicture(root, std::string("image/") + name, 120, 100);
    // Covers the three ordinary areas of kCollectionWorldSql; a fourth area there needs a larger
    // bound here. The two-digit format turns area 2 into gacha_aria02.png.
    for (int area = 1; area <= 3; ++area) {
        char name[96];
        std::snprintf(name, sizeof name, "image/gacha/gacha_aria%02d.png", area);
        writePicture(root, name, 300, 300);
        std::snprintf(name, sizeof name, "image/common/character_detail/icon_appear_area%02d.png", area);
        writePicture(root, name, 50, 50);
        std::snprintf(name, sizeof name, "image/collection/button_area%02d.png", area);
        writePicture(root, name, 140, 80);
        // Goes into the folder of gacha.lwf, whose timeline names the picture of area 1 as its
        // sprite.
        std::snprintf(name, sizeof name, "flash/gacha/gacha/resource_gacha_aria%02d.png", area);
        writePicture(root, name, 40, 40);
    }
    for (int i = 1; i <= 6; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "image/common/character_detail/button_demo%02d.png", i);
        writePicture(root, name, 90, 90);
        std::snprintf(name, sizeof name, "image/common/character_detail/button_demo%02d_cap.png", i);
        // The second picture of each button is opaque grey, which sets it apart from the first.
        writePicture(root, name, 90, 90, eng::Color4B(90, 90, 90, 255));
    }
    // Characters 1 to 7 get two pictures each, such as chara_002/chara_002_01.png and
    // chara_002_02.png. Character 45 of the SQL gets none.
    for (int chara = 1; chara <= 7; ++chara) {
        for (int picture : {1, 2}) {
            char name[96];
            std::snprintf(name, sizeof name, "image/character/chara_%03d/chara_%03d_%02d.png", chara, chara,
                          picture);
            writePicture(root, name, 100, 100);
        }
    }
    // The path is joined without a separator, so root has to end in a slash.
    writeText(root + "flash/gacha/gacha/gacha.lwf", kCapsuleTimeline);
    // The shaders are copied from the source assets rather than made up, and must be there before
    // the constructor initializes ShaderManager.
    for (const char* shader : {"shader/glayscale.vert", "shader/glayscale.frag"})
        writeText(root + shader, readText(std::string(QP_SOURCE_ASSETS) + shader));
}

}  // namespace

// Builds the world in the order its parts depend on each other: files, database, texts, host,
// managers, clock. The harness is already in use here, so it has to exist before this body runs.
CollectionTest::CollectionTest(const std::string& progressSql) {
    writeScreenPictures(mRoot);
    // Definitions, shared rows and the test's rows form one script and one transaction, so an
    // error in progressSql undoes them all. The exception then leaves the constructor before the
    // host and the clock source are set, which matters because the destructor body will not run.
    runSql(readText(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql") + kCollectionWorldSql +
           progressSql);
    // The keys are the names stored in kCollectionWorldSql, so a row added there needs its text
    // here if a test reads it. Area 99999 and character 45 have no text.
    MsgManager::getInstance()->setMessages({
        {"area_1", "Sushi Bay"},
        {"area_2", "Rice Field"},
        {"area_3", "Tea Hill"},
        {"chara_1", "Quimbel"},
        {"profile_1", "That is you."},
        {"chara_2", "Tuna"},
        {"profile_2", "Likes the sea."},
        {"chara_3", "Salmon"},
        {"profile_3", "Swims upstream."},
        {"chara_4", "Egg"},
        {"profile_4", "Sweet."},
        {"chara_5", "Eel"},
        {"profile_5", "Grilled."},
        {"chara_6", "Squid"},
        {"profile_6", "Ten arms."},
        {"chara_7", "Matcha"},
        {"profile_7", "Bitter."},
        {"gacha_video_thank", "Thanks for watching!"},
        {"video_error", "No video now."},
        {"talk_open_hint_get", "In %s, meet %s."},
        {"talk_open_hint_area_stage", "Clear %s %s."},
        {"talk_open_hint_puzzle", "Win the puzzle in %s with %s."},
        {"game_dialog_stage", "Stage %d"},
        {"ad_pr", "[PR] "},
        {"talk_tap", "Tap"},
    });
    // The game's font stands in for system-font labels, as at start-up.
    eng::Label::setDefaultFontFile("fonts/uzura.ttf");
    // In place before the managers below are initialized or called; the destructor removes it
    // last.
    mHost = std::make_unique<ScopedRecordingHost>();
    AnalyzeManager::getInstance()->initialize();
    // No video of an earlier test left waiting.
    AdvertiseManager::getInstance()->jniCallbackCloseGacha();
    ShaderManager::getInstance()->initialize();
    MaskManager::getInstance()->initialize();
    // The day is set before the source is installed, so the first reading is already noon of that
    // day.
    setLocalDay(2026, 12, 23);
    // Reads mNow at each call, so a later setLocalDay() moves the clock at once. It captures this,
    // which is why the destructor has to remove it.
    WallClock::setSource([this] { return mNow; });
    // Forgets what the set-up itself recorded, so a test sees only its own sounds.
    mHarness->audio().clear();
}

// The managers are singletons and outlive this object, so the waiting video, the masks and the
// clock source are cleared here for the next test. That happens while the harness and the host
// still exist.
CollectionTest::~CollectionTest() {
    AdvertiseManager::getInstance()->jniCallbackCloseGacha();
    MaskManager::getInstance()->clearAllMask();
    WallClock::setSource(nullptr);
    mHarness.reset();
    mHost.reset();
}

void CollectionTest::runSql(const std::string& sql) {
    auto* db = SqliteManager::getInstance();
    db->startTransactionWithOpen();
    SqliteManager::ScriptResult result = db->execute(sql);
    if (result.failed) {
        // Rolling back before the throw closes the database and leaves no half-applied script
        // behind.
        db->rollbackTransactionWithClose();
        throw std::runtime_error("fixture SQL failed: " + result.message + ": " + result.statement);
    }
    db->commitTransactionWithClose();
}

// Reads the first column of the first row. The result is -1 when there is no row and 0 when the
// column is NULL, as SQLite converts it.
int CollectionTest::queryInt(const std::string& sql) {
    int value = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    });
    return value;
}

// std::tm counts years from 1900 and months from 0, so 2026, 12, 23 is stored as 126, 11, 23. Noon
// keeps the moment well away from either midnight, where a small shift would change the day.
void CollectionTest::setLocalDay(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    mNow = int64_t(std::mktime(&local));
}

// As a fatal assertion returns only from this method, a test has to check HasFatalFailure() itself
// if it must not go on after a timeout.
void CollectionTest::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    ASSERT_TRUE(mHarness->stepUntil(condition, maxFrames));
}

}  // namespace qptest
