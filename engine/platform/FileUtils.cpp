// Packaged-file lookup and the writable directory.
#include "engine/platform/FileUtils.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Error.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Resolves asset names against an ordered list of search paths, reads whole files, and manages the
// folder for the player's data. Reading goes through the path lookup, so both accept the same
// names. Folders are stored with a trailing separator, which lets the lookup simply join strings.
// The writable folder is chosen on first use and created whenever it is asked for.
std::string withSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    mSearchPaths.clear();
    for (const auto& p : paths) mSearchPaths.push_back(withSeparator(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSeparator(path);
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), p);
    } else {
        mSearchPaths.push_back(p);
    }
}

// The first search path holding a regular file wins, so a path added at the front overrides later
// ones. The error-code overload makes an unreachable folder count as a miss instead of throwing.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    std::error_code ec;
    if (filename.front() == '/') return fs::is_regular_file(filename, ec) ? filename : "";
    for (const auto& dir : mSearchPaths) {
        std::string candidate = dir + filename;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) throw FileError(filename, "file not found in the asset search paths");
    // Opening at the end makes tellg report the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw FileError(path, "cannot open file for reading");
    // One read of the whole file: fonts and sheets are megabytes, and byte-wise reading is slow.
    std::streamoff size = in.tellg();
    if (size < 0) throw FileError(path, "cannot tell the file's size");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and returns an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw FileError(path, "read error");
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> bytes = getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A variable set to nothing counts as unset. With only HOME=/home/u the result starts with
    // /home/u/.local/share/.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return withSeparator(base) + "quimbel-puzzle/";
}

void FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // A directory that already exists is no error.
    if (ec || !fs::is_directory(path)) throw FileError(path, "cannot create directory: " + ec.message());
}

void FileUtils::checkWritableDirectory(const std::string& path) {
    createDirectories(path);
    // Permission bits alone do not tell (a read-only mount, or a user who may ignore them), so try.
    const fs::path trial = fs::path(path) / (".write-test-" + std::to_string(::getpid()));
    {
        // The process id in the name keeps two processes testing the same folder from sharing a
        // trial file.
        std::ofstream out(trial, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Closing flushes the buffered bytes, so a full disk shows in the stream state tested
        // next.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(trial, ignored);
            throw FileError(path, "the directory is not writable");
        }
    }
    std::error_code ec;
    fs::remove(trial, ec);
}

std::string FileUtils::getWritablePath() const {
    if (mWritablePath.empty()) mWritablePath = defaultWritablePath();
    createDirectories(mWritablePath);
    return mWritablePath;
}

// Creates nothing yet; an empty path makes getWritablePath return to the default.
void FileUtils::setWritablePath(const std::string& path) { mWritablePath = withSeparator(path); }

}  // namespace eng
