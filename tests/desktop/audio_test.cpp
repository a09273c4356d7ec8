// The SDL audio backend with a real decoder: instance ids, volumes, music and effects, pause and resume,
// and clear failures, playing generated WAV files through SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/base/Error.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/platform/FileUtils.h"
#include "support/ScratchDir.h"

using namespace eng;
using desktop::SdlAudio;

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
std::string wav(float seconds) {
    // The float product is cut to a whole number of samples: 3 seconds give 66150 samples and
    // 132300 bytes, at two bytes a sample.
    const uint32_t rate = 22050, samples = uint32_t(seconds * float(rate)), bytes = samples * 2;
    std::string out;
    // Lowest byte first, as WAV wants it, whatever the byte order of the machine running the test.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&](uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes (4 WAVE, 8 + 16 for the
    // format chunk, 8 for the data chunk's head) and then the samples.
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    // Bytes per second, 44100 here; then 2 bytes per sample frame and 16 bits per sample. The
    // three have to agree with the rate and the channel count above.
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(bytes);
    // The peak of 8000 fits a signed 16-bit sample. The product starts with a double, so dividing
    // by the rate loses no fraction.
    for (uint32_t i = 0; i < samples; ++i)
        put16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
    return out;
}

// Checks at once and then about every 10 ms, returning as soon as the condition holds. The limit
// counts the sleeps asked for, so the real wait can be longer; the check after the loop covers the
// last sleep.
bool waitUntil(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the backend is made, because SDL looks at this variable when it
        // starts audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir.writeText("audio/long.wav", wav(3));
        dir.writeText("audio/short.wav", wav(0.6f));
        dir.writeText("audio/broken.mp3", "this is not an mp3 file at all, just text");
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        try {
            audio = std::make_unique<SdlAudio>();
        } catch (const EngineError& e) {
            // Skipping in SetUp keeps the test body from running, so no test meets a null backend.
            GTEST_SKIP() << e.what();
        }
    }

    // Declared before the backend, so the backend is destroyed first, while its files are still
    // there.
    qptest::ScratchDir dir{"audio"};
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(AudioTest, EffectsPlayTogetherEachWithItsOwnIdAndVolume) {
    bool loaded = false;
    audio->preload("audio/long.wav", [&](bool ok) { loaded = ok; });
    // Checked straight after the call, so the preload has to answer before it returns.
    EXPECT_TRUE(loaded);
    std::vector<int> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(audio->play("audio/long.wav", false, 0.5f));  // more than the first 16 channels
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_GE(ids[i], 0);
        EXPECT_TRUE(audio->isPlaying(ids[i])) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    // The neighbour started at the same 0.5 and must keep it, which shows that the volume belongs
    // to the instance and not to the shared file.
    audio->setVolume(ids[3], 0.25f);
    EXPECT_FLOAT_EQ(audio->getVolume(ids[3]), 0.25f);
    EXPECT_FLOAT_EQ(audio->getVolume(ids[4]), 0.5f);
    audio->setVolume(ids[4], 7);  // volumes stay within 0..1
    EXPECT_FLOAT_EQ(audio->getVolume(ids[4]), 1.0f);

    audio->stop(ids[0]);
    EXPECT_FALSE(audio->isPlaying(ids[0]));
    EXPECT_TRUE(audio->isPlaying(ids[1]));
    audio->stopAll();
    for (int id : ids) EXPECT_FALSE(audio->isPlaying(id));
}

// The loop flag is what makes a sound music here: the second looping call ends the first although
// both name the same file.
TEST_F(AudioTest, OneLoopingTrackAtATime) {
    int first = audio->play("audio/long.wav", true, 1.0f);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(audio->isPlaying(first));
    int effect = audio->play("audio/short.wav", false, 1.0f);
    int second = audio->play("audio/long.wav", true, 0.3f);
    EXPECT_FALSE(audio->isPlaying(first));
    EXPECT_TRUE(audio->isPlaying(second));
    EXPECT_TRUE(audio->isPlaying(effect));  // effects are not music
    EXPECT_FLOAT_EQ(audio->getVolume(second), 0.3f);
}

TEST_F(AudioTest, PausedSoundsHoldTheirPlaceUntilResumed) {
    int effect = audio->play("audio/short.wav", false, 1.0f);
    ASSERT_GE(effect, 0);
    audio->pauseAll();
    EXPECT_TRUE(audio->isPaused());
    // Longer than the 0.6 s effect, so a sound that kept running would be over by now; the 700 ms
    // sleep below does the same for the second one.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    EXPECT_TRUE(audio->isPlaying(effect)) << "a paused effect must not run out";
    int during = audio->play("audio/short.wav", false, 1.0f);  // started while paused: waits too
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(audio->isPlaying(during));
    audio->resumeAll();
    EXPECT_FALSE(audio->isPaused());
    EXPECT_TRUE(waitUntil([&] { return !audio->isPlaying(effect) && !audio->isPlaying(during); }, 5000))
        << "resumed effects play to their end";
}

TEST_F(AudioTest, MissingAndUndecodableFilesFailNamingTheFile) {
    struct Case {
        const char* path;
        const char* says;
    };
    for (const Case& c : {Case{"audio/none.mp3", "not among the packaged files"},
                          Case{"audio/broken.mp3", "cannot decode"}}) {
        // Starts true, so a callback that is never called fails the test as well.
        bool result = true;
        audio->preload(c.path, [&](bool ok) { result = ok; });
        EXPECT_FALSE(result) << c.path;
        EXPECT_NE(audio->lastError().find(c.path), std::string::npos) << audio->lastError();
        EXPECT_NE(audio->lastError().find(c.says), std::string::npos) << audio->lastError();
        // Effects and music both answer -1 for a file that cannot be played.
        EXPECT_EQ(audio->play(c.path, false, 1), -1) << c.path;
        EXPECT_EQ(audio->play(c.path, true, 1), -1) << c.path;
    }
    EXPECT_FALSE(audio->isPlaying(12345));
    audio->setVolume(12345, 1);  // unknown ids are ignored
    audio->stop(12345);
}

}  // namespace
