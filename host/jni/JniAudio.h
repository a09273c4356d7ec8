// The audio backend of the Android app: every call crosses JNI to the app's jp.vornk.quimbelpuzzle.GameAudio,
// which plays effects with Android's SoundPool and music with its MediaPlayer, from the unpacked asset
// files. This side resolves the packaged names to those files, chooses the instance ids, keeps each
// instance's volume and turns the player's preload reports (which it sends back through GameAudio's
// nativeLoaded on the engine thread) into the engine's completion notices, run inside the next frame.
//
// A file that is not packaged, or that the player cannot load or play, is logged with its name and answered
// as false / -1, as by the other backends. Every call is made on the engine thread.
#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <string>

#include "engine/platform/Audio.h"

class JniAudio : public eng::AudioBackend {
public:
    // Holds `player` (a GameAudio) until destroyed. Throws EngineError naming a method the class lacks.
    JniAudio(JNIEnv* env, jobject player);
    // Stops every sound; the player itself belongs to the app, which releases it.
    ~JniAudio() override;
    JniAudio(const JniAudio&) = delete;
    JniAudio& operator=(const JniAudio&) = delete;

    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    bool isPlaying(int id) const override;

    // The player's report of preload `request`: `error` is "" when the file loaded. A report for a backend
    // that has ended is dropped.
    static void loaded(int request, const std::string& error);

private:
    struct Pending {
        std::string path;
        std::function<void(bool)> done;
    };

    // Calls a void method of the player; answers false when it threw (the exception is printed and cleared).
    template <typename... Args>
    bool callVoid(jmethodID method, const char* name, Args... args) const;
    void fail(const std::string& message) const;

    JavaVM* mVm = nullptr;
    jobject mPlayer = nullptr;
    jmethodID mPreload{}, mPlay{}, mStop{}, mStopAll{}, mPauseAll{}, mResumeAll{}, mSetVolume{}, mIsPlaying{};
    std::map<int, Pending> mPending;  // preload request -> what waits for it
    std::map<int, float> mVolumes;    // instance id -> its volume
    int mNextId = 1;
};
