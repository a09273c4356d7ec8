// PNG decoding and encoding with stb_image and stb_image_write (the browser build, where libpng is not
// available as source). The engine's layout is the same: RGBA8, straight alpha, top row first.
#include "engine/render/Image.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Error.h"

namespace eng {

namespace {

// The checks before stb_image reads: it takes an int size and would read other formats' headers.
void checkPng(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) throw FormatError(name, "not a PNG image: the file is empty");
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        throw FormatError(name, "not a PNG image: no PNG signature");
    if (bytes.size() > size_t(INT_MAX)) throw FormatError(name, "PNG image too large");
}

}  // namespace

Image::Size pngSize(const std::vector<uint8_t>& bytes, const std::string& name) {
    checkPng(bytes, name);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels))
        throw FormatError(name, std::string("not a PNG image: ") + stbi_failure_reason());
    return Image::Size{width, height};
}

Image decodePng(const std::vector<uint8_t>& bytes, const std::string& name) {
    checkPng(bytes, name);
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) throw FormatError(name, std::string("damaged PNG image: ") + stbi_failure_reason());
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height) * 4);
    return image;
}

void savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw FormatError(path, "cannot save " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels from " + std::to_string(rgba.size()) + " bytes");
    // Encode into memory first, so a half-written file is never mistaken for a picture.
    std::vector<uint8_t> encoded;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4))
        throw FormatError(path, "cannot encode PNG");
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!out) throw FileError(path, "cannot open for writing");
    if (std::fwrite(encoded.data(), 1, encoded.size(), out.get()) != encoded.size())
        throw FileError(path, "cannot write");
    if (std::fclose(out.release()) != 0) throw FileError(path, "cannot write");
}

}  // namespace eng
