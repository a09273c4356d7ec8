// A fresh writable directory for one test: the database and the settings store live there, and packaged
// files can be written under its "package/" folder, which becomes the only asset search path. The folder
// is removed again when the object goes away.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace qptest {

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp-data-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        mPath = std::string(mkdtemp(buffer.data())) + "/";
        auto* files = eng::FileUtils::getInstance();
        mOldSearchPaths = files->getSearchPaths();
        files->setWritablePath(mPath);
        files->setSearchPaths({packagePath()});
        eng::UserDefault::getInstance()->setFilePath(mPath + "UserDefault.txt");
    }
    ~TempDataDir() {
        eng::FileUtils::getInstance()->setSearchPaths(mOldSearchPaths);
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // The writable directory, ending with a separator.
    const std::string& path() const { return mPath; }
    std::string packagePath() const { return mPath + "package/"; }

    // Writes a packaged file (a path relative to the package folder), creating its folders.
    void writePackaged(const std::string& relative, const std::string& content) const {
        writeFile(packagePath() + relative, content);
    }
    static void writeFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Forgets the settings loaded in memory, as a restart of the game would.
    static void restartSettings() { eng::UserDefault::getInstance()->reload(); }

private:
    std::string mPath;
    std::vector<std::string> mOldSearchPaths;
};

}  // namespace qptest
