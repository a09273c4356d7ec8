// The area map tests' world (see the header).
#include "area/AreaFixture.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "area/AreaField.h"
#include "area/AreaMediator.h"
#include "area/AreaOptionDialog.h"
#include "area/AreaParam.h"
#include "area/AreaSelectNode.h"
#include "area/AreaUi.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "audio/AudioManager.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/FixtureSheet.h"
#include "support/TestPaths.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/Stamina.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace areatest {

namespace {

// Builds and clears away the world that the area map tests run in. SetUp lays out generated
// pictures and a filled database, fixes the clock and starts the managers, and only then creates
// the host and the headless engine. openArea runs the scene and keeps a pointer to it; the
// accessors walk from that pointer to the mediator and on to its parts, so they need an open area.
// The map pictures are shared by the whole run, while the data directory belongs to one test.
// Set-up problems in files or scripts are thrown as exceptions, which stops the test before it
// runs on half a world.
constexpr int64_t kStartTime = 1'800'000'000;

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened throws
// with its path, as an empty script would otherwise run without complaint.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns a failed script into an exception that names the script, the database's message and the
// statement that failed. It opens nothing itself: SetUp calls it inside a transaction it has
// already opened.
void runScript(const std::string& sql, const std::string& what) {
    SqliteManager::ScriptResult result = SqliteManager::getInstance()->execute(sql);
    if (result.failed) throw std::runtime_error(what + ": " + result.message + ": " + result.statement);
}

// Declared ahead because mapPictures calls the first and the first calls the second before either
// body appears.
void writeMapPictures(const std::string& root);
void writeUiPictures(const std::string& root);

// Counts from 1 with two digits, so ("area_square", 3) gives area_square_01.png,
// area_square_02.png and area_square_03.png. A name has to fit the 48-byte buffer, since snprintf
// cuts off the rest.
std::vector<std::string> numberedFrames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "%s_%02d.png", prefix.c_str(), i);
        names.push_back(name);
    }
    return names;
}

// A folder removed with the process's static objects.
struct PictureFolder {
    std::string path;
    ~PictureFolder() {
        // The error code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The map's stand-in pictures, written once per run into a folder of their own so that their textures
// stay cached from test to test.
const std::string& mapPictures() {
    // The lambda runs on the first call only; later calls get the same path back. The object is
    // static, so the folder lasts until the process's static objects are destroyed.
    static const PictureFolder folder{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp-area-pictures-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
        // writable buffer with a closing null.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // The slash at the end matters: the writers below append file names directly to this path.
        std::string dir = std::string(mkdtemp(buffer.data())) + "/";
        writeMapPictures(dir);
        return dir;
    }()};
    return folder.path;
}

void writeMapPictures(const std::string& root) {
    // One picture under every tile name: copying is far cheaper than encoding twelve large pictures.
    qptest::writePicture(root, "tile.png", kTileWidth, kTileHeight);
    // Tiles are made for areas 1 and 2 only, though the selector pictures further down cover area
    // 3 as well.
    for (int areaId : {1, 2})
        for (int tile = 1; tile <= 6; ++tile) {
            const std::string path = root + area::AreaField::tileFile(areaId, tile);
            // copy_file does not create missing folders, so the tile's parent folder has to exist
            // first.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::filesystem::copy_file(root + "tile.png", path);
        }
    std::filesystem::create_directories(root + "image/area/stage");
    std::filesystem::create_directories(root + "image/area/lock");
    qptest::writeFixtureSheet(root + "image/area/stage", "area_square.plist",
                              numberedFrames("area_square", 3), 100, 100);
    qptest::writeFixtureSheet(root + "image/area/lock", "area_cloud.plist", numberedFrames("area_cloud", 6),
                              200, 120);
    qptest::writePicture(root, area::LockNode::kLockFile, 120, 120);
    qptest::writePicture(root, area::LockNode::kLockDisableFile, 120, 120);
    qptest::writePicture(root, area::LockNode::kMarkFile, 30, 30);
    // Id 2 becomes image/character/chara_002/chara_002_01.png. Character 1 gets no picture here.
    for (int id = 2; id <= 6; ++id) {
        char path[64];
        std::snprintf(path, sizeof path, "image/character/chara_%03d/chara_%03d_01.png", id, id);
        qptest::writePicture(root, path, 100, 100);
    }
    writeUiPictures(root);
}

// The fixed buttons, the selector, the option dialog and the heart gauge over the map.
void writeUiPictures(const std::string& root) {
    for (const char* file : {area::AreaUi::kAreaButtonFile, area::AreaUi::kCollectionButtonFile,
                             area::AreaUi::kGachaButtonFile, area::AreaUi::kOtherButtonFile})
        qptest::writePicture(root, file, kUiButtonSize, kUiButtonSize);
    qptest::writePicture(root, area::AreaUi::kMarkFile, 40, 40);
    qptest::writePicture(root, Stamina::kBaseFile, 330, 96);
    qptest::writePicture(root, Stamina::kHeartFile, 40, 40);
    qptest::writePicture(root, Stamina::kButtonFile, 60, 60);
    qptest::writePicture(root, area::AreaSelectNode::kBaseFile, 410, 190);
    for (int areaId = 1; areaId <= 3; ++areaId) {
        char path[96];
        std::snprintf(path, sizeof path, area::AreaSelectNode::kAreaFileFormat, areaId);
        qptest::writePicture(root, path, kAreaButtonWidth, kAreaButtonHeight);
        // The buffer can be reused for the disabled picture because the enabled one has already
        // been written.
        std::snprintf(path, sizeof path, area::AreaSelectNode::kAreaDisableFileFormat, areaId);
        qptest::writePicture(root, path, kAreaButtonWidth, kAreaButtonHeight);
    }
    for (const char* file : {area::AreaSelectNode::kStarCompleteFile, area::AreaSelectNode::kStarFile,
                             area::AreaSelectNode::kStarCloseFile})
        qptest::writePicture(root, file, 40, 30);
    for (const char* file : {area::AreaOptionDialog::kArrowFile, area::AreaOptionDialog::kSmallFile,
                             area::AreaOptionDialog::kBigFile, area::AreaOptionDialog::kBgmTitleFile,
                             area::AreaOptionDialog::kSeTitleFile})
        qptest::writePicture(root, file, 80, 30);
    qptest::writePicture(root, area::AreaOptionDialog::kLampOnFile, kLampSize, kLampSize);
    qptest::writePicture(root, area::AreaOptionDialog::kLampOffFile, kLampSize, kLampSize);
    qptest::writePicture(root, area::AreaOptionDialog::kShareFile, 120, 60);
    qptest::writePicture(root, area::AreaOptionDialog::kBackTitleFile, 120, 60);
}

}  // namespace

void AreaTest::SetUp() {
    mData = std::make_unique<qptest::TempDataDir>();
    const std::string package = mData->packagePath();
    // The toolkit's pictures, font and sounds, then the map's, ahead of whatever the asset build made.
    qptest::writeToolkitAssets(package);
    // The first test to get here pays for writing the map pictures; later tests only look up the
    // folder.
    eng::FileUtils::getInstance()->setSearchPaths({package, mapPictures(), QP_BUILD_ASSETS});

    auto* db = SqliteManager::getInstance();
    db->startTransactionWithOpen();
    // The schema goes first because the world's rows need its tables. Both scripts share one
    // transaction, so they are committed together.
    runScript(readFile(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql"), "schema");
    runScript(readFile(qptest::fixture("area/world.sql")), "area world");
    db->commitTransactionWithClose();

    MsgManager::getInstance()->initialize();
    // Each reading of the clock gives the same value, so time by this clock stands still however
    // many frames a test steps.
    WallClock::setSource([] { return kStartTime; });
    StaminaManager::getInstance()->initialize();
    // A player who has closed the map's explanation once; it would cover every map otherwise.
    UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    TouchDataManager::getInstance()->setTouching(false);
    // The host is created before the engine and released after it, so it is there for as long as
    // the engine runs.
    mHost = std::make_unique<qptest::ScopedRecordingHost>();
    mHarness = std::make_unique<eng::Harness>();
}

void AreaTest::TearDown() {
    // The scene pointer is borrowed, not owned, so it is cleared before the engine goes. The real
    // clock comes back once the engine and host are gone, and the data directory is released last,
    // when nothing made after it is left.
    mScene = nullptr;
    mHarness.reset();
    mHost.reset();
    WallClock::setSource(nullptr);
    mData.reset();
}

// createScene returns the outer engine scene, and find then picks the SceneArea out of it. The
// returned pointer must not be used after TearDown has released the engine.
SceneArea* AreaTest::openArea() {
    eng::Scene* scene = SceneArea::createScene();
    mHarness->runScene(scene);
    mScene = SceneArea::find(scene);
    return mScene;
}

// The other accessors for the map's parts go through here or through the same scene pointer, which
// is null until openArea has run.
area::AreaMediator* AreaTest::mediator() const {
    return mScene->getMediator();
}
area::AreaParam* AreaTest::param() const {
    return mScene->getParam();
}
area::StageCoordinator* AreaTest::stages() const {
    return mediator()->getStage();
}
area::LockCoordinator* AreaTest::locks() const {
    return mediator()->getLock();
}
area::AreaUi* AreaTest::ui() const {
    return mediator()->getUi();
}

eng::Vec2 AreaTest::screenOf(const eng::Node* node) {
    return qptest::worldOf(node);
}

void AreaTest::tapOnField(eng::Node* node) {
    mediator()->scrollToCenter(node->getPosition());
    // The step lets the scroll take effect before the node's screen point is read; a point taken
    // earlier could miss the node. The node's position is passed as a field point, so it must be
    // placed in field coordinates.
    mHarness->step();
    mHarness->tap(screenOf(node));
    mHarness->step(30);
}

// Unlike tapOnField, this does not scroll, so the button must already be on the screen.
void AreaTest::tapButton(const eng::Node* button) {
    mHarness->tap(screenOf(button));
    mHarness->step(30);
}

std::vector<TouchSprite*> AreaTest::buttonsOf(eng::Node* dialog) {
    return qptest::buttonsIn(dialog);
}

// Returns the first column of the first row, or -1 if the query gives no row. A null column reads
// as 0, as SQLite converts it.
int AreaTest::queryInt(const std::string& sql) {
    int value = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    });
    return value;
}

// Counts calls, not matches: a description that contains the text twice still adds one.
int AreaTest::countHostCalls(const std::string& part) const {
    int count = 0;
    for (const std::string& call : mHost->described())
        if (call.find(part) != std::string::npos) ++count;
    return count;
}

int AreaTest::hearts() {
    return StaminaManager::getInstance()->getInfo().heartCount;
}

// Using a heart only takes away, so the count is first raised and then worn down one heart at a
// time until it is no longer above the wanted number.
void AreaTest::setHearts(int count) {
    auto* stamina = StaminaManager::getInstance();
    stamina->recoveryForce(StaminaManager::kMaxHeart);
    while (stamina->getInfo().heartCount > count) stamina->use();
}

}  // namespace areatest
