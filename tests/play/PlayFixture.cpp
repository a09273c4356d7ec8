// The puzzle play tests' stand-in package, data and play helpers.
#include "PlayFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio/AudioManager.h"
#include "data/AppDataMaker.h"
#include "data/AreaData.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "puzzle/Background.h"
#include "puzzle/Character.h"
#include "puzzle/EffectClear.h"
#include "puzzle/EffectFail.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/GameData.h"
#include "puzzle/HintDialog.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/StageData.h"
#include "puzzle/TutorialPuzzle.h"
#include "puzzle/TutorialSquare.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiPuzzle.h"
#include "support/FixtureSheet.h"
#include "support/TestPaths.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/KeyTouch.h"
#include "ui/Stamina.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace playtest {

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes that run side by side out of one another's
// directories, and the removal first clears what an earlier process with the same id left behind.
// The trailing slash is part of the result, because callers append relative paths to it directly.
std::string freshDir(const std::string& name) {
    std::string dir = (fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string() + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The packages live for the whole run and are removed when it ends.
struct RemovedAtExit {
    std::string dir;
    ~RemovedAtExit() {
        // The overload with an error code reports failure without throwing. This runs in a
        // destructor at program exit, where an exception would end the process.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Parent folders are created as needed, so callers can name nested paths at once. Binary mode
// keeps the line ends as given.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the bytes unchanged up to the end. A file that cannot be opened gives an empty string, not
// an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds 24 frame names: the 8 listed, 8 pudding jump frames, and two norimaki frames for each of
// four numbers, from field_object_norimaki_0_01.png to field_object_norimaki_3_02.png.
std::vector<std::string> fieldObjectFrames() {
    std::vector<std::string> names = {
        "field_object_goal_01.png",           "field_object_nori_01.png",
        "field_object_wasabi_01.png",         "field_object_soysauce_small_01.png",
        "field_object_soysauce_large_01.png", "field_object_pudding_01.png",
        "field_object_chicken_01.png",        "field_object_chicken_02.png",
    };
    for (int i = 1; i <= 8; ++i) names.push_back("field_object_pudding_jump_0" + std::to_string(i) + ".png");
    for (int d = 0; d < 4; ++d)
        for (int f = 1; f <= 2; ++f)
            names.push_back("field_object_norimaki_" + std::to_string(d) + "_0" + std::to_string(f) + ".png");
    return names;
}

// A short timeline that raises "advertise" and then "finish", with its one picture beside it.
void writeFlash(const std::string& root, const std::string& path) {
    // The timeline names its picture without a folder, so the picture has to land in the
    // timeline's own folder. This folder stays relative because writePicture takes the root
    // separately.
    const std::string folder = fs::path(path).parent_path().string() + "/";
    qptest::writePicture(root, folder + "banner.png", 300, 120);
    // At 60 frames a second the finish event at 39 comes after about 0.65 seconds, well within the
    // 120 or 200 frames that tests wait for the result buttons.
    writeText(root + path,
              "timeline 1\nstage 750 1334\nfps 60\nmovie _root 40 stop\nsprite banner banner.png\n"
              "key banner 0 x=375 y=800\nevent 10 advertise\nevent 39 finish\n");
}

void writePictures(const std::string& root) {
    qptest::writeToolkitAssets(root);
    const std::string sheets[] = {"image/game_main/field_object/", "image/game_main/character/"};
    fs::create_directories(root + sheets[0]);
    qptest::writeFixtureSheet(root + sheets[0], "field_object.plist", fieldObjectFrames(), 32, 32);
    fs::create_directories(root + sheets[1]);
    qptest::writeFixtureSheet(root + sheets[1], "chara_game_front.plist",
                              {Character::kFrontFrame1, Character::kFrontFrame2}, 40, 40);
    for (int d = 0; d < 4; ++d)
        qptest::writePicture(root, "image/game_main/character/chara_001_game_" + std::to_string(d) + ".png",
                             40, 40);
    // One background for each board size, 5 widths by 14 heights, 70 in all. Width 9 needs none,
    // since building such a stage is refused with an error.
    for (int w = 4; w <= 8; ++w)
        for (int h = 1; h <= 14; ++h) qptest::writePicture(root, Background::picturePath(w, h), 8, 8);
    for (const char* path : {UiPuzzle::kStepBase, UiPuzzle::kStepBadge, UiPuzzle::kPerfectBase,
                             UiPuzzle::kPerfectLostBase, TutorialPuzzle::kStepCounterPicture})
        qptest::writePicture(root, path, 120, 60);
    // The digit constants are path prefixes: the digit and ".png" are appended, which gives ten
    // pictures for the step counter and ten for the perfect counter.
    for (int d = 0; d <= 9; ++d) {
        qptest::writePicture(root, std::string(UiPuzzle::kStepDigits) + std::to_string(d) + ".png", 20, 30);
        qptest::writePicture(root, std::string(UiPuzzle::kPerfectDigits) + std::to_string(d) + ".png", 20,
                             30);
    }
    for (const char* path : {UiButtons::kMenuButton, UiButtons::kHintButton, MenuDialog::kBackButton,
                             MenuDialog::kTryAgainButton, MenuDialog::kCommentaryButton,
                             HintDialog::kCloseButton, TutorialSquare::kDetailButton})
        qptest::writePicture(root, path, 100, 80);
    qptest::writePicture(root, UiButtons::kHintMark, 30, 30);
    qptest::writePicture(root, TutorialPuzzle::kHandPicture, 40, 40);
    qptest::writePicture(root, TutorialSquare::kDottedLine, 200, 4);
    qptest::writePicture(root, HintDialog::kFrame, 620, 200);
    qptest::writePicture(root, Stamina::kBaseFile, 350, 60);
    qptest::writePicture(root, Stamina::kHeartFile, 40, 40);
    qptest::writePicture(root, Stamina::kButtonFile, 60, 60);
    writeFlash(root, EffectClear::kSuccessFlash);
    writeFlash(root, EffectClear::kPerfectFlash);
    writeFlash(root, EffectFail::kFailFlash);
    // The content is a plain word and not audio data. That is enough here because the tests
    // compare the paths in the audio history.
    for (int type = 0; type < AudioManager::FILE_COUNT; ++type)
        writeText(root + AudioManager::getFilePath(AudioManager::eAUDIO_TYPE(type)), "sound");
}

}  // namespace

// The lambda runs once, on the first call, and later calls return the same string. The static
// object owns the directory, so the reference and the files stay valid until the program ends.
const std::string& picturePackage() {
    static const RemovedAtExit package{[] {
        std::string d = freshDir("qp_play_pictures");
        writePictures(d);
        return d;
    }()};
    return package.dir;
}

const std::string& worldPackage() {
    static const RemovedAtExit package{[] {
        std::string d = freshDir("qp_play_world");
        // Version and table definitions are copied from the source assets, while the rows come
        // from the fixture. A change to the shipped tables therefore reaches these tests by
        // itself, and world.sql must be adapted to it.
        const std::string source = std::string(QP_SOURCE_ASSETS) + "init/";
        writeText(d + "init/version.txt", readText(source + "version.txt"));
        writeText(d + "init/1.0.1/ddl_0.sql", readText(source + "1.0.1/ddl_0.sql"));
        writeText(d + "init/1.0.1/dml_0.sql", readText(qptest::fixture("play/world.sql")));
        return d;
    }()};
    return package.dir;
}

// Calling this builds both packages on first use, so the first test of a run bears that cost. A
// subclass that returns other paths does not trigger the build.
std::vector<std::string> PlayTest::searchPaths() const {
    return {worldPackage(), picturePackage()};
}

// The order matters: search paths, writable path, settings file and clock are in place before
// prepareData creates the test's data, so nothing is read from or written to another test's
// directory.
void PlayTest::SetUp() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterised tests contain a slash, which would otherwise turn the name into a
    // nested path.
    std::replace(name.begin(), name.end(), '/', '_');
    mDataDir = freshDir("qp_play_data_" + name);
    auto* files = eng::FileUtils::getInstance();
    // FileUtils is shared by the whole process and outlives the test, so its paths are kept here
    // for TearDown to put back.
    mSavedSearchPaths = files->getSearchPaths();
    files->setSearchPaths(searchPaths());
    files->setWritablePath(mDataDir);
    eng::UserDefault::getInstance()->setFilePath(mDataDir + "UserDefault.txt");
    // The lambda reads mNow at each call, so a test moves time by assigning mNow. It also holds
    // the fixture's address, which is why TearDown must take the source away before the fixture is
    // destroyed.
    WallClock::setSource([this] { return mNow; });
    // The host is created before the harness and released after it, so scene code that runs while
    // the harness is torn down still finds a host.
    mHost = std::make_unique<qptest::ScopedRecordingHost>();
    mHarness = std::make_unique<eng::Harness>();
    // Touch flag, sprite frames, masks and the simulate flag live outside the fixture and would
    // carry over from the previous test.
    TouchDataManager::getInstance()->setTouching(false);
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    MaskManager::getInstance()->initialize();
    GameData::isSimulate = false;
    prepareData();
    markKindsIntroduced();
    // Comes last so that sounds raised during the preparation do not enter the counts of
    // countSound.
    mHarness->audio().clear();
}

void PlayTest::prepareData() {
    AppDataMaker::Result made = AppDataMaker::make([](int) {}, [] {});
    // A failed assertion leaves this method but not SetUp, which runs on to its end. GoogleTest
    // then skips the test body because a fatal failure was recorded.
    ASSERT_TRUE(made.ok) << made.failure;
    MsgManager::getInstance()->initialize();
    StaminaManager::getInstance()->initialize();
}

// The upper bounds 5 and 2 must grow when a square or obstacle kind is added. An unmarked kind
// would open its guide, and settle() would then wait until its frames run out, since it does not
// close dialogs.
void PlayTest::markKindsIntroduced() {
    auto* settings = UserDefaultManager::getInstance();
    for (int type = 0; type <= 5; ++type)
        settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), true);
    for (int type = 0; type <= 2; ++type)
        settings->setBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(type), true);
}

void PlayTest::TearDown() {
    // The harness goes first, so the scene and its nodes are gone before the masks, textures and
    // frames they may use are cleared.
    mHarness.reset();
    MaskManager::getInstance()->clearAllMask();
    TouchDataManager::getInstance()->setTouching(false);
    AudioManager::getInstance()->stopAll();
    GameData::isSimulate = false;
    mHost.reset();
    WallClock::setSource(nullptr);
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::FileUtils::getInstance()->setSearchPaths(mSavedSearchPaths);
    std::error_code ignored;
    fs::remove_all(mDataDir, ignored);
}

// Reads the records at the time of the call, so it needs the database from prepareData. Parameters
// built before a clear still hold the old star count; build them again to see the new one.
SceneGameMain::Param PlayTest::areaParam(int area, int stageNo) {
    SceneGameMain::Param param;
    const Area record = AreaData::selectArea(area);
    // The area and stage number lead to a stage id here, and the board itself is then selected by
    // that id.
    const AreaStage place = AreaData::selectAreaStage(area, stageNo);
    param.playType = 0;
    param.area_id = area;
    param.stage_no = stageNo;
    param.areaNameKey = record.area_text;
    param.stage = StageData::selectStage(place.stage_id);
    param.areaUser = AreaUserData::selectAreaUser(area);
    param.areaStageUser = AreaUserData::selectAreaStageUser(area, stageNo);
    param.isTutorial = area == AreaData::kTutorialAreaId;
    return param;
}

// Leaves area_id and stage_no at their defaults, and the stage user record gets area_id -1 in
// place of a stored record. Just the board is read from the database.
SceneGameMain::Param PlayTest::stageParam(int stageId) {
    SceneGameMain::Param param;
    param.areaNameKey = "area_text_1";
    param.stage = StageData::selectStage(stageId);
    param.areaStageUser.area_id = -1;
    return param;
}

// A stage that cannot be built throws StageError from createScene, before a scene runs. The wait
// ends after 300 frames at the latest, and the running game layer is returned whichever way it
// ended.
SceneGameMain* PlayTest::open(const SceneGameMain::Param& param) {
    mHarness->runScene(SceneGameMain::createScene(param));
    mHarness->stepUntil([this] { return !controller()->isState(GameController::START); }, 300);
    return game();
}

// Looked up afresh on each call because playing again replaces the scene. Pointers kept from an
// earlier call are good for comparing, as waitForNextPlay does.
SceneGameMain* PlayTest::game() const {
    return SceneGameMain::find(mHarness->runningScene());
}

GameController* PlayTest::controller() const {
    SceneGameMain* layer = game();
    return layer ? layer->getController() : nullptr;
}

void PlayTest::drag(int direction, float distance) {
    const eng::Vec2 from = SceneGameMain::flickStartPoint();
    // Indexed by direction in the order up, down, right, left, with y growing upwards, so the
    // direction must be 0 to 3. The default distance of 60 lies above the 50 units that make a
    // flick; 49 makes none.
    const eng::Vec2 offsets[] = {{0, distance}, {0, -distance}, {distance, 0}, {-distance, 0}};
    mHarness->drag(from, from + offsets[direction], 3);
}

bool PlayTest::settle(int maxFrames) {
    return mHarness->stepUntil(
        [this] {
            GameController* c = controller();
            if (!c) return false;
            // Tested before the NORMAL state, because a decided play is in another state and would
            // otherwise use up all the frames. A true result therefore does not promise that a
            // flick is possible, and play() asks for the result separately.
            if (c->isResultDecided()) return true;
            return c->isState(GameController::NORMAL) && c->canFlick() && !c->getField()->isEffect() &&
                   !KeyTouch::findTopDialog(mHarness->runningScene());
        },
        maxFrames);
}

// A result on the last flick still returns true, while one with flicks left over returns false. On
// stage 402, which fails after two steps, {2, 3} gives true and {2, 3, 0} would give false.
bool PlayTest::play(const std::vector<int>& directions) {
    for (int direction : directions) {
        if (!settle() || controller()->isResultDecided()) return false;
        drag(direction);
    }
    return settle();
}

bool PlayTest::restAsPerson(int maxFrames) {
    return mHarness->stepUntil(
        [this] {
            GameController* c = controller();
            if (!c) return false;
            if (c->isResultDecided()) return true;
            if (!c->isState(GameController::NORMAL)) return false;
            // At most one dismissal is made per frame, and the condition stays false afterwards,
            // so the next frame looks again for a further page or dialog. The play counts as
            // resting once no dialog was found.
            if (KeyTouch::dismissTopDialog(mHarness->runningScene()) != KeyTouch::NO_DIALOG) return false;
            return c->canFlick() && !c->getField()->isEffect();
        },
        maxFrames);
}

bool PlayTest::playAsPerson(const std::vector<int>& directions) {
    for (int direction : directions) {
        if (!restAsPerson() || controller()->isResultDecided()) return false;
        drag(direction);
    }
    return restAsPerson();
}

void PlayTest::tap(const eng::Node* button, int frames) {
    KeyTouch::tap(button);
    mHarness->step(frames);
}

// Searches depth first and returns the first match in child order. An invisible node ends the
// search below it, so a button inside a hidden dialog is not found even if its own flag says
// visible.
TouchSprite* PlayTest::findButton(const eng::Node* root, const std::string& file) {
    if (!root || !root->isVisible()) return nullptr;
    if (auto* button = dynamic_cast<const TouchSprite*>(root)) {
        if (button->getSprite() && button->getSprite()->getFrameName() == file)
            return const_cast<TouchSprite*>(button);
    }
    for (const eng::Node* child : root->getChildren())
        if (TouchSprite* found = findButton(child, file)) return found;
    return nullptr;
}

int PlayTest::hearts() {
    return StaminaManager::getInstance()->getInfo().heartCount;
}

// Hearts are stored as the time when recovery is complete, not as a number. With a maximum of 5,
// setHearts(3) sets that time two recovery periods ahead. The clock stands still, so the count
// does not creep up unless a test changes mNow.
void PlayTest::setHearts(int count) {
    UserDefaultManager::getInstance()->setString(
        UserDefaultManager::STAMINA_RECOVERY_TIME,
        std::to_string(WallClock::now() +
                       int64_t(StaminaManager::kMaxHeart - count) * StaminaManager::kRecoverySeconds));
    // Makes the manager take up the time just written.
    StaminaManager::getInstance()->initialize();
}

std::vector<std::string> PlayTest::sounds() const {
    return mHarness->audio().history();
}

// Compares whole paths, so callers pass the result of AudioManager::getFilePath.
int PlayTest::countSound(const std::string& path) const {
    const auto& history = mHarness->audio().history();
    return int(std::count(history.begin(), history.end(), path));
}

// Keeps the order in which the hints are selected, so the list can be handed to play() directly. A
// stage without hints gives an empty list.
std::vector<int> storedSolution(int stageId) {
    std::vector<int> out;
    for (const StageHint& hint : StageData::selectStageHintList(stageId)) out.push_back(hint.direction);
    return out;
}

}  // namespace playtest
