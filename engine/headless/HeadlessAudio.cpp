// The recording audio backend, and the process-wide backend holder.
#include "engine/headless/HeadlessAudio.h"

#include <iostream>

#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
// Holds the process's one audio backend and implements the one that records sounds instead of
// playing them. The local static creates a HeadlessAudio on first use, so Audio::backend() works
// before anything is installed. An instance made by play() stays in mInstances until stop(),
// stopAll() or clear() takes it out; it does not end by itself.
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudio>();
    return backend;
}
}  // namespace

AudioBackend& Audio::backend() { return *installed(); }

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null installs a fresh recorder. The previous backend is destroyed here, so references
    // obtained from backend() earlier must not be used afterwards.
    installed() = backend ? std::move(backend) : std::make_unique<HeadlessAudio>();
}

void HeadlessAudio::preload(const std::string& path, std::function<void(bool)> done) {
    bool ok = FileUtils::getInstance()->isFileExist(path);
    if (!ok) std::cerr << "error: sound file not found: " << path << "\n";
    else mPreloaded.push_back(path);
    // Like a real decoder, the notice comes later, on the engine thread.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

int HeadlessAudio::play(const std::string& path, bool loop, float volume) {
    // Recorded before the file check, so requests for missing files appear in the history too.
    mHistory.push_back(path);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        std::cerr << "error: sound file not found: " << path << "\n";
        return Audio::INVALID_ID;
    }
    int id = mNextId++;
    // A sound started while everything is paused begins paused. Ids only grow, so the map's key
    // order is the starting order.
    mInstances[id] = AudioInstance{id, path, loop, volume, mPaused};
    return id;
}

void HeadlessAudio::stop(int id) { mInstances.erase(id); }
void HeadlessAudio::stopAll() { mInstances.clear(); }

void HeadlessAudio::pauseAll() {
    mPaused = true;
    for (auto& [id, i] : mInstances) i.paused = true;
}

void HeadlessAudio::resumeAll() {
    mPaused = false;
    for (auto& [id, i] : mInstances) i.paused = false;
}

void HeadlessAudio::setVolume(int id, float volume) {
    auto it = mInstances.find(id);
    if (it != mInstances.end()) it->second.volume = volume;
}

float HeadlessAudio::getVolume(int id) const {
    auto it = mInstances.find(id);
    return it == mInstances.end() ? 0.f : it->second.volume;
}

bool HeadlessAudio::isPlaying(int id) const { return mInstances.count(id) != 0; }

std::vector<AudioInstance> HeadlessAudio::instances() const {
    std::vector<AudioInstance> out;
    for (const auto& [id, i] : mInstances) out.push_back(i);
    return out;
}

// mNextId is kept, so an id from before the clear cannot match a later sound.
void HeadlessAudio::clear() {
    mInstances.clear();
    mHistory.clear();
    mPreloaded.clear();
    mPaused = false;
}

}  // namespace eng
