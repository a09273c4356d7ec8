// The installed host and the convenience call on the host activity class.
#include "bridge/HostBridge.h"

namespace {
std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> host;
    return host;
}
}  // namespace

void HostBridge::install(std::unique_ptr<HostBridge> host) {
    slot() = std::move(host);
}

HostBridge* HostBridge::installed() {
    return slot().get();
}

void HostBridge::callHost(const std::string& method, const std::string& signature,
                          const std::vector<HostArg>& args) {
    if (HostBridge* host = installed()) host->callStaticVoidMethod(HOST_CLASS, method, signature, args);
}
