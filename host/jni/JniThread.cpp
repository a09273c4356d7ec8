// The JNI environment of the calling thread, and Java exceptions stopped at the native boundary.
#include "host/jni/JniThread.h"

#include <cstdio>

namespace jni {

JNIEnv* threadEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Only a detached thread is attached. With another failure, such as an unsupported version,
    // `env` stays null and callers must test for it.
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

std::string utf8Of(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // The text is copied first, because the buffer belongs to the VM and is invalid once released.
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

bool clearException(JNIEnv* env, const std::string& call) {
    if (!env->ExceptionCheck()) return false;
    std::fprintf(stderr, "error: %s threw:\n", call.c_str());
    // Printing has to come before clearing, which discards the exception.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace jni
