// The folders the game needs before anything else runs: the packaged assets it reads and the data folder
// it writes. The package is found without any path of the machine that built the game: a build tree keeps
// it as assets/ beside the executable, an install under the prefix's share folder (QP_PACKAGE_FROM_BIN,
// relative to the executable's folder); folders given with --assets are searched before it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct StartFolders {
    // A folder the game cannot start with; `status` is the exit status to end with (2 for a folder
    // named on the command line that is not there, 1 otherwise).
    struct Error : std::runtime_error {
        Error(const std::string& what, int status) : std::runtime_error(what), status(status) {}
        int status;
    };

    // The file every package holds: the list of data versions.
    static constexpr const char* kPackageMark = "init/version.txt";

    // The places a package is looked for, beside an executable in `exeFolder`, in order.
    static std::vector<std::string> packageCandidates(const std::string& exeFolder);

    // The search paths for packaged files: each of `assetDirs` (relative ones from the working
    // directory; each must be a folder) and then the first of `candidates` that holds the package mark.
    // Throws Error when no folder of the result holds the mark, naming every folder searched.
    static std::vector<std::string> assetSearchPaths(const std::vector<std::string>& assetDirs,
                                                     const std::vector<std::string>& candidates);

    // Creates the data folder when missing and proves it writable; throws Error naming it.
    static void checkDataFolder(const std::string& dir);
};
