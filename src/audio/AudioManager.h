// The game's sound: one looping background track (BGM) at a time and any number of one-shot effects (SE),
// each kind with its own volume, on the engine's audio interface. Every sound file is preloaded at start-up.
#pragma once

#include <functional>
#include <string>

class AudioManager {
public:
    // The numbers are stable; 13 marks "no BGM playing" and is not playable.
    enum eAUDIO_TYPE {
        BGM_TITLE = 0,
        BGM_AREA_1 = 1,
        BGM_AREA_2 = 2,
        BGM_AREA_3 = 3,
        BGM_PUZZLE = 4,
        SE_BUTTON = 5,
        SE_SLIP = 6,
        SE_COLLIDE = 7,
        SE_JUMP = 8,
        SE_ROCK_MOVE = 9,
        SE_ICE_BREAK = 10,
        SE_GAME_CLEAR = 11,
        SE_GAME_FAIL = 12,
        NONE = 13,
    };
    // How many sound files there are (types 0 to 12).
    static constexpr int FILE_COUNT = 13;

    static AudioManager* getInstance();
    virtual ~AudioManager();

    // Stores the callback and preloads types 0 to 12 in order; the callback runs on the engine thread
    // once all of them are loaded. A file that fails to load is unrecoverable: the preload handler
    // throws eng::FileError naming it.
    void initialize(std::function<void()> onComplete);

    // The packaged file of a playable type; throws std::out_of_range naming any other value.
    static std::string getFilePath(eAUDIO_TYPE type);

    // Always restarts the track, even when this type already plays; callers that must not restart
    // compare with getCurrentBgmType() first.
    void playBgm(eAUDIO_TYPE type);
    void stopBgm();
    void stopAll();
    void pauseAll();
    void resumeAll();
    void playSe(eAUDIO_TYPE type);

    // Applied at once to the BGM playing, if any.
    void setBgmVolume(float volume);
    float getBgmVolume() const { return mBgmVolume; }
    // Applies to effects started afterwards.
    void setSeVolume(float volume);
    float getSeVolume() const { return mSeVolume; }

    eAUDIO_TYPE getCurrentBgmType() const { return mCurrentBgmType; }
    int getCurrentBgmId() const { return mCurrentBgmId; }
    int getLoadedCount() const { return mLoadedCount; }

private:
    AudioManager() = default;
    void onPreloaded(const std::string& path, bool success);

    std::function<void()> mOnComplete;
    int mLoadedCount = 0;
    eAUDIO_TYPE mCurrentBgmType = NONE;
    int mCurrentBgmId = -1;
    float mBgmVolume = 0.5f;
    float mSeVolume = 0.5f;
};
