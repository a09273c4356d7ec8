// The area map with residents (see the header).
#include "area/CharacterFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "area/AreaActionController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/CharacterCoordinator.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "random/RandomUtil.h"
#include "support/TestPaths.h"
#include "support/UiFixture.h"
#include "talk/TalkController.h"
#include "talk/TalkFrameNode.h"
#include "text/MsgManager.h"

namespace areatest {

namespace {

// Adds residents and their talks to the area world. Set-up runs the base one first, then writes
// character and talk pictures into the test's own package folder, runs a second script and loads
// the messages again. The accessors lead from the mediator to the character coordinator, its
// action controller and its map of residents, so the area must be open before they are used. Tests
// steer the choice of talk by seeding the random engine, then tap a resident and step until the
// talk is over.
std::string characterPicture(int charaId, const char* suffix) {
    char path[80];
    std::snprintf(path, sizeof path, "image/character/chara_%03d/chara_%03d_%s.png", charaId, charaId,
                  suffix);
    return path;
}

// The package folder comes first on the search path, so the "01" pictures written here stand ahead
// of the smaller ones that the base fixture made for characters 2 to 6.
void writePictures(const std::string& root) {
    for (int id = 1; id <= 6; ++id)
        for (const char* suffix : {"01", "02", "anime_01", "anime_02"})
            qptest::writePicture(root, characterPicture(id, suffix), kCharaPictureWidth, kCharaPictureHeight);
    qptest::writePicture(root, TalkFrameNode::picturePath(1, 0), 500, 120);
    qptest::writePicture(root, TalkFrameNode::picturePath(1, 1), 500, 120);
    qptest::writePicture(root, "image/common/talk/button_skip.png", 120, 60);
    qptest::writePicture(root, "image/common/dialog/btn_dialog_no_2.png", 180, 90);
}

void runFixtureScript(const std::string& name) {
    const std::string path = qptest::fixture(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a string.
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* db = SqliteManager::getInstance();
    db->startTransactionWithOpen();
    SqliteManager::ScriptResult result = db->execute(sql);
    if (result.failed) {
        // Rolls back and closes before throwing, so a failed script leaves neither half its rows
        // nor an open transaction behind.
        db->rollbackTransactionWithClose();
        throw std::runtime_error(path + ": " + result.message + ": " + result.statement);
    }
    db->commitTransactionWithClose();
}

}  // namespace

void CharacterTest::SetUp() {
    AreaTest::SetUp();
    writePictures(mData->packagePath());
    runFixtureScript("area/characters.sql");
    // The base set-up loaded the messages before this script had added its rows, so they are
    // loaded once more.
    MsgManager::getInstance()->initialize();
    auto* settings = UserDefaultManager::getInstance();
    settings->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
    settings->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    // The mask manager is one shared object that outlives a test, so masks are cleared at both
    // ends.
    MaskManager::getInstance()->clearAllMask();
    RandomUtil::seed(1);
}

void CharacterTest::TearDown() {
    MaskManager::getInstance()->clearAllMask();
    AreaTest::TearDown();
}

area::CharacterCoordinator* CharacterTest::characters() const {
    return mediator()->getCharacter();
}

area::AreaActionController* CharacterTest::actions() const {
    return characters()->getActionController();
}

// A character who is not on the shown map makes at() throw std::out_of_range.
area::AreaCharacterNode* CharacterTest::resident(int charaId) const {
    return characters()->getCharacterMap().at(charaId);
}

// Tries seeds from 1 upwards on a separate engine until the first draw fits, then gives that seed
// to RandomUtil. This holds only while RandomUtil draws from a std::mt19937 seeded the same way.
// With divisor 20 about one seed in twenty divides evenly. Divisor 1 with divisible false has no
// answer and must not be asked for.
void CharacterTest::seedFirstDraw(uint32_t divisor, bool divisible) {
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 probe(seed);
        if ((probe() % divisor == 0) == divisible) {
            RandomUtil::seed(seed);
            return;
        }
    }
}

void CharacterTest::tapCharacter(int charaId, eng::Vec2 move) {
    area::AreaCharacterNode* node = resident(charaId);
    mediator()->scrollToCenter(node->getPosition());
    mHarness->step();
    const eng::Vec2 at = screenOf(node);
    mHarness->touchBegan(1, at);
    // With a zero move no move event is sent at all, so the touch is a plain press and lift at one
    // point.
    if (move != eng::Vec2(0, 0)) mHarness->touchMoved(1, at + move);
    mHarness->touchEnded(1, at + move);
    mHarness->step();
}

void CharacterTest::stepUntilTalkEnds() {
    // A failed assertion returns from this helper only, not from the calling test. The limit of
    // 3000 steps keeps a stuck talk from running forever.
    ASSERT_TRUE(mHarness->stepUntil(
        [this] { return actions()->getState() == area::AreaActionController::AREA_ACTION; }, 3000))
        << "the talk did not end; the talk controller is in state "
        << actions()->getTalkController()->getState();
}

bool CharacterTest::isShownInDatabase(int charaId, int talkId) {
    // A missing row makes queryInt return -1, which counts as not shown.
    return queryInt("select is_shown from chara_talk_user where chara_id = " + std::to_string(charaId) +
                    " and talk_id = " + std::to_string(talkId)) == 1;
}

}  // namespace areatest
