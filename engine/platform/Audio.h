// The audio engine: preloading with a completion notice, playing sounds as instances with their own
// volume, and pausing or resuming everything. A backend does the work; the headless backend records
// what plays so tests can see it, the desktop backend plays it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Loads the file; `done` runs on the engine thread with whether it succeeded.
    virtual void preload(const std::string& path, std::function<void(bool)> done) = 0;
    // Starts a sound and answers its instance id, or -1 when the file cannot be played.
    virtual int play(const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual float getVolume(int id) const = 0;
    virtual bool isPlaying(int id) const = 0;
};

// What the headless backend keeps of each instance.
struct AudioInstance {
    int id;
    std::string path;
    bool loop;
    float volume;
    bool paused;
};

// Process-wide access to the backend in use.
class Audio {
public:
    static constexpr int INVALID_ID = -1;
    // Whether the packaged sound at `fullPath` is long (music): backends stream such a file rather than
    // hold it decoded in memory. A file that cannot be measured counts as short.
    static bool isStreamed(const std::string& fullPath);

    static AudioBackend& backend();
    // Installs a backend (the desktop one at start-up); nullptr returns to the headless backend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);

    static void preload(const std::string& path, std::function<void(bool)> done) {
        backend().preload(path, std::move(done));
    }
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f) {
        return backend().play(path, loop, volume);
    }
    static void stop(int id) { backend().stop(id); }
    static void stopAll() { backend().stopAll(); }
    static void pauseAll() { backend().pauseAll(); }
    static void resumeAll() { backend().resumeAll(); }
    static void setVolume(int id, float volume) { backend().setVolume(id, volume); }
    static float getVolume(int id) { return backend().getVolume(id); }
};

}  // namespace eng
