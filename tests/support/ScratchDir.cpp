// Scratch folders with generated pictures and files for tests.
#include "support/ScratchDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"

namespace qptest {

// Gives a test a private folder and fills it with generated files. The process id in the folder's
// name keeps test programs running side by side apart, while two live objects of the same name in
// one process would share a folder, the second emptying it first. The stored path ends in a slash,
// so the writers simply append a name, and they return the full path for loading.
ScratchDir::ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("qp_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    mPath = dir.string() + "/";
}

ScratchDir::~ScratchDir() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string ScratchDir::writePng(const std::string& name, int width, int height, eng::Color4B fill) const {
    std::filesystem::create_directories(std::filesystem::path(mPath + name).parent_path());
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {fill.r, fill.g, fill.b, fill.a});
    eng::savePng(mPath + name, width, height, rgba);
    return mPath + name;
}

std::string ScratchDir::writeBorderedPng(const std::string& name, int size, int border, eng::Color4B edge,
                                         eng::Color4B fill) const {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With size 4 and border 1 the inner 2 x 2 pixels get the fill and the other 12 the
            // edge colour.
            bool onEdge = x < border || y < border || x >= size - border || y >= size - border;
            eng::Color4B c = onEdge ? edge : fill;
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    eng::savePng(mPath + name, size, size, rgba);
    return mPath + name;
}

std::string ScratchDir::writeText(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(mPath + name).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(mPath + name, std::ios::binary) << text;
    return mPath + name;
}

}  // namespace qptest
