// Calls on the host activity.
#include "bridge/HostActivity.h"

namespace HostActivity {

void call(const std::string& method, const std::string& signature, const std::vector<eng::HostArg>& args) {
    if (eng::HostBridge* host = eng::HostBridge::installed())
        host->callStaticVoidMethod(CLASS_NAME, method, signature, args);
}

}  // namespace HostActivity
