// AudioManager on the recording audio backend: preloading, the BGM state, and the two volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioManager.h"
#include "engine/base/Error.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// A package folder holding an (empty) file for every sound, searched first.
class AudioManagerTest : public ::testing::Test {
protected:
    // Writes a file for each type below FILE_COUNT at the path getFilePath gives, so the preload
    // test finds the whole set whether or not the build has its own sounds.
    void SetUp() override {
        // The running test's name is part of the folder name, so the tests of this fixture do not
        // share files.
        mRoot = fs::temp_directory_path() /
                ("qp_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        for (int type = 0; type < AudioManager::FILE_COUNT; ++type) {
            fs::path file = mRoot / AudioManager::getFilePath(AudioManager::eAUDIO_TYPE(type));
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "sound";
        }
        // Taken before the folder is added, so that TearDown can restore the exact earlier list in
        // the shared FileUtils.
        mSavedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->addSearchPath(mRoot.string() + "/", true);
        // The AudioManager is one instance for the whole process; a track or volume left by an
        // earlier test would otherwise carry over.
        audio()->stopAll();
        audio()->setBgmVolume(0.5f);
        audio()->setSeVolume(0.5f);
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths(mSavedPaths);
        fs::remove_all(mRoot);
    }
    static AudioManager* audio() { return AudioManager::getInstance(); }

    eng::Harness harness;
    fs::path mRoot;
    std::vector<std::string> mSavedPaths;
};

// Completion is counted and not just flagged, so a callback that ran once per file would show up
// as 13 instead of 1.
TEST_F(AudioManagerTest, PreloadsEveryFileInOrderAndCompletesOnceOnTheEngineThread) {
    int completed = 0;
    audio()->initialize([&] { ++completed; });
    // initialize() returns before the callback has run; the step below delivers the notices.
    EXPECT_EQ(completed, 0) << "the notices arrive on a later engine frame";

    harness.step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(audio()->getLoadedCount(), 13);
    std::vector<std::string> expected;
    for (int type = 0; type < 13; ++type)
        expected.push_back(AudioManager::getFilePath(AudioManager::eAUDIO_TYPE(type)));
    // Compares the order too: files are preloaded by ascending type number.
    EXPECT_EQ(harness.audio().preloaded(), expected);

    // A second start-up counts afresh and completes again.
    audio()->initialize([&] { completed += 10; });
    harness.step();
    // The second callback adds 10, which gives 1 + 10 = 11. If the first callback ran again as
    // well, the total would be 12.
    EXPECT_EQ(completed, 11);
}

// initialize() is called outside the try block, so the error must come from the engine step that
// follows it. The completion callback must then stay unused.
TEST_F(AudioManagerTest, MissingSoundFileStopsWithAnErrorNamingIt) {
    fs::remove(mRoot / "audio/se/jump.mp3");
    // The packaged folder of the build may hold the file too; search only ours.
    eng::FileUtils::getInstance()->setSearchPaths({mRoot.string() + "/"});
    bool completed = false;
    audio()->initialize([&] { completed = true; });
    try {
        harness.step();
        // Reached when the step throws nothing; without it a silent pass over the missing file
        // would go unnoticed.
        FAIL() << "expected a FileError";
    } catch (const eng::FileError& e) {
        // The error carries the path as the type table gives it, not the full path in the
        // temporary folder.
        EXPECT_EQ(e.path(), "audio/se/jump.mp3");
    }
    EXPECT_FALSE(completed);
}

// Samples the table and then its limits: NONE has no file, and a negative type is refused as well.
TEST_F(AudioManagerTest, FilePathsFollowTheTypeTable) {
    EXPECT_EQ(AudioManager::getFilePath(AudioManager::BGM_TITLE), "audio/bgm/bgm_title.mp3");
    EXPECT_EQ(AudioManager::getFilePath(AudioManager::BGM_AREA_3), "audio/bgm/bgm_area_3.mp3");
    EXPECT_EQ(AudioManager::getFilePath(AudioManager::BGM_PUZZLE), "audio/bgm/bgm_puzzle.mp3");
    EXPECT_EQ(AudioManager::getFilePath(AudioManager::SE_BUTTON), "audio/se/btn.mp3");
    EXPECT_EQ(AudioManager::getFilePath(AudioManager::SE_GAME_FAIL), "audio/se/game_fail.mp3");
    EXPECT_THROW(AudioManager::getFilePath(AudioManager::NONE), std::out_of_range);
    EXPECT_THROW(AudioManager::getFilePath(AudioManager::eAUDIO_TYPE(-1)), std::out_of_range);
    // playBgm must look up the path before it touches its state. SetUp ended with no track, so the
    // type still has to be NONE after the exception.
    EXPECT_THROW(audio()->playBgm(AudioManager::NONE), std::out_of_range);
    EXPECT_EQ(audio()->getCurrentBgmType(), AudioManager::NONE) << "a bad type changes nothing";
}

// Asking for the track that is already playing is not skipped. The old instance stops and a new
// one starts, which is why the ids differ while a single instance remains.
TEST_F(AudioManagerTest, PlayBgmLoopsAtTheBgmVolumeAndAlwaysRestarts) {
    audio()->setBgmVolume(0.3f);
    audio()->playBgm(AudioManager::BGM_PUZZLE);
    int first = audio()->getCurrentBgmId();
    audio()->playBgm(AudioManager::BGM_PUZZLE);
    int second = audio()->getCurrentBgmId();

    EXPECT_NE(first, second) << "the same type starts again from the beginning";
    auto playing = harness.audio().instances();
    ASSERT_EQ(playing.size(), 1u) << "the previous track stopped";
    EXPECT_EQ(playing[0].id, second);
    EXPECT_EQ(playing[0].path, "audio/bgm/bgm_puzzle.mp3");
    EXPECT_TRUE(playing[0].loop);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.3f);
    EXPECT_EQ(audio()->getCurrentBgmType(), AudioManager::BGM_PUZZLE);
}

// Covers both ways a BGM volume takes effect: 0.8 is stored while nothing plays and used by the
// next track, then 0.1 reaches the track that is already running.
TEST_F(AudioManagerTest, BgmVolumeAppliesAtOnceOrToTheNextTrack) {
    audio()->setBgmVolume(0.8f);  // nothing plays: only stored
    EXPECT_TRUE(harness.audio().instances().empty());
    audio()->playBgm(AudioManager::BGM_TITLE);
    EXPECT_FLOAT_EQ(eng::Audio::getVolume(audio()->getCurrentBgmId()), 0.8f);

    audio()->setBgmVolume(0.1f);
    EXPECT_FLOAT_EQ(eng::Audio::getVolume(audio()->getCurrentBgmId()), 0.1f);
    EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0.1f);
}

// The first effect keeps the 0.4 it was started with when the setting rises to 0.9. This differs
// from the BGM, whose running track follows the setting.
TEST_F(AudioManagerTest, SeVolumeAppliesOnlyToEffectsStartedAfterwards) {
    audio()->setSeVolume(0.4f);
    audio()->playSe(AudioManager::SE_JUMP);
    audio()->setSeVolume(0.9f);
    audio()->playSe(AudioManager::SE_BUTTON);

    auto playing = harness.audio().instances();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].path, "audio/se/jump.mp3");
    EXPECT_FALSE(playing[0].loop);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(playing[1].volume, 0.9f);
}

// stopBgm and stopAll both reset the type to NONE and the id to -1, but they differ in reach:
// after stopBgm the slip effect is still listed, after stopAll it is gone too.
TEST_F(AudioManagerTest, StoppingReturnsToNoBgm) {
    audio()->playBgm(AudioManager::BGM_AREA_1);
    audio()->playSe(AudioManager::SE_SLIP);
    audio()->stopBgm();
    EXPECT_EQ(audio()->getCurrentBgmType(), AudioManager::NONE);
    EXPECT_EQ(audio()->getCurrentBgmId(), -1);
    ASSERT_EQ(harness.audio().instances().size(), 1u) << "effects keep playing";

    audio()->playBgm(AudioManager::BGM_AREA_2);
    audio()->stopAll();
    EXPECT_TRUE(harness.audio().instances().empty());
    EXPECT_EQ(audio()->getCurrentBgmType(), AudioManager::NONE);
    EXPECT_EQ(audio()->getCurrentBgmId(), -1);
}

// Plays one track and one effect, so that both sorts of sound have to follow the pause and the
// resume.
TEST_F(AudioManagerTest, PauseAndResumeEverySound) {
    audio()->playBgm(AudioManager::BGM_AREA_1);
    audio()->playSe(AudioManager::SE_SLIP);
    audio()->pauseAll();
    for (const auto& i : harness.audio().instances()) EXPECT_TRUE(i.paused) << i.path;
    audio()->resumeAll();
    for (const auto& i : harness.audio().instances()) EXPECT_FALSE(i.paused) << i.path;
}

}  // namespace
