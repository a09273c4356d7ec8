// SDL2_mixer behind the engine's audio interface.
#include "engine/desktop/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

namespace eng::desktop {

namespace {
// Plays looping sounds on the mixer's single music stream and one-shot sounds on numbered
// channels, handing the game an id for each successful play. Files are loaded on first need and
// stay in mSounds until the destructor, while mInstances holds the channel and volume behind each
// id. Channel numbers are reused, so mChannelOwner and mMusicOwner record which id started last on
// each, and calls that take an id check that record before touching the mixer.
constexpr int kInitialChannels = 16;
int toMixerVolume(float v) {
    return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw EngineError(std::string("audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The reason is copied before the shutdown calls, which may replace the mixer's error
        // text. A constructor that throws gets no destructor call, so what was opened is undone
        // here.
        std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw EngineError("audio: cannot open the audio device: " + reason);
    }
    Mix_AllocateChannels(kInitialChannels);
}

// Playback halts first, then the files are freed while the mixer is still open, and the rest
// closes in the reverse order of the constructor.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, sound] : mSounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::fail(const std::string& message) {
    mLastError = message;
    std::fprintf(stderr, "audio: %s\n", message.c_str());
}

// Returns the cached entry for the path, filling in only the form asked for; one path can hold
// both a chunk and a music stream. The pointer stays valid because a std::map does not move its
// entries.
SdlAudio::Sound* SdlAudio::load(const std::string& path, bool forLoop) {
    Sound& sound = mSounds[path];
    if (sound.fullPath.empty()) sound.fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (sound.fullPath.empty()) {
        // Removes the entry that the lookup above just created, so a later call searches for the
        // file again.
        mSounds.erase(path);
        fail("'" + path + "' is not among the packaged files");
        return nullptr;
    }
    if (forLoop && !sound.music) {
        sound.music = Mix_LoadMUS(sound.fullPath.c_str());
        if (!sound.music) {
            fail("cannot decode '" + path + "': " + Mix_GetError());
            return nullptr;
        }
    }
    if (!forLoop && !sound.chunk) {
        sound.chunk = Mix_LoadWAV(sound.fullPath.c_str());
        // The entry stays with a null chunk, so the next call tries the decoding again.
        if (!sound.chunk) {
            fail("cannot decode '" + path + "': " + Mix_GetError());
            return nullptr;
        }
    }
    return &sound;
}

void SdlAudio::preload(const std::string& path, std::function<void(bool)> done) {
    // Short files (effects) are decoded whole now, so that the first play does not stall; long ones
    // (music) are opened as a stream, which checks that they decode without holding minutes of samples.
    bool ok = load(path, Audio::isStreamed(FileUtils::getInstance()->fullPathForFilename(path))) != nullptr;
    if (done) done(ok);
}

// Ids count up from 1 and are not reused; a play that fails after loading still uses one up.
int SdlAudio::play(const std::string& path, bool loop, float volume) {
    Sound* sound = load(path, loop);
    if (!sound) return Audio::INVALID_ID;
    int id = mNextId++;
    Instance instance;
    instance.volume = std::clamp(volume, 0.0f, 1.0f);
    if (loop) {
        // There is only one music stream, so the previous loop is stopped and its id dropped
        // before the new one starts.
        if (mMusicOwner >= 0) forget(mMusicOwner);
        Mix_VolumeMusic(toMixerVolume(instance.volume));
        if (Mix_PlayMusic(sound->music, -1) != 0) {
            fail("cannot play '" + path + "': " + Mix_GetError());
            return Audio::INVALID_ID;
        }
        // The mixer starts new music running even after pauseAll, so it is held at once and waits
        // for resumeAll.
        if (mPaused) Mix_PauseMusic();
        mMusicOwner = id;
    } else {
        int channel = Mix_PlayChannel(-1, sound->chunk, 0);
        if (channel < 0) {
            // Every channel is busy: open more and try once again.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            // Passing -1 above only asks for the current count, so 16 busy channels become 32 and
            // this second try finds a free one.
            channel = Mix_PlayChannel(-1, sound->chunk, 0);
        }
        if (channel < 0) {
            fail("cannot play '" + path + "': " + Mix_GetError());
            return Audio::INVALID_ID;
        }
        // A channel keeps the volume of its last sound, so it is set for each play.
        Mix_Volume(channel, toMixerVolume(instance.volume));
        if (mPaused) Mix_Pause(channel);
        // The mixer handed out a free channel, so its previous owner has finished. That instance
        // is dropped only now, which keeps mInstances from growing with each effect played.
        if (auto previous = mChannelOwner.find(channel); previous != mChannelOwner.end())
            mInstances.erase(previous->second);
        mChannelOwner[channel] = id;
        instance.channel = channel;
    }
    mInstances[id] = instance;
    return id;
}

// True while the id is still the last one started on its channel; channel -1 stands for the music
// stream.
bool SdlAudio::ownsChannel(int id, const Instance& instance) const {
    if (instance.channel < 0) return mMusicOwner == id;
    auto it = mChannelOwner.find(instance.channel);
    return it != mChannelOwner.end() && it->second == id;
}

// Halts the sound only if the id still owns its channel, so a stale id cannot cut off a newer
// sound. Unknown ids are ignored.
void SdlAudio::forget(int id) {
    auto it = mInstances.find(id);
    if (it == mInstances.end()) return;
    if (ownsChannel(id, it->second)) {
        if (it->second.channel < 0) {
            Mix_HaltMusic();
            mMusicOwner = -1;
        } else {
            Mix_HaltChannel(it->second.channel);
            mChannelOwner.erase(it->second.channel);
        }
    }
    mInstances.erase(it);
}

void SdlAudio::stop(int id) {
    forget(id);
}

// mPaused is left as it is: after pauseAll, a sound started later still waits for resumeAll.
void SdlAudio::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    mInstances.clear();
    mChannelOwner.clear();
    mMusicOwner = -1;
}

void SdlAudio::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
    mPaused = true;
}

void SdlAudio::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
    mPaused = false;
}

void SdlAudio::setVolume(int id, float volume) {
    auto it = mInstances.find(id);
    if (it == mInstances.end()) return;
    // Stored in clamped form, so getVolume answers 1 after a request for 1.5.
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!ownsChannel(id, it->second)) return;
    if (it->second.channel < 0)
        Mix_VolumeMusic(toMixerVolume(it->second.volume));
    else
        Mix_Volume(it->second.channel, toMixerVolume(it->second.volume));
}

float SdlAudio::getVolume(int id) const {
    auto it = mInstances.find(id);
    return it == mInstances.end() ? 0.0f : it->second.volume;
}

bool SdlAudio::isPlaying(int id) const {
    auto it = mInstances.find(id);
    if (it == mInstances.end() || !ownsChannel(id, it->second)) return false;
    // A paused sound is still playing: it goes on when everything resumes.
    return it->second.channel < 0 ? Mix_PlayingMusic() != 0 : Mix_Playing(it->second.channel) != 0;
}

}  // namespace eng::desktop
