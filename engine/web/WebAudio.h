// The audio backend of the browser page: the browser decodes the packaged MP3 files (Web Audio's
// decodeAudioData) and plays each instance through its own gain. Browsers start sound only after the
// player has touched the page, so the audio context is resumed on the first touch, click or key; hiding
// the page pauses it (pauseAll) as the game asks on going to the background.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/platform/Audio.h"

namespace eng::web {

class WebAudio : public AudioBackend {
public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Decodes the file in the background; `done` runs in a later frame. A missing or undecodable file is
    // logged with its name and reported as false.
    void preload(const std::string& path, std::function<void(bool)> done) override;
    // A file not decoded yet starts once it is; a missing file answers -1.
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    bool isPlaying(int id) const override;

    // Called from the page's script when a decode has finished.
    void onDecoded(int request, bool success);

private:
    std::map<int, std::function<void(bool)>> mPending;  // decode request -> what waits for it
    std::map<int, float> mVolumes;                       // instance -> volume
    int mNextRequest = 1;
};

}  // namespace eng::web
