// The title tests' package, data directory, paced worker and scene helpers.
#include "title_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DataPreparation.h"
#include "audio/AudioManager.h"
#include "data/AppDataMaker.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "puzzle/GameData.h"
#include "support/TestPaths.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchLayer.h"

namespace titletest {

namespace fs = std::filesystem;

namespace {

// Reads in binary so that the bytes reach the package unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Links every folder of an asset root but its data scripts into the package, so the package's own
// "init/" is the only version set the tests see.
void linkAssetFolders(const std::string& root, const std::string& package) {
    if (!fs::exists(root)) return;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // A name already in the package wins. The constructor links the built assets first, so a
        // folder found in both roots comes from the build.
        if (name == "init" || !entry.is_directory() || fs::exists(package + name)) continue;
        fs::create_directory_symlink(entry.path(), package + name);
    }
}

}  // namespace

// Blocks the worker until the gate is open or a permit is left, and uses up one permit. The
// predicate is checked under the lock, so a permit given before the worker arrives still counts.
void Gate::before() {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mOpen || mAllowed > 0; });
    if (mAllowed > 0) --mAllowed;
}

void Gate::after() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mPosted;
    mChanged.notify_all();
}

// The target is fixed under the lock before the permit is given, so a fast worker cannot slip past
// unseen: with mPosted at 1 it waits for 2. Since after() follows the report itself, true means
// the next frame can deliver it. On a timeout the permit stays, and a late worker still uses it.
bool Gate::passOne() {
    std::unique_lock<std::mutex> lock(mMutex);
    const int target = mPosted + 1;
    ++mAllowed;
    mChanged.notify_all();
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mPosted >= target; });
}

// The gate never closes again, so a worker passes all its later reports without waiting.
void Gate::open() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mChanged.notify_all();
}

TitleTest::TitleTest() {
    const std::string package = mData.packagePath();
    mData.writePackaged("init/version.txt", "1.0.1;");
    mData.writePackaged("init/1.0.1/ddl_0.sql",
                        readText(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql"));
    mData.writePackaged("init/1.0.1/dml_0.sql", readText(qptest::fixture("play/world.sql")));
    linkAssetFolders(QP_BUILD_ASSETS, package);
    linkAssetFolders(QP_SOURCE_ASSETS, package);

    // The clock reads mNow on every call, so a test can move time by changing the field. The
    // lambda holds this, which is why the destructor must take it out.
    WallClock::setSource([this] { return mNow; });
    mHost = std::make_unique<qptest::ScopedRecordingHost>();
    mHarness = std::make_unique<eng::Harness>();
    TouchDataManager::getInstance()->setTouching(false);
    MaskManager::getInstance()->initialize();
    // These two are static and outlive a test; setting them here keeps one test's play from
    // changing how the next one starts.
    GameData::isSimulate = false;
    SceneTitle::msIsFirst = true;
    DataPreparation::setBootstrap(
        [this](const AppDataMaker::ProgressCallback& progress, const AppDataMaker::StepCallback& step) {
            ++mBootstrapRuns;
            return AppDataMaker::make(progress, step);
        });
}

// The order matters. A worker held at the gate would make waitForWorker() wait for ever, so the
// gate opens first. The bootstrap, gate and counter belong to this object, so they may go only
// once the worker has ended.
TitleTest::~TitleTest() {
    mGate.open();
    DataPreparation::waitForWorker();
    DataPreparation::setBootstrap(nullptr);
    mTitle.reset();
    mHarness.reset();
    MaskManager::getInstance()->clearAllMask();
    TouchDataManager::getInstance()->setTouching(false);
    AudioManager::getInstance()->stopAll();
    mHost.reset();
    WallClock::setSource(nullptr);
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// Calls make() directly, past the bootstrap, so mBootstrapRuns stays 0. A failed ASSERT leaves
// this helper but not the test that called it.
void TitleTest::prepareAsBefore() {
    AppDataMaker::Result made = AppDataMaker::make([](int) {}, [] {});
    ASSERT_TRUE(made.ok) << made.failure;
}

void TitleTest::paceWorker() {
    DataPreparation::setBootstrap(
        [this](const AppDataMaker::ProgressCallback& progress, const AppDataMaker::StepCallback& step) {
            ++mBootstrapRuns;
            // The total is one report and each step another, so a run of 2 steps needs three
            // passes through the gate.
            return AppDataMaker::make(
                [&](int total) {
                    mGate.before();
                    progress(total);
                    mGate.after();
                },
                [&] {
                    mGate.before();
                    step();
                    mGate.after();
                });
        });
}

SceneTitle* TitleTest::runTitle() {
    mHarness->runScene(SceneTitle::createScene());
    std::vector<SceneTitle*> found = mHarness->findAllOfType<SceneTitle>();
    // Null when no title is running. A later call replaces the kept title, and the helpers below
    // then read the new one.
    mTitle = found.empty() ? nullptr : found.front();
    return mTitle.get();
}

std::string TitleTest::labelText(const char* name) const {
    return eng::Harness::textOf(mTitle->getChildByName(name));
}

// A missing child counts as not shown.
bool TitleTest::isShown(const char* name) const {
    eng::Node* node = mTitle->getChildByName(name);
    return node && node->isVisible();
}

bool TitleTest::isTouchLayerPresent() const {
    for (eng::Node* child : mTitle->getChildren())
        if (dynamic_cast<TouchLayer*>(child)) return true;
    return false;
}

void TitleTest::tapScreen() {
    mHarness->tap(eng::Vec2(375, 667));
}

}  // namespace titletest
