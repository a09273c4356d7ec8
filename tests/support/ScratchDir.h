// A scratch folder for tests with generated pictures and text files, and pixel access.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace qptest {

// A fresh folder under the system's temporary directory, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    const std::string& path() const { return mPath; }
    // Writes a PNG of one colour, or with a border of another colour `border` pixels wide.
    std::string writePng(const std::string& name, int width, int height, eng::Color4B fill) const;
    std::string writeBorderedPng(const std::string& name, int size, int border, eng::Color4B edge,
                                 eng::Color4B fill) const;
    std::string writeText(const std::string& name, const std::string& text) const;

private:
    std::string mPath;
};

// One RGBA pixel of an image held top row first.
inline eng::Color4B pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return eng::Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

}  // namespace qptest
