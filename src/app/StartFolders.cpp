// Finding the packaged assets and checking the data folder at start.
#include "app/StartFolders.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Normalises the text of the path without touching the disk and ends it with a slash:
// "bin/../assets" becomes "assets/".
std::string folderName(const fs::path& path) {
    std::string s = path.lexically_normal().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// The error_code form makes a missing or unreadable folder count as holding no package instead of
// throwing.
bool holdsPackage(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / StartFolders::kPackageMark, ec);
}

}  // namespace

// With an unknown executable folder no candidate is given; a bare "assets" would otherwise be
// looked up in the working directory.
std::vector<std::string> StartFolders::packageCandidates(const std::string& exeFolder) {
    if (exeFolder.empty()) return {};
    const fs::path exe(exeFolder);
    return {folderName(exe / "assets"), folderName(exe / QP_PACKAGE_FROM_BIN)};
}

std::vector<std::string> StartFolders::assetSearchPaths(const std::vector<std::string>& assetDirs,
                                                        const std::vector<std::string>& candidates) {
    std::vector<std::string> paths;
    bool marked = false;
    for (const std::string& dir : assetDirs) {
        std::error_code ec;
        const std::string folder = folderName(fs::absolute(dir, ec));
        // ec still holds the result of fs::absolute here, so it is tested before is_directory
        // reuses it.
        if (ec || !fs::is_directory(folder, ec)) throw Error("--assets: no folder '" + dir + "'", 2);
        paths.push_back(folder);
        // Remembers whether a folder from the command line holds the mark, which lets the game
        // start even when no candidate does.
        marked = marked || holdsPackage(folder);
    }
    for (const std::string& candidate : candidates) {
        if (holdsPackage(candidate)) {
            paths.push_back(candidate);
            return paths;
        }
    }
    if (marked) return paths;
    std::string searched;
    for (const std::string& p : paths) searched += (searched.empty() ? "" : ", ") + p;
    for (const std::string& c : candidates) searched += (searched.empty() ? "" : ", ") + c;
    if (searched.empty()) searched = "nothing (the executable's folder is unknown)";
    throw Error(std::string("no packaged assets found: searched ") + searched + " for " + kPackageMark +
                    "; reinstall the game or name the assets folder with --assets DIR",
                1);
}

void StartFolders::checkDataFolder(const std::string& dir) {
    try {
        eng::FileUtils::checkWritableDirectory(dir);
    } catch (const eng::FileError& e) {
        // Rethrown as Error so that main() prints this advice and ends with its status, not with
        // the general fatal error.
        throw Error(std::string("cannot keep the game's data: ") + e.what() +
                        " (choose another folder with --data-dir DIR)",
                    1);
    }
}
