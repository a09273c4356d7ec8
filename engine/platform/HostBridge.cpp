// The installed host.
#include "engine/platform/HostBridge.h"

namespace eng {

namespace {
// Keeps the single installed host in a function-local static that owns it; installing another
// destroys the previous one, invalidating pointers from installed().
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

}  // namespace eng
