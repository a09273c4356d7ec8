// What Image.h does the same whichever decoder reads the PNG: premultiplying, and reading a file.
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace eng {

void premultiplyAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
    out.resize(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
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
