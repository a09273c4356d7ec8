// The embedding as native methods of jp.vornk.quimbelpuzzle.GameRenderer, the GLSurfaceView renderer of the
// host activity: init with the folders and the surface, resize, a frame, touches, keys, pause, resume and
// the end. Every method runs on the GL thread. One game lives per process.
//
// No C++ exception crosses into Java: a start that fails (a bad folder, a failed launch) answers its
// message to Java, and a failure inside a frame ends the game and is thrown as an IllegalStateException,
// so the activity can show it and finish instead of the process aborting.
#include <jni.h>

#include <exception>
#include <memory>
#include <string>

#include "app/GameEmbedding.h"
#include "data/DataFolder.h"
#include "engine/embed/Embedding.h"
#include "engine/platform/FileUtils.h"
#include "host/jni/AndroidInput.h"
#include "host/jni/JniAudio.h"
#include "host/jni/JniThread.h"

#if defined(__ANDROID__)
#include <EGL/egl.h>
#endif

namespace {

// Never torn down by the process's exit (the engine's other singletons may be gone by then): a game still
// running at exit just stops. What it changed is on disk: the database at each commit, the settings at
// nativePause (which Android calls before it may stop the process) and by the settings writer's own
// flush at exit.
std::unique_ptr<eng::Embedding>& game() {
    static auto* instance = new std::unique_ptr<eng::Embedding>();
    return *instance;
}

void throwIllegalState(JNIEnv* env, const std::string& message) {
    if (env->ExceptionCheck()) return;
    if (jclass type = env->FindClass("java/lang/IllegalStateException")) env->ThrowNew(type, message.c_str());
}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (int code) {
        return "unrecoverable failure (code " + std::to_string(code) + ")";
    } catch (...) {
        return "unknown failure";
    }
}

// Runs one call on the running game; a failure ends the game and reaches Java as an exception.
// Answers whether the call ran to its end.
template <typename Call>
bool guarded(JNIEnv* env, Call call) {
    if (!game()) return false;
    try {
        call(*game());
        return true;
    } catch (...) {
        const std::string message = "quimbel-puzzle: fatal error: " + describe(std::current_exception());
        game().reset();
        throwIllegalState(env, message);
        return false;
    }
}

#if defined(__ANDROID__)
void* eglProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
#endif

}  // namespace

extern "C" {

// Answers null when the game runs, or the reason it could not start.
// `audio` is the app's GameAudio, which plays the game's sounds; null runs the game silent.
JNIEXPORT jstring JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeInit(JNIEnv* env, jclass,
                                                                              jstring assetsDir,
                                                                              jstring dataDir, jint width,
                                                                              jint height, jboolean drawWithGl,
                                                                              jobject audio) {
    game().reset();
    const std::string assets = jni::utf8Of(env, assetsDir), data = jni::utf8Of(env, dataDir);
    std::string error;
    if (assets.empty() || data.empty()) error = "the assets folder and the data folder must both be given";
    if (error.empty() && (width <= 0 || height <= 0))
        error = "the surface must have a size, not " + std::to_string(width) + " x " + std::to_string(height);
    eng::EmbedConfig config;
    config.assetDirs = {assets};
    config.dataDir = data;
    config.surface = eng::Size(float(width), float(height));
    config.writeSettingsInBackground = true;
    if (drawWithGl) {
#if defined(__ANDROID__)
        config.glLoader = &eglProcAddress;
#else
        if (error.empty()) error = "this build of the library cannot draw (no EGL)";
#endif
    }
    // One game process per data folder, as on the desktop: two would write over each other's settings.
    if (error.empty()) {
        try {
            eng::FileUtils::checkWritableDirectory(data);  // made when missing, so it can hold the lock
            error = DataFolder::lock(data);
        } catch (...) {
            error = describe(std::current_exception());
        }
    }
    if (error.empty()) {
        try {
            if (audio) config.audio = std::make_unique<JniAudio>(env, audio);
            game() = GameEmbedding::create(std::move(config));
        } catch (...) {
            error = describe(std::current_exception());
        }
    }
    return error.empty() ? nullptr : env->NewStringUTF(("quimbel-puzzle: " + error).c_str());
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeResize(JNIEnv* env, jclass, jint width,
                                                                            jint height) {
    guarded(env, [&](eng::Embedding& g) { g.resize(eng::Size(float(width), float(height))); });
}

// Answers false once the game asks to quit (Back at the title): the activity finishes.
JNIEXPORT jboolean JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeDrawFrame(JNIEnv* env, jclass,
                                                                                   jdouble seconds) {
    bool goOn = false;
    guarded(env, [&](eng::Embedding& g) {
        g.frame(seconds);
        goOn = !g.isQuitRequested();
    });
    return goOn ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeTouch(JNIEnv* env, jclass, jint phase,
                                                                           jint pointerId, jfloat x, jfloat y) {
    const auto touchPhase = jni::touchPhaseFor(phase);
    if (!touchPhase) return;
    guarded(env, [&](eng::Embedding& g) { g.touch(*touchPhase, pointerId, eng::Vec2(x, y)); });
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeKey(JNIEnv* env, jclass, jint keyCode,
                                                                         jboolean pressed) {
    guarded(env, [&](eng::Embedding& g) { g.key(jni::keyCodeFor(keyCode), pressed == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativePause(JNIEnv* env, jclass) {
    guarded(env, [](eng::Embedding& g) { g.pause(); });
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeResume(JNIEnv* env, jclass) {
    guarded(env, [](eng::Embedding& g) { g.resume(); });
}

// Ends the game (the activity is destroyed, or its GL context was lost and a new one will init again).
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_GameRenderer_nativeDestroy(JNIEnv*, jclass) {
    game().reset();
}

}  // extern "C"
