// PNG files in and out: decoding into RGBA8 (straight alpha, top row first) and encoding for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    struct Size {
        int width = 0, height = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first, straight alpha
};

// Decodes PNG bytes of any colour type and bit depth. `name` is the file the bytes came from; a
// FormatError naming it is thrown when the bytes are not a valid PNG.
Image decodePng(const std::vector<uint8_t>& bytes, const std::string& name);

// The width and height a PNG's header declares, without decoding its pixels (cheap: only the chunks
// before the image data are read). FormatError naming `name` when the bytes are not a PNG.
Image::Size pngSize(const std::vector<uint8_t>& bytes, const std::string& name);

// Straight-alpha RGBA to premultiplied, into `out` (which may be `rgba` itself), as GPUs blend it.
void premultiplyAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out);

// Reads and decodes a PNG file found through FileUtils; FileError when it cannot be read.
Image loadPng(const std::string& file);

// Writes RGBA8 pixels (top row first, straight alpha) as a PNG file; FileError naming the path when
// it cannot be written, FormatError when the size and the pixel count disagree.
void savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
