// Files: packaged assets found through search paths, and the writable directory for the player's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Packaged files are looked up in each search path in turn (each ends with a separator).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }
    // The full path of a packaged file, or "" when no search path has it. Absolute paths stand as given.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Throws FileError naming the file when it is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // The directory for the database and settings, ending with a separator; created when missing.
    // Default: $XDG_DATA_HOME/quimbel-puzzle/ (or ~/.local/share/quimbel-puzzle/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    static std::string defaultWritablePath();
    // Creates a directory and its parents; throws FileError when it cannot.
    static void createDirectories(const std::string& path);
    // Creates the directory when missing and proves that a file can be written in it (a trial file is
    // made and removed); throws FileError naming the directory when it cannot.
    static void checkWritableDirectory(const std::string& path);

private:
    FileUtils() = default;
    std::vector<std::string> mSearchPaths;
    mutable std::string mWritablePath;
};

}  // namespace eng
