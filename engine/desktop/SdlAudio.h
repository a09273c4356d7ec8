// The audio backend of the desktop: SDL2_mixer decodes MP3, OGG and WAV files. Looping sounds (the
// background music) stream through the mixer's music channel, one at a time; one-shot sounds are decoded
// once into memory and mixed on as many channels as are needed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::desktop {

class SdlAudio : public AudioBackend {
public:
    // Opens the audio device; throws EngineError with SDL's reason when it cannot.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A missing or undecodable file is logged with its name and reported as false / -1.
    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    bool isPlaying(int id) const override;

    bool isPaused() const { return mPaused; }
    // The reason the last preload or play failed ("" when none did).
    const std::string& lastError() const { return mLastError; }

private:
    struct Sound {
        std::string fullPath;
        Mix_Chunk* chunk = nullptr;  // for one-shot plays
        Mix_Music* music = nullptr;  // for looping plays
    };
    struct Instance {
        int channel = -1;  // -1 = the music channel
        float volume = 1;
    };

    Sound* load(const std::string& path, bool forLoop);
    bool ownsChannel(int id, const Instance& instance) const;
    void fail(const std::string& message);
    void forget(int id);

    std::map<std::string, Sound> mSounds;
    std::map<int, Instance> mInstances;
    std::map<int, int> mChannelOwner;  // channel -> id of the instance that last started on it
    int mMusicOwner = -1;
    int mNextId = 1;
    bool mPaused = false;
    std::string mLastError;
};

}  // namespace eng::desktop
