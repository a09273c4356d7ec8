// What the native library exports to the host activity jp.vornk.quimbelpuzzle.MainActivity: the load hook
// that installs the JNI host bridge, and the nine rewarded-video outcome reports. The host calls the reports
// on the engine thread (the game view's rendering thread), so each runs the stored callback directly.
#include <jni.h>

#include <memory>

#include "bridge/AdvertiseManager.h"
#include "host/jni/JniHostBridge.h"

namespace {
void installBridge(JavaVM* vm) {
    eng::HostBridge::install(std::make_unique<JniHostBridge>(vm));
}
}  // namespace

extern "C" {

// Loaded as a shared library (Android's System.loadLibrary("quimbelpuzzle")).
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    installBridge(vm);
    return JNI_VERSION_1_6;  // the newest version Android accepts here
}
// Linked into the program that starts the JVM: System.loadLibrary("quimbelpuzzle") finds it built in.
JNIEXPORT jint JNICALL JNI_OnLoad_quimbelpuzzle(JavaVM* vm, void*) {
    installBridge(vm);
    return JNI_VERSION_1_8;  // built-in libraries must answer 1.8 or later
}

JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_rewardedVideoHint(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackRewardedHint();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_closedVideoHint(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackCloseHint();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_noLoadVideoHint(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackNoLoadHint();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_rewardedVideoGacha(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackRewardedGacha();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_closedVideoGacha(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackCloseGacha();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_noLoadVideoGacha(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackNoLoadGacha();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_rewardedVideoStamina(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackRewardedStamina();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_closedVideoStamina(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackCloseStamina();
}
JNIEXPORT void JNICALL Java_jp_vornk_quimbelpuzzle_MainActivity_noLoadVideoStamina(JNIEnv*, jobject) {
    AdvertiseManager::getInstance()->jniCallbackNoLoadStamina();
}

}  // extern "C"
