// flock on the lock file, and the probes of the folder and its two stores.
#include "data/DataFolder.h"

#include <fcntl.h>
#if __has_include(<linux/fs.h>)
#include <linux/fs.h>
#endif
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Error.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr const char* kLockFile = "quimbel.lock";
constexpr const char* kDbFile = "quimbel_puzzle.db";

std::string withSlash(const std::string& dir) {
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// Lock files held by this process, by folder; they stay open until the process ends.
std::map<std::string, int>& heldLocks() {
    static std::map<std::string, int> locks;
    return locks;
}

std::string readHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder = n > 0 ? std::string(text, size_t(n)) : "";
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return holder;
}

// Why a file that exists cannot be written, or "" (also for a file that does not exist). A file written in
// place must open for writing; one that is replaced through a new file only needs not to be fixed.
std::string fileWriteProblem(const std::string& path, const char* what, bool writtenInPlace) {
    int fd = ::open(path.c_str(), (writtenInPlace ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return "";
        return std::string(what) + " " + path + " cannot be written: " + std::strerror(errno);
    }
    // Root may open an immutable file for writing on some systems and fail only at the write. (A browser's
    // in-memory folder has no such flags.)
#ifdef FS_IOC_GETFLAGS
    int flags = 0;
    const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
#else
    const bool fixed = false;
#endif
    ::close(fd);
    if (fixed) return std::string(what) + " " + path + " cannot be written: it is marked immutable or append-only";
    return "";
}

}  // namespace

std::string DataFolder::lock(const std::string& dir) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> guard(mutex);
    const std::string path = withSlash(dir) + kLockFile;
    if (heldLocks().count(path)) return "";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "the data folder " + dir + " cannot be locked: " + path + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = readHolder(fd);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return "the data folder " + dir + " is in use by another game process" +
                   (holder.empty() ? std::string() : " (process " + holder + ")") + "; close it first";
        }
        return "the data folder " + dir + " cannot be locked: " + path + ": " + std::strerror(error);
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // The holder's id is for the message of a second process only; failing to write it is harmless.
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    heldLocks()[path] = fd;
    return "";
}

std::string DataFolder::writeProblem(const std::string& dir) {
    const std::string folder = withSlash(dir);
    // The folder: SQLite makes its journal there, and the settings store is replaced through a new file.
    std::string pattern = folder + ".write-check-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "the data folder " + dir + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(name.data());

    std::string problem = fileWriteProblem(folder + kDbFile, "the database", true);
    if (!problem.empty()) return problem;
    auto* settings = eng::UserDefault::getInstance();
    problem = fileWriteProblem(settings->getFilePath(), "the settings store", false);
    if (!problem.empty()) return problem;
    try {
        settings->hasKey("");  // loads the store: an unreadable one throws, naming it
    } catch (const eng::FileError& e) {
        return e.what();
    }
    return "";
}
