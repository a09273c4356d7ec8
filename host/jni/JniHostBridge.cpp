// Host calls through JNI.
#include "host/jni/JniHostBridge.h"

#include <cstdio>

#include "host/jni/JniThread.h"

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; answers U+FFFD for a malformed one.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so C3 41 yields U+FFFD and then a
        // normal "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // Overlong forms such as E0 80 80 are refused. Two-byte forms need no test, because a lead of
    // C2 or more already gives at least 0x80.
    bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
    return code;
}

}  // namespace

jstring JniHostBridge::newString(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16;
    for (size_t i = 0; i < utf8.size();) {
        char32_t code = decodeUtf8(utf8, i);
        if (code >= 0x10000) {
            // Splits the character into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            code -= 0x10000;
            utf16.push_back(char16_t(0xD800 + (code >> 10)));
            utf16.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            utf16.push_back(char16_t(code));
        }
    }
    // The result is a local reference that the caller has to release.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
}

bool JniHostBridge::argsMatchSignature(const std::string& signature, const std::vector<eng::HostArg>& args) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    // `pos` moves only past text that matched, so it never exceeds the length and compare() cannot
    // throw. With an int and a text, "(ILjava/lang/String;)V" takes it from 1 to 2 to 20, where
    // ")V" must remain.
    size_t pos = 1;
    for (const eng::HostArg& arg : args) {
        if (std::holds_alternative<int>(arg)) {
            if (signature.compare(pos, 1, "I") != 0) return false;
            pos += 1;
        } else {
            if (signature.compare(pos, kString.size(), kString) != 0) return false;
            pos += kString.size();
        }
    }
    return signature.compare(pos, std::string::npos, ")V") == 0;
}

void JniHostBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<eng::HostArg>& args) {
    // JNI reads each argument as the signature says without checking it, so a mismatch must be
    // stopped before the call.
    if (!argsMatchSignature(signature, args)) {
        std::fprintf(stderr, "error: host call %s.%s%s: the arguments do not fit the signature\n",
                     className.c_str(), method.c_str(), signature.c_str());
        return;
    }
    // The local variable shares the namespace's name; this compiles because a name before :: is
    // looked up only among namespaces, types and templates.
    JNIEnv* jni = jni::threadEnv(mVm);
    if (!jni) return;

    jclass cls = jni->FindClass(className.c_str());
    if (!cls) {
        // The failed lookup left an exception pending, and further JNI calls must not be made with
        // one.
        jni->ExceptionClear();
        return;
    }
    jmethodID id = jni->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        jni->ExceptionClear();
        jni->DeleteLocalRef(cls);
        return;
    }

    std::vector<jvalue> values(args.size());
    // The text references are remembered so they can be released after the call, which needs them
    // alive.
    std::vector<jstring> strings;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
        } else {
            jstring text = newString(jni, std::get<std::string>(args[i]));
            strings.push_back(text);
            values[i].l = text;
        }
    }
    jni->CallStaticVoidMethodA(cls, id, values.data());
    // A Java exception must not travel back into the game loop: report it and go on.
    if (jni->ExceptionCheck()) {
        std::fprintf(stderr, "error: host call %s.%s%s threw:\n", className.c_str(), method.c_str(),
                     signature.c_str());
        jni->ExceptionDescribe();
        jni->ExceptionClear();
    }
    for (jstring text : strings) jni->DeleteLocalRef(text);
    jni->DeleteLocalRef(cls);
}
