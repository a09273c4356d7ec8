// Makes a file or folder unwritable for the test's user for the object's lifetime: immutable when the tests
// run as root (whom permissions do not stop), without write permission otherwise.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qptest {

// done() is false when the system allows neither (then nothing was changed).
class Unwritable {
public:
    explicit Unwritable(std::string path) : mPath(std::move(path)) {
        if (::geteuid() != 0) {
            mPerms = std::filesystem::status(mPath).permissions();
            std::filesystem::permissions(mPath, std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                            std::filesystem::perm_options::remove);
            mDone = true;
            return;
        }
        mDone = setImmutable(true);
    }
    ~Unwritable() {
        if (!mDone) return;
        if (::geteuid() != 0) std::filesystem::permissions(mPath, mPerms);
        else setImmutable(false);
    }
    bool done() const { return mDone; }

private:
    bool setImmutable(bool on) {
        int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    std::string mPath;
    std::filesystem::perms mPerms{};
    bool mDone = false;
};

}  // namespace qptest
