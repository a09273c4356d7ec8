// The running executable's folder, from the kernel's link to the program file.
#include "engine/platform/ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace eng {

std::string executableFolder() {
#if defined(__linux__)
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path().string() + "/";
#endif
    return "";
}

}  // namespace eng
