// Web Audio through the page's script: buffers by full path, one source and gain per instance.
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <iostream>

#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

// The page's script can call only plain C functions, so a finished decode finds its WebAudio
// through this pointer. While it is null, the answer is dropped.
eng::web::WebAudio* gActive = nullptr;

// clang-format off
EM_JS(void, qp_audio_open, (), {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    const audio = Module.qpAudio = {buffers: {}, decoding: {}, instances: {}, gamePaused: false, hidden: false};
    if (!AudioContextClass) return;
    audio.context = new AudioContextClass();
    audio.update = () => {
        if (!audio.context) return;
        const wanted = !audio.gamePaused && !audio.hidden;
        if (wanted && audio.context.state !== "running") audio.context.resume().catch(() => {});
        if (!wanted && audio.context.state === "running") audio.context.suspend().catch(() => {});
    };
    // Browsers let a page start sound only from a user gesture.
    const unlock = () => audio.update();
    for (const type of ["pointerdown", "touchstart", "keydown", "mousedown"])
        window.addEventListener(type, unlock, {capture: true, passive: true});
});

// Clearing Module.qpAudio turns later calls into no-ops, since the other functions check it first;
// a decode request then reports failure.
EM_JS(void, qp_audio_close, (), {
    const audio = Module.qpAudio;
    if (audio && audio.context) audio.context.close().catch(() => {});
    Module.qpAudio = null;
});

// Makes sure the sound at a path is decoded, then reports to qp_audio_decoded. A path already
// decoded is answered from a timer, and a path still being decoded shares the running promise, so
// two requests cost one decode. Without an audio context, or when the file cannot be read, the
// failure is reported before this call returns.
EM_JS(void, qp_audio_decode, (int request, const char* pathText), {
    const audio = Module.qpAudio;
    const path = UTF8ToString(pathText);
    const finish = ok => Module._qp_audio_decoded(request, ok ? 1 : 0);
    if (!audio || !audio.context) { finish(false); return; }
    if (audio.buffers[path]) { setTimeout(() => finish(true), 0); return; }
    let waiting = audio.decoding[path];
    if (!waiting) {
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { console.error(path + ": cannot be read"); finish(false); return; }
        // decodeAudioData detaches the buffer it is given, so it gets a copy, cut to the file's
        // own range of the underlying buffer.
        const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        // Both outcomes resolve to true or false, so those waiting need no error handler. Both
        // also remove the decoding entry, which lets a failed path be tried again.
        waiting = audio.decoding[path] = audio.context.decodeAudioData(copy).then(
            buffer => { audio.buffers[path] = buffer; delete audio.decoding[path]; return true; },
            error => { console.error(path + ": the browser cannot decode it (" + error + ")"); delete audio.decoding[path]; return false; });
    }
    waiting.then(finish);
});

// The instance and its gain exist before any source does, so a sound still being decoded can
// already be stopped or have its volume changed. The sound starts once the decode ends, unless it
// was stopped meanwhile or the decode failed. A path neither decoded nor being decoded stays
// silent: play does not load it, so preload has to come first.
EM_JS(void, qp_audio_play, (int id, const char* pathText, int loop, float volume), {
    const audio = Module.qpAudio;
    if (!audio || !audio.context) return;
    const path = UTF8ToString(pathText);
    const instance = audio.instances[id] = {gain: audio.context.createGain(), playing: true, source: null};
    instance.gain.gain.value = volume;
    instance.gain.connect(audio.context.destination);
    const start = () => {
        if (!instance.playing || !audio.buffers[path]) { instance.playing = false; return; }
        const source = instance.source = audio.context.createBufferSource();
        source.buffer = audio.buffers[path];
        source.loop = !!loop;
        source.connect(instance.gain);
        source.onended = () => { instance.playing = false; instance.gain.disconnect(); delete audio.instances[id]; };
        source.start();
    };
    if (audio.buffers[path]) start();
    else if (audio.decoding[path]) audio.decoding[path].then(start);
    else instance.playing = false;
});

// Clearing `playing` is what keeps a start still waiting for its decode from sounding later. An
// unknown or finished id is ignored.
EM_JS(void, qp_audio_stop, (int id), {
    const audio = Module.qpAudio;
    const instance = audio && audio.instances[id];
    if (!instance) return;
    instance.playing = false;
    if (instance.source) { try { instance.source.stop(); } catch (e) {} }
    instance.gain.disconnect();
    delete audio.instances[id];
});

// Object.keys takes a copy of the ids, as each stop deletes its entry; the keys are strings, so +
// turns them back into numbers.
EM_JS(void, qp_audio_stop_all, (), {
    const audio = Module.qpAudio;
    if (!audio) return;
    for (const id of Object.keys(audio.instances)) _qp_audio_stop_js(+id);
});

// Suspends the whole context rather than single sources, so sounds keep their positions and one
// started during the pause is heard after it. A user gesture does not end the pause, because
// update checks the flag. The update function is missing when the browser has no audio context.
EM_JS(void, qp_audio_set_paused, (int paused), {
    const audio = Module.qpAudio;
    if (!audio) return;
    audio.gamePaused = !!paused;
    audio.update && audio.update();
});

EM_JS(void, qp_audio_set_volume, (int id, float volume), {
    const instance = Module.qpAudio && Module.qpAudio.instances[id];
    if (instance) instance.gain.gain.value = volume;
});

// Also 1 for a sound still waiting for its decode and for one held by a pause.
EM_JS(int, qp_audio_is_playing, (int id), {
    const instance = Module.qpAudio && Module.qpAudio.instances[id];
    return instance && instance.playing ? 1 : 0;
});
// clang-format on

}  // namespace

extern "C" {
// The page's script reports a finished decode here.
EMSCRIPTEN_KEEPALIVE void qp_audio_decoded(int request, int success) {
    if (gActive) gActive->onDecoded(request, success != 0);
}
// Gives qp_audio_stop_all a C export through which it can reach qp_audio_stop.
EMSCRIPTEN_KEEPALIVE void qp_audio_stop_js(int id) {
    qp_audio_stop(id);
}
}

namespace eng::web {

WebAudio::WebAudio() {
    qp_audio_open();
    gActive = this;
}

WebAudio::~WebAudio() {
    if (gActive == this) gActive = nullptr;
    qp_audio_close();
}

// `done` is run by the scheduler on every path, not from inside this call, so a caller can finish
// its own setup first.
void WebAudio::preload(const std::string& path, std::function<void(bool)> done) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        std::cerr << path << ": sound not found in any search path\n";
        Director::getInstance()->getScheduler()->performFunctionInEngineThread(
            [done = std::move(done)] { done(false); });
        return;
    }
    const int request = mNextRequest++;
    // Must be stored before the decode is requested: an immediate failure calls onDecoded from
    // within qp_audio_decode, and without the entry `done` would be lost.
    mPending[request] = std::move(done);
    qp_audio_decode(request, full.c_str());
}

// The entry is taken out before the callback is queued, so a request is answered at most once; an
// unknown number is ignored.
void WebAudio::onDecoded(int request, bool success) {
    auto found = mPending.find(request);
    if (found == mPending.end()) return;
    auto done = std::move(found->second);
    mPending.erase(found);
    // The game hears of it inside a frame, as it would from any other backend.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [done = std::move(done), success] { done(success); });
}

// Looks the sound up by the same full path that preload used as the buffer's key. Ids start at 1
// and are shared by all WebAudio objects, so they do not repeat from one object to the next.
int WebAudio::play(const std::string& path, bool loop, float volume) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return Audio::INVALID_ID;
    static int nextId = 1;
    const int id = nextId++;
    mVolumes[id] = volume;
    qp_audio_play(id, full.c_str(), loop ? 1 : 0, volume);
    return id;
}

void WebAudio::stop(int id) {
    qp_audio_stop(id);
    mVolumes.erase(id);
}

void WebAudio::stopAll() {
    qp_audio_stop_all();
    mVolumes.clear();
}

void WebAudio::pauseAll() {
    qp_audio_set_paused(1);
}

void WebAudio::resumeAll() {
    qp_audio_set_paused(0);
}

void WebAudio::setVolume(int id, float volume) {
    // The check keeps operator[] from adding an entry for an id that was stopped or never given
    // out.
    if (mVolumes.count(id)) mVolumes[id] = volume;
    qp_audio_set_volume(id, volume);
}

// Answers from the C++ side's record, 0 for an unknown or stopped id. A sound that ends by itself
// keeps its entry until stop or stopAll.
float WebAudio::getVolume(int id) const {
    auto found = mVolumes.find(id);
    return found == mVolumes.end() ? 0.f : found->second;
}

bool WebAudio::isPlaying(int id) const {
    return qp_audio_is_playing(id) != 0;
}

}  // namespace eng::web
