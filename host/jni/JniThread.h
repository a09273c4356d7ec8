// What the native side of the app needs around each crossing into Java: the calling thread's JNI
// environment, the text of a Java string, and a pending Java exception turned into a message instead of
// travelling back into the game loop.
#pragma once

#include <jni.h>

#include <string>

namespace jni {

// The calling thread's environment. The engine thread is a Java thread on Android; any other caller is
// attached once and stays so. Null when it cannot be attached.
JNIEnv* threadEnv(JavaVM* vm);

// The text of a Java string (JNI's modified UTF-8); "" for null.
std::string utf8Of(JNIEnv* env, jstring text);

// When a Java exception is pending: prints it after "error: <call> threw:", clears it and answers true.
bool clearException(JNIEnv* env, const std::string& call);

}  // namespace jni
