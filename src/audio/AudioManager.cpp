// Sound files by type, the BGM state (type and instance id) and the two volumes.
#include "audio/AudioManager.h"

#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/platform/Audio.h"

// Plays one background track at a time plus overlapping one-shot effects, both looked up by type
// through getFilePath. Start-up preloads the thirteen files; onPreloaded counts the successes and
// runs the stored callback when the last one arrives. The id of the current track is kept so that
// a volume change or a stop can reach it later, whereas an effect's id is dropped as soon as its
// volume is set.
AudioManager* AudioManager::getInstance() {
    // Lives until the process ends; the audio backend shuts itself down at exit.
    static AudioManager* instance = new AudioManager();
    return instance;
}

AudioManager::~AudioManager() = default;

std::string AudioManager::getFilePath(eAUDIO_TYPE type) {
    switch (type) {
        case BGM_TITLE:
            return "audio/bgm/bgm_title.mp3";
        case BGM_AREA_1:
            return "audio/bgm/bgm_area_1.mp3";
        case BGM_AREA_2:
            return "audio/bgm/bgm_area_2.mp3";
        case BGM_AREA_3:
            return "audio/bgm/bgm_area_3.mp3";
        case BGM_PUZZLE:
            return "audio/bgm/bgm_puzzle.mp3";
        case SE_BUTTON:
            return "audio/se/btn.mp3";
        case SE_SLIP:
            return "audio/se/slip.mp3";
        case SE_COLLIDE:
            return "audio/se/collide.mp3";
        case SE_JUMP:
            return "audio/se/jump.mp3";
        case SE_ROCK_MOVE:
            return "audio/se/rock_move.mp3";
        case SE_ICE_BREAK:
            return "audio/se/ice_break.mp3";
        case SE_GAME_CLEAR:
            return "audio/se/game_clear.mp3";
        case SE_GAME_FAIL:
            return "audio/se/game_fail.mp3";
        case NONE:
            break;
    }
    // There is no default label: NONE leaves the switch by its own case and a number outside the
    // enum matches nothing, so both reach the throw.
    throw std::out_of_range("AudioManager: no sound file for type " + std::to_string(int(type)));
}

void AudioManager::initialize(std::function<void()> onComplete) {
    mOnComplete = std::move(onComplete);
    // A second initialize counts afresh, so its callback waits for its own preloads.
    mLoadedCount = 0;
    // FILE_COUNT equals the value of NONE, so the loop covers 0 to 12 and getFilePath cannot throw
    // here; a new sound has to move both numbers up.
    for (int type = 0; type < FILE_COUNT; ++type) {
        std::string path = getFilePath(eAUDIO_TYPE(type));
        eng::Audio::preload(path, [this, path](bool success) { onPreloaded(path, success); });
    }
}

void AudioManager::onPreloaded(const std::string& path, bool success) {
    if (!success) throw eng::FileError(path, "the sound file cannot be loaded");
    ++mLoadedCount;
    if (mLoadedCount == FILE_COUNT && mOnComplete) mOnComplete();
}

void AudioManager::playBgm(eAUDIO_TYPE type) {
    // Looked up before anything changes: a call with NONE throws here and the current track plays
    // on.
    std::string path = getFilePath(type);
    if (mCurrentBgmId != eng::Audio::INVALID_ID) eng::Audio::stop(mCurrentBgmId);
    mCurrentBgmType = type;
    mCurrentBgmId = eng::Audio::play2d(path, true, 1.0f);
    if (mCurrentBgmId != eng::Audio::INVALID_ID) eng::Audio::setVolume(mCurrentBgmId, mBgmVolume);
}

void AudioManager::stopBgm() {
    if (mCurrentBgmId != eng::Audio::INVALID_ID) eng::Audio::stop(mCurrentBgmId);
    mCurrentBgmType = NONE;
    mCurrentBgmId = -1;
}

void AudioManager::stopAll() {
    eng::Audio::stopAll();
    // The track is stopped along with the effects, without passing through stopBgm, so its state
    // is reset here too.
    mCurrentBgmType = NONE;
    mCurrentBgmId = -1;
}

void AudioManager::pauseAll() {
    eng::Audio::pauseAll();
}

void AudioManager::resumeAll() {
    eng::Audio::resumeAll();
}

void AudioManager::playSe(eAUDIO_TYPE type) {
    int id = eng::Audio::play2d(getFilePath(type), false, 1.0f);
    if (id != eng::Audio::INVALID_ID) eng::Audio::setVolume(id, mSeVolume);
}

void AudioManager::setBgmVolume(float volume) {
    // Kept even when no track plays; the next playBgm applies it.
    mBgmVolume = volume;
    if (mCurrentBgmId != eng::Audio::INVALID_ID) eng::Audio::setVolume(mCurrentBgmId, volume);
}

void AudioManager::setSeVolume(float volume) {
    mSeVolume = volume;
}
