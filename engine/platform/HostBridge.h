// The one way the game calls its host: a static void method of a host class, found by name and JNI
// signature, with string and integer arguments. On Android the JNI bridge implements it; on desktop and in
// the browser a host of the game's own does. With no host installed, every call finds no method and does
// nothing.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One argument of a host call: a UTF-8 text (a Java String) or an int.
using HostArg = std::variant<std::string, int>;

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Calls the static void method `method` with JNI signature `signature` (for example
    // "(Ljava/lang/String;I)V") on `className`. When the class or method cannot be found, nothing happens.
    virtual void callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<HostArg>& args) = 0;

    // Installs the host (at start-up, or a test's double); nullptr removes it.
    static void install(std::unique_ptr<HostBridge> host);
    // The installed host, or nullptr.
    static HostBridge* installed();
};

}  // namespace eng
