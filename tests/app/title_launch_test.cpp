// The start-up: the services in order, the title only once the last sound is preloaded, and the stored
// volumes applied before it plays its music.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "audio/AudioManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "display/ShaderManager.h"
#include "engine/base/Scheduler.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Director.h"
#include "title_fixture.h"

namespace titletest {
namespace {

// Preloads that finish only when the test says so, one file at a time.
class HeldAudio : public eng::HeadlessAudio {
public:
    // Keeps the callback instead of calling it, so loading stands still until finishOne().
    void preload(const std::string& path, std::function<void(bool)> done) override {
        mHeld.emplace_back(path, std::move(done));
    }
    // Finishes the oldest preload still held; returns its path.
    std::string finishOne() {
        // Needs at least one held preload. The callback is moved out before its entry is erased,
        // then queued for the engine thread, so it runs in a later frame and the caller has to
        // step. Each load is reported as a success.
        auto [path, done] = std::move(mHeld.front());
        mHeld.erase(mHeld.begin());
        eng::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
            [done = std::move(done)] { done(true); });
        return path;
    }
    size_t heldCount() const { return mHeld.size(); }

private:
    // In the order the preloads were asked for, which lets the test tell which sound comes last.
    std::vector<std::pair<std::string, std::function<void(bool)>>> mHeld;
};

// The stored pair is written before the launch; bgm and se are the volumes expected after it.
struct VolumeCase {
    const char* name;
    float storedBgm;  // < 0: nothing stored
    float storedSe;
    float bgm;
    float se;
};

// The base fixture supplies the package and the harness, and the parameter supplies the volumes.
class TitleLaunchTest : public TitleTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(TitleLaunchTest, TheTitleRunsAfterTheLastSoundWithTheStoredVolumes) {
    const VolumeCase& c = GetParam();
    auto* settings = UserDefaultManager::getInstance();
    // Zero is a real stored value: "Silenced" writes 0, while the -1 of "NothingStored" writes
    // nothing and leaves the key unset.
    if (c.storedBgm >= 0) settings->setFloat(UserDefaultManager::BGM_VOLUME, c.storedBgm);
    if (c.storedSe >= 0) settings->setFloat(UserDefaultManager::SE_VOLUME, c.storedSe);
    // eng::Audio takes ownership, so a plain pointer is kept for the test's own calls. The backend
    // must be in place before the launch, or the preloads would go elsewhere.
    auto held = std::make_unique<HeldAudio>();
    HeldAudio* audio = held.get();
    eng::Audio::setBackend(std::move(held));
    auto* director = eng::Director::getInstance();

    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_NE(MaskManager::getInstance()->getMask(), nullptr);
    EXPECT_NO_THROW(ShaderManager::getInstance()->getProgramState(ShaderManager::GRAYSCALE));
    // All preloads are asked for during the launch and none has finished yet.
    ASSERT_EQ(audio->heldCount(), size_t(AudioManager::FILE_COUNT));

    std::string last;
    while (audio->heldCount() > 0) {
        // Checked before each load is finished, so even with one sound left no scene may run. The
        // step then delivers the callback.
        EXPECT_EQ(director->getRunningScene(), nullptr) << "before " << last << " was loaded";
        last = audio->finishOne();
        mHarness->step();
    }
    // Proves that the loop ended with the sound expected last, not just with an empty list.
    EXPECT_EQ(last, AudioManager::getFilePath(AudioManager::SE_GAME_FAIL));
    EXPECT_EQ(mHarness->findAllOfType<SceneTitle>().size(), 1u)
        << "the title runs once every sound is loaded";

    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getBgmVolume(), c.bgm);
    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getSeVolume(), c.se);
    std::vector<eng::AudioInstance> playing = audio->instances();
    // Exactly one instance: preloading starts no sound, and the title music is not started twice.
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].path, AudioManager::getFilePath(AudioManager::BGM_TITLE));
    EXPECT_TRUE(playing[0].loop);
    // The instance's own volume is checked besides the manager's, since music started before the
    // settings were applied could differ from it.
    EXPECT_FLOAT_EQ(playing[0].volume, c.bgm) << "the title music starts at the stored volume";
}

// Without stored values both volumes are expected to be 0.5. The name field becomes the end of
// each test's name.
INSTANTIATE_TEST_SUITE_P(Title, TitleLaunchTest,
                         ::testing::Values(VolumeCase{"Stored", 0.3f, 0.8f, 0.3f, 0.8f},
                                           VolumeCase{"Silenced", 0.0f, 0.0f, 0.0f, 0.0f},
                                           VolumeCase{"NothingStored", -1, -1, 0.5f, 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace titletest
