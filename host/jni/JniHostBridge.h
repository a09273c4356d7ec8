// The host-call interface over JNI: finds the class and the static method by name and signature each
// time, makes Java strings of the text arguments, calls the method and releases the local references.
// When the class or the method cannot be found, nothing happens.
#pragma once

#include <jni.h>

#include "engine/platform/HostBridge.h"

class JniHostBridge : public eng::HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : mVm(vm) {}

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<eng::HostArg>& args) override;

    // Whether `args` fit the parameter list of `signature`; only String ("Ljava/lang/String;") and int
    // ("I") parameters and a void result are supported.
    static bool argsMatchSignature(const std::string& signature, const std::vector<eng::HostArg>& args);
    // A Java string of UTF-8 text (through UTF-16, so characters beyond the BMP survive; invalid bytes
    // become U+FFFD).
    static jstring newString(JNIEnv* env, const std::string& utf8);

private:
    JavaVM* mVm;
};
