// The temporary file, fsync, rename and folder fsync of a whole-file replacement.
#include "engine/platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/Error.h"

namespace eng {

namespace {

// Replaces a file by writing a sibling temporary file, flushing it and renaming it over the
// target. A write may take only part of the data or be interrupted by a signal, so writing loops
// until all bytes are accepted. Until the rename, a failure removes the temporary file and leaves
// the target untouched.
void writeAll(int fd, const std::string& data, const std::string& path) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(path, std::string("write failed: ") + std::strerror(errno));
        done += size_t(n);
    }
}

}  // namespace

void replaceFileDurably(const std::string& path, const std::string& content) {
    std::string pattern = path + ".tmp-XXXXXX";
    // mkostemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const std::string tmp(name.data());
    if (fd < 0) throw FileError(tmp, std::string("cannot create a temporary file: ") + std::strerror(errno));
    ::fchmod(fd, 0644);
    try {
        writeAll(fd, content, tmp);
        // Must come before the rename, or a power loss could leave the new name on unwritten data.
        if (::fsync(fd) != 0) throw FileError(tmp, "flush to disk failed");
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const int error = errno;
        ::unlink(tmp.c_str());
        throw FileError(path, std::string("cannot replace the file: ") + std::strerror(error));
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, which means the current directory.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace eng
