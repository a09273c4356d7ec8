// The puzzle tests' engine, stand-in sheet and board builder.
#include "PuzzleFixture.h"

#include <filesystem>

#include "audio/AudioManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"
#include "puzzle/Square.h"
#include "support/FixtureSheet.h"
#include "support/TempDataDir.h"

namespace puzzletest {

// Gives each test a fresh headless engine over one shared package folder, then turns parsed board
// pictures into Field objects. The frame names built here go into a sprite sheet, written when the
// first test sets up; each SetUp points the file search at that folder and reloads the frames.
// makeField depends on this setup and on two static values, the board size in
// GameCalculator::mData and the flag GameData::isSimulate. The size stays set after the call, so
// boards of different sizes cannot be used side by side.
std::vector<std::string> fieldObjectFrameNames() {
    std::vector<std::string> names = {
        "field_object_goal_01.png",           "field_object_nori_01.png",
        "field_object_wasabi_01.png",         "field_object_soysauce_small_01.png",
        "field_object_soysauce_large_01.png", "field_object_pudding_01.png",
        "field_object_chicken_01.png",        "field_object_chicken_02.png",
    };
    for (int i = 1; i <= 8; ++i) names.push_back("field_object_pudding_jump_0" + std::to_string(i) + ".png");
    for (int d = 0; d < 4; ++d) {
        for (int f = 1; f <= 2; ++f) {
            names.push_back("field_object_norimaki_" + std::to_string(d) + "_0" + std::to_string(f) + ".png");
        }
    }
    return names;
}

namespace {
// One package folder with the stand-in sheet for the whole run; each test loads it afresh.
qptest::TempDataDir& package() {
    // Built on the first call and never deleted, so the folder stays usable for every later test
    // in the process.
    static qptest::TempDataDir* dir = [] {
        auto* d = new qptest::TempDataDir();
        const std::string sheetDir = d->packagePath() + "image/game_main/field_object/";
        std::filesystem::create_directories(sheetDir);
        qptest::writeFixtureSheet(sheetDir, "field_object.plist", fieldObjectFrameNames(), 16, 16);
        // The board's sounds exist, so the recording audio backend plays them without complaint.
        for (auto type : {AudioManager::SE_JUMP, AudioManager::SE_ROCK_MOVE, AudioManager::SE_ICE_BREAK}) {
            d->writePackaged(AudioManager::getFilePath(type), "");
        }
        return d;
    }();
    return *dir;
}
}  // namespace

void PuzzleTest::SetUp() {
    mHarness = std::make_unique<eng::Harness>();
    auto* files = eng::FileUtils::getInstance();
    files->setSearchPaths({package().packagePath()});
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "image/game_main/field_object/field_object.plist");
    GameData::isSimulate = false;
    // Also gives an empty history to tests that never call makeField, such as those on single
    // squares.
    mHarness->audio().clear();
}

void PuzzleTest::TearDown() {
    // A fatal assertion can end a test while the flag is still true; this keeps it from leaking
    // into later tests.
    GameData::isSimulate = false;
    mHarness.reset();
}

std::unique_ptr<Field> PuzzleTest::makeField(const BoardText& text) {
    // Cell positions are computed from this static size, so it has to be set before the field is
    // built and used.
    GameCalculator::mData = {text.stage.width, text.stage.height};
    auto field = std::make_unique<Field>(text.stage, text.squares, text.barricades);
    // Cracks drawn broken (X) are parsed as whole cracks; break them without a sound.
    GameData::isSimulate = true;
    for (int cell : text.broken) field->moved(cell);
    // Left true, the flag would silence later moves and skip the jump pad's bounce.
    GameData::isSimulate = false;
    mHarness->audio().clear();
    return field;
}

const std::vector<std::string>& PuzzleTest::sounds() const {
    return mHarness->audio().history();
}

std::vector<std::string> PuzzleTest::visibleFrames(const eng::Node* node) {
    std::vector<std::string> out;
    for (const eng::Node* child : node->getChildren()) {
        // A hidden child drops out with everything below it. The node passed in is not tested
        // itself, and its own frame name is not listed.
        if (!child->isVisible()) continue;
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(child)) out.push_back(sprite->getFrameName());
        for (const std::string& name : visibleFrames(child)) out.push_back(name);
    }
    return out;
}

}  // namespace puzzletest
