// What Image.h does the same whichever decoder reads the PNG: premultiplying, and reading a file.
#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace eng {

void premultiplyAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
    const bool inPlace = &rgba == &out;
    out.resize(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Most pixels of a picture are opaque and stay as they are: in place, they are not even written.
        if (a == 255) {
            if (!inPlace) std::copy_n(rgba.begin() + std::ptrdiff_t(i), 4, out.begin() + std::ptrdiff_t(i));
            continue;
        }
        out[i] = uint8_t((rgba[i] * a + 127) / 255);
        out[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        out[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
        out[i + 3] = uint8_t(a);
    }
}

Image loadPng(const std::string& file) {
    return decodePng(FileUtils::getInstance()->getDataFromFile(file), file);
}

}  // namespace eng
