// The talk tests' scene, pictures, particle files and database.
#include "TalkFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioManager.h"
#include "data/SqliteManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDir.h"
#include "support/TestPaths.h"
#include "talk/TalkFrameNode.h"
#include "talk/TalkScrollViewNode.h"
#include "text/MsgManager.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace talktest {

namespace fs = std::filesystem;

// The row's frame isn't given here and keeps its default of 1. Note the order: Row holds the bits
// before the text, while these helpers take the text first.
Row say(int target, const std::string& text, const std::string& bits) {
    return Row{target, CharaActionTalk::ACT_NONE, bits, text};
}

Row act(int target, CharaActionTalk::eTALK_ACTION_TYPE action, const std::string& text,
        const std::string& bits) {
    return Row{target, action, bits, text};
}

// The parameters travel in the text column; the target is what marks the row as an effect instead
// of speech.
Row effect(const std::string& params, const std::string& bits) {
    return Row{CharaActionTalk::TARGET_EFFECT, CharaActionTalk::ACT_NONE, bits, params};
}

namespace {

// Every byte is 200, alpha included, so the picture is a slightly translucent grey. Fractions in
// the size are cut off.
void writePicture(const std::string& path, eng::Size size) {
    fs::create_directories(fs::path(path).parent_path());
    const int w = int(size.width), h = int(size.height);
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    eng::savePng(path, w, h, rgba);
}

// A small gravity emitter in the plist format the engine reads.
std::string particlePlist(const std::string& texture) {
    // The values carry no variance, so particles differ as little as possible. Twenty particles a
    // second, each living one second, just fill the limit of 20.
    const std::pair<const char*, std::string> entries[] = {
        {"maxParticles", "<integer>20</integer>"},
        {"duration", "<real>-1</real>"},
        {"emitterType", "<integer>0</integer>"},
        {"emissionRate", "<real>20</real>"},
        {"particleLifespan", "<real>1</real>"},
        {"particleLifespanVariance", "<real>0</real>"},
        {"angle", "<real>90</real>"},
        {"angleVariance", "<real>0</real>"},
        {"speed", "<real>10</real>"},
        {"speedVariance", "<real>0</real>"},
        {"gravityx", "<real>0</real>"},
        {"gravityy", "<real>0</real>"},
        {"startParticleSize", "<real>8</real>"},
        {"finishParticleSize", "<real>8</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>1</real>"},
        {"startColorBlue", "<real>1</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorRed", "<real>1</real>"},
        {"finishColorGreen", "<real>1</real>"},
        {"finishColorBlue", "<real>1</real>"},
        {"finishColorAlpha", "<real>0</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", "<string>" + texture + "</string>"},
    };
    std::string body;
    // Values are inserted as they are, without XML escaping, so a texture name must not contain
    // characters such as & or <.
    for (const auto& [key, value] : entries) body += std::string("<key>") + key + "</key>" + value + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

// Runs a script in one transaction (one write to disk, not one per row).
void runChecked(const std::string& sql) {
    // A failed script is rolled back and closed before the throw, so no half-inserted talk or open
    // transaction is left behind. The exception carries the failing statement and fails the test
    // here, not later as a talk that lacks its rows.
    auto* db = SqliteManager::getInstance();
    db->startTransactionWithOpen();
    SqliteManager::ScriptResult result = db->execute(sql);
    if (result.failed) {
        db->rollbackTransactionWithClose();
        throw std::runtime_error("talk fixture SQL failed: " + result.message + ": " + result.statement);
    }
    db->commitTransactionWithClose();
}

// The version file's text up to the first semicolon names the folder: "1.0.1;" followed by
// anything leads to init/1.0.1/ddl_0.sql. A file that can't be opened gives empty text without an
// error, which would only show up later when a test inserts into a table that doesn't exist.
std::string packagedSchema() {
    std::ifstream version(std::string(QP_SOURCE_ASSETS) + "init/version.txt");
    std::string name;
    std::getline(version, name, ';');
    std::ifstream in(std::string(QP_SOURCE_ASSETS) + "init/" + name + "/ddl_0.sql", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pictures, font, sound and particle files, written once per run: the engine keeps fonts by path, so
// one folder for all tests loads the font once.
const qptest::ScratchDir& sharedAssets() {
    static const qptest::ScratchDir dir("talk_assets");
    // A local static runs its initializer once, on the first call, and `dir` above is ready by
    // then. If the writing throws, the static stays uninitialized and the next call tries again,
    // which is why the font copy allows overwriting.
    static const bool written = [] {
        const std::string root = dir.path();
        for (int chara : {kMe, kOther}) {
            char name[64];
            // The number is padded to three digits: character 1 gives
            // "image/character/chara_001/chara_001", to which the picture suffixes are added.
            std::snprintf(name, sizeof name, "image/character/chara_%03d/chara_%03d", chara, chara);
            writePicture(root + name + "_01.png", kCharaSize);
            writePicture(root + name + "_02.png", eng::Size(90, 90));
        }
        writePicture(root + TalkFrameNode::picturePath(1, 0), kFrameSize);
        writePicture(root + TalkFrameNode::picturePath(4, 0), kFrameSize);
        writePicture(root + TalkFrameNode::picturePath(1, 1), kOtherFrameSize);
        writePicture(root + "image/common/talk/button_skip.png", eng::Size(120, 60));
        writePicture(root + "image/common/dialog/btn_dialog_yes.png", eng::Size(180, 90));
        writePicture(root + "image/common/dialog/btn_dialog_no_2.png", eng::Size(180, 90));
        writePicture(root + kEffectPicture, eng::Size(100, 100));
        // The plist names its picture without a folder, so both files are written side by side.
        for (const std::string name : {"talk_light", "talk_salt"}) {
            writePicture(root + "particle/talk/" + name + ".png", eng::Size(8, 8));
            dir.writeText("particle/talk/" + name + ".plist", particlePlist(name + ".png"));
        }
        fs::create_directories(root + "fonts");
        fs::copy_file(qptest::kTestFontPath, root + "fonts/uzura.ttf", fs::copy_options::overwrite_existing);
        dir.writeText(AudioManager::getFilePath(AudioManager::SE_BUTTON), "sound");
        return true;
    }();
    (void)written;
    return dir;
}

}  // namespace

// By now the member mDir has made this test's data folder and pointed the search path at its empty
// package folder; the first line replaces that path with the shared assets. The schema comes next,
// so the tables exist before the controller is made or a test adds rows. mDir saved the earlier
// search paths before this change and puts those back when it is destroyed.
TalkTest::TalkTest() {
    eng::FileUtils::getInstance()->setSearchPaths({sharedAssets().path()});
    runChecked(packagedSchema());
    MsgManager::getInstance()->setMessages({{"talk_tap", "Tap to go on"}});

    mHarness = std::make_unique<eng::Harness>();
    TouchDataManager::getInstance()->setTouching(false);
    mScene = eng::Scene::create();
    mHarness->runScene(mScene);
    mTalk = std::make_unique<TalkController>();
    // The callback uses mTalk without a check, so frames may be stepped only while the controller
    // exists.
    mScene->addChild(mTalk->getRootNode());
    // The owner's fixed step: one controller step per frame.
    mScene->schedule([this](float) { mTalk->update(); }, 0, "talk");
}

// The controller goes while its scene is still there, and no frame is stepped between the two
// resets, so the scheduled callback can't run without it. The members mHost and mDir are destroyed
// after this body, so the data folder outlasts both the controller and the harness.
TalkTest::~TalkTest() {
    mTalk.reset();
    mHarness.reset();
    TouchDataManager::getInstance()->setTouching(false);
    eng::TextureCache::getInstance()->removeAllTextures();
}

// All rows are joined into one script and so into one transaction: if one insert fails, none of
// the talk is stored.
void TalkTest::addTalk(int talkId, const std::vector<Row>& rows) {
    std::string sql;
    for (const Row& row : rows) {
        // The columns take frame, bits and text in that order, unlike the fields of Row. %Q adds
        // the quotes and doubles any inside, so "it's" is stored intact, and an empty string
        // becomes '' and not NULL. The returned text belongs to the caller, hence the
        // sqlite3_free.
        char* statement =
            sqlite3_mprintf("insert into chara_action_talk values (%d, 0, %d, %d, %d, %Q, %Q);\n", talkId,
                            row.target, row.action, row.frame, row.bits.c_str(), row.text.c_str());
        sql += statement;
        sqlite3_free(statement);
    }
    runChecked(sql);
}

void TalkTest::addEntrance(int talkId, int side, int entryType) {
    runChecked("insert into chara_action_talk_first values (" + std::to_string(talkId) + ", " +
               std::to_string(side) + ", " + std::to_string(entryType) + ");");
}

// The end callback only counts, so a test can tell a talk that ended once from one that ended
// twice or not at all. The count isn't reset when another talk starts.
void TalkTest::startNormal(int talkId, bool canSkip) {
    mTalk->startNormal(talkId, kOther, kMe, canSkip, [this] { ++mNormalEnds; });
}

// Answers are appended, so a test can check both the choice made and that it was reported just
// once.
void TalkTest::startConfirm(int talkId) {
    mTalk->startConfirm(talkId, kOther, kMe, [this](bool yes) { mAnswers.push_back(yes); });
}

// A failed ASSERT leaves only this helper; the test body carries on after the call. A test that
// can't continue without the state has to check for the fatal failure itself.
void TalkTest::stepUntilState(TalkController::eSTATE state, int maxFrames) {
    ASSERT_TRUE(mHarness->stepUntil([&] { return mTalk->getState() == state; }, maxFrames))
        << "the talk did not reach state " << state << "; it is in " << mTalk->getState();
}

void TalkTest::stepUntilPrompt(int maxFrames) {
    ASSERT_TRUE(mHarness->stepUntil([&] { return promptShown(); }, maxFrames)) << "no tap prompt";
}

// The on-screen check comes first because a tap at a hidden button's position would do nothing and
// show up only as a missing result. The tap lands on the button's anchor point.
void TalkTest::tapButton(TouchSprite* button) {
    ASSERT_TRUE(mHarness->isOnScreen(button)) << "the button is not shown";
    mHarness->tap(button->convertToWorldSpaceAR(eng::Vec2(0, 0)));
    // The click fires when the press bounce has settled, 0.25 s after the release.
    mHarness->step(16);
}

// The label can keep its own visible flag while the talk's root is hidden, so both have to be set.
bool TalkTest::promptShown() const {
    return mTalk->getTapLabel()->isVisible() && mTalk->getRootNode()->isVisible();
}

// The cast is unchecked: it relies on the scroll container holding nothing but speech frames. A
// child of another type added there would make this undefined behaviour, so this has to change
// with it.
std::vector<std::string> TalkTest::frameTexts() const {
    std::vector<std::string> texts;
    for (eng::Node* child : mTalk->getScrollView()->getContainer()->getChildren())
        texts.push_back(static_cast<TalkFrameNode*>(child)->getString());
    return texts;
}

// Each test has its own harness, so the count starts from zero and covers the test so far. Sounds
// are matched by their full path.
int TalkTest::buttonSounds() const {
    const auto& history = mHarness->audio().history();
    return int(
        std::count(history.begin(), history.end(), AudioManager::getFilePath(AudioManager::SE_BUTTON)));
}

}  // namespace talktest
