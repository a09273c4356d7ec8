// The audio backend without a sound device: it checks that files exist and records every instance so
// tests can see what plays, at which volume, and whether it is paused.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace eng {

class HeadlessAudio : public AudioBackend {
public:
    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    bool isPlaying(int id) const override;

    // What is playing now, in the order it started.
    std::vector<AudioInstance> instances() const;
    // Every play request so far, in order (paths), including those that have stopped.
    const std::vector<std::string>& history() const { return mHistory; }
    const std::vector<std::string>& preloaded() const { return mPreloaded; }
    bool isPaused() const { return mPaused; }
    void clear();

private:
    std::map<int, AudioInstance> mInstances;
    std::vector<std::string> mHistory;
    std::vector<std::string> mPreloaded;
    int mNextId = 0;
    bool mPaused = false;
};

}  // namespace eng
