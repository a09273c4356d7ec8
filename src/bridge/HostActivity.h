// The game's host activity: the class every call of the game goes to, and the call itself through the
// engine's host bridge.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace HostActivity {

constexpr const char* CLASS_NAME = "jp/vornk/quimbelpuzzle/MainActivity";

// Calls CLASS_NAME's static method through the installed host; nothing happens when none is installed.
void call(const std::string& method, const std::string& signature, const std::vector<eng::HostArg>& args = {});

}  // namespace HostActivity
