// Sound calls handed to the app's GameAudio over JNI, and its preload reports back.
#include "host/jni/JniAudio.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "host/jni/JniHostBridge.h"
#include "host/jni/JniThread.h"

namespace {

// The backend in use, which the player's reports reach; set and read on the engine thread only.
JniAudio* gActive = nullptr;
// Preload requests are numbered across backends, so a report that arrives after its backend ended never
// matches a request of the next one.
int gNextRequest = 1;

// The completion notice inside the next frame, as every backend gives it.
void notify(std::function<void(bool)> done, bool ok) {
    // The closure owns `done` by move, so the caller's object may be gone when it runs. An empty
    // `done` is allowed and skipped, since calling an empty std::function throws.
    eng::Director::getInstance()->getScheduler()->performFunctionInEngineThread([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

// A local reference released at the end of the scope.
struct LocalRef {
    // Must not be copied: each copy's destructor would delete the same reference.
    JNIEnv* env;
    jobject ref;
    ~LocalRef() {
        if (ref) env->DeleteLocalRef(ref);
    }
};

}  // namespace

JniAudio::JniAudio(JNIEnv* env, jobject player) {
    // The VM is kept instead of `env`, because a JNIEnv is valid only on its own thread; later
    // calls ask threadEnv for theirs.
    if (env->GetJavaVM(&mVm) != JNI_OK) throw eng::EngineError("audio: no Java VM");
    LocalRef type{env, env->GetObjectClass(player)};
    // Each row pairs the member that receives a method id with the Java name and signature to look
    // up. For example "(ILjava/lang/String;Z)V" takes an int, a String and a boolean and returns
    // nothing.
    const struct {
        jmethodID* id;
        const char* name;
        const char* signature;
    } methods[] = {
        {&mPreload, "preload", "(ILjava/lang/String;Z)V"},
        {&mPlay, "play", "(ILjava/lang/String;ZF)Ljava/lang/String;"},
        {&mStop, "stop", "(I)V"},
        {&mStopAll, "stopAll", "()V"},
        {&mPauseAll, "pauseAll", "()V"},
        {&mResumeAll, "resumeAll", "()V"},
        {&mSetVolume, "setVolume", "(IF)V"},
        {&mIsPlaying, "isPlaying", "(I)Z"},
    };
    for (const auto& method : methods) {
        *method.id = env->GetMethodID(static_cast<jclass>(type.ref), method.name, method.signature);
        // A failed lookup leaves a Java exception pending, which is cleared before the C++ one
        // leaves. Throwing here leaks nothing, because the global reference is only made after the
        // loop and the destructor does not run for a half-built object.
        if (!*method.id) {
            env->ExceptionClear();
            throw eng::EngineError(std::string("audio: the sound player has no method ") + method.name +
                                   method.signature);
        }
    }
    // The reference passed in may be a local one that ends with the native call, so a global one
    // is held. It also keeps the class loaded, which the method ids depend on.
    mPlayer = env->NewGlobalRef(player);
    gActive = this;
}

JniAudio::~JniAudio() {
    // A newer backend may have registered itself before this one is destroyed; its registration
    // must stay.
    if (gActive == this) gActive = nullptr;
    // Must come before the global reference is deleted, since callVoid calls through mPlayer.
    callVoid(mStopAll, "stopAll");
    if (JNIEnv* env = jni::threadEnv(mVm)) env->DeleteGlobalRef(mPlayer);
}

// The arguments go through C varargs unchecked, so callers convert them to the exact JNI types
// first, as in jint(id) or jfloat(volume).
template <typename... Args>
bool JniAudio::callVoid(jmethodID method, const char* name, Args... args) const {
    JNIEnv* env = jni::threadEnv(mVm);
    if (!env) return false;
    env->CallVoidMethod(mPlayer, method, args...);
    return !jni::clearException(env, std::string("GameAudio.") + name);
}

void JniAudio::fail(const std::string& message) const {
    std::fprintf(stderr, "audio: %s\n", message.c_str());
}

void JniAudio::preload(const std::string& path, std::function<void(bool)> done) {
    const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
    JNIEnv* env = jni::threadEnv(mVm);
    if (full.empty() || !env) {
        fail("'" + path + "' is not among the packaged files");
        notify(std::move(done), false);
        return;
    }
    const int request = gNextRequest++;
    // Recorded before the player is called, because loaded() drops a report whose number has no
    // entry.
    mPending[request] = Pending{path, std::move(done)};
    LocalRef file{env, JniHostBridge::newString(env, full)};
    if (!callVoid(mPreload, "preload", jint(request), file.ref, jboolean(eng::Audio::isStreamed(full)))) {
        fail("cannot load '" + path + "': the sound player failed");
        // The entry is taken back so that a later report for this number cannot complete the same
        // preload twice.
        auto pending = std::move(mPending[request]);
        mPending.erase(request);
        notify(std::move(pending.done), false);
    }
}

void JniAudio::loaded(int request, const std::string& error) {
    if (!gActive) return;
    auto found = gActive->mPending.find(request);
    if (found == gActive->mPending.end()) return;
    // Moved out before the erase destroys the entry. Once erased, a second report for the same
    // request finds nothing and is ignored.
    Pending pending = std::move(found->second);
    gActive->mPending.erase(found);
    if (!error.empty()) gActive->fail("cannot load '" + pending.path + "': " + error);
    notify(std::move(pending.done), error.empty());
}

int JniAudio::play(const std::string& path, bool loop, float volume) {
    const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
    JNIEnv* env = jni::threadEnv(mVm);
    if (full.empty() || !env) {
        fail("'" + path + "' is not among the packaged files");
        return eng::Audio::INVALID_ID;
    }
    // The number is used up even when the player then refuses the sound, so an id is not handed
    // out again after a failure.
    const int id = mNextId++;
    volume = std::clamp(volume, 0.0f, 1.0f);
    LocalRef file{env, JniHostBridge::newString(env, full)};
    // The player answers null when the sound started, or a text with the reason. That answer means
    // something only if no exception is pending, hence the check before it is read.
    LocalRef error{env, env->CallObjectMethod(mPlayer, mPlay, jint(id), file.ref, jboolean(loop), jfloat(volume))};
    if (jni::clearException(env, "GameAudio.play")) {
        fail("cannot play '" + path + "': the sound player failed");
        return eng::Audio::INVALID_ID;
    }
    if (error.ref) {
        fail("cannot play '" + path + "': " + jni::utf8Of(env, static_cast<jstring>(error.ref)));
        return eng::Audio::INVALID_ID;
    }
    // Only started sounds get an entry, and stop() and stopAll() remove it; the other calls use
    // its presence to recognise an id.
    mVolumes[id] = volume;
    return id;
}

void JniAudio::stop(int id) {
    mVolumes.erase(id);
    callVoid(mStop, "stop", jint(id));
}

void JniAudio::stopAll() {
    mVolumes.clear();
    callVoid(mStopAll, "stopAll");
}

void JniAudio::pauseAll() { callVoid(mPauseAll, "pauseAll"); }

void JniAudio::resumeAll() { callVoid(mResumeAll, "resumeAll"); }

void JniAudio::setVolume(int id, float volume) {
    auto found = mVolumes.find(id);
    if (found == mVolumes.end()) return;
    // The clamped value is both stored and sent, so 1.5 is kept and played as 1.0.
    found->second = std::clamp(volume, 0.0f, 1.0f);
    callVoid(mSetVolume, "setVolume", jint(id), jfloat(found->second));
}

float JniAudio::getVolume(int id) const {
    auto found = mVolumes.find(id);
    return found == mVolumes.end() ? 0.0f : found->second;
}

bool JniAudio::isPlaying(int id) const {
    // An entry outlives a sound that ends by itself, so a known id still has to be asked of the
    // player.
    if (!mVolumes.count(id)) return false;
    JNIEnv* env = jni::threadEnv(mVm);
    if (!env) return false;
    const bool playing = env->CallBooleanMethod(mPlayer, mIsPlaying, jint(id)) == JNI_TRUE;
    // After a Java exception the returned value is undefined, so it counts only when nothing was
    // thrown.
    return !jni::clearException(env, "GameAudio.isPlaying") && playing;
}

extern "C" {

// GameAudio's report of a finished preload, on the engine thread (GameAudio posts it there).
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameAudio_nativeLoaded(JNIEnv* env, jclass, jint request,
                                                                         jstring error) {
    // A null `error` becomes "", which loaded() takes as success.
    JniAudio::loaded(request, jni::utf8Of(env, error));
}

}  // extern "C"
