// The built-asset inventory shared by the asset tests.
#include "BuiltAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace fs = std::filesystem;

namespace assettest {

// Lists the packaged files by walking the build folder and reads the sheets among them to map
// frame names to their plist. Nothing is cached, so each listing scans the disk again.
std::string builtRoot() {
    return QP_BUILD_ASSETS;
}
std::string sourceRoot() {
    return QP_SOURCE_ASSETS;
}
std::string codeRoot() {
    return std::string(QP_SOURCE_ASSETS) + "../src/";
}

std::set<std::string> builtFiles() {
    std::set<std::string> out;
    for (const std::string& root : kBuiltRoots) {
        fs::path dir = fs::path(builtRoot()) / root;
        // A missing folder is skipped, because iterating over it would throw.
        if (!fs::exists(dir)) continue;
        // Generic paths use forward slashes on all platforms, which the prefix tests rely on.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), builtRoot()).generic_string());
    }
    return out;
}

std::map<std::string, std::string> sheetFrames() {
    std::map<std::string, std::string> out;
    for (const std::string& file : builtFiles()) {
        if (!file.starts_with("image/") || !file.ends_with(".plist")) continue;
        std::ifstream in(builtRoot() + file);
        std::stringstream text;
        text << in.rdbuf();
        eng::PlistValue root = eng::parsePlist(text.str(), file);
        // A frame name found in two sheets keeps the later path in sorted order.
        if (const eng::PlistValue* frames = root.find("frames"))
            for (const auto& [name, value] : frames->entries()) out[name] = file;
    }
    return out;
}

void useBuiltAssets() {
    eng::FileUtils::getInstance()->setSearchPaths({builtRoot(), sourceRoot()});
}

}  // namespace assettest
