// Helpers shared by the fuzz targets: the input as text, and a private scratch folder for readers that
// take a file or a folder rather than a string.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own (in memory when /dev/shm exists), emptied by clear().
class Scratch {
public:
    explicit Scratch(const std::string& name) {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        mDir = (base / ("qp-fuzz-" + name + "-" + std::to_string(::getpid()))).string();
        clear();
    }
    const std::string& dir() const { return mDir; }
    std::string path(const std::string& relative) const { return mDir + "/" + relative; }
    void clear() const {
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    // Writes `contents` to a file of the folder (its parent folders made first); returns its path.
    std::string write(const std::string& relative, const std::string& contents) const {
        const std::string file = path(relative);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

private:
    std::string mDir;
};

}  // namespace fuzz
