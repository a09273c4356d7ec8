// PNG decoding and encoding through libpng's simplified API, which converts every colour type, bit
// depth and palette to the one layout the engine uses.
#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/base/Error.h"

namespace eng {

namespace {

// Frees libpng's decoder state on every path out of a function.
struct PngImageGuard {
    png_image* image;
    ~PngImageGuard() { png_image_free(image); }
};

// Reads a PNG's header into `png`; throws FormatError naming the file when it is not a PNG.
void beginRead(png_image& png, const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) throw FormatError(name, "not a PNG image: the file is empty");
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw FormatError(name, std::string("not a PNG image: ") + png.message);
}

}  // namespace

Image::Size pngSize(const std::vector<uint8_t>& bytes, const std::string& name) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{&png};
    beginRead(png, bytes, name);
    return Image::Size{int(png.width), int(png.height)};
}

Image decodePng(const std::vector<uint8_t>& bytes, const std::string& name) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{&png};
    beginRead(png, bytes, name);
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))
        throw FormatError(name, std::string("damaged PNG image: ") + png.message);
    return image;
}

void savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw FormatError(path, "cannot save " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels from " + std::to_string(rgba.size()) + " bytes");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    PngImageGuard guard{&png};

    // Encode into memory first, so a half-written file is never mistaken for a picture.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, rgba.data(), 0, nullptr))
        throw FormatError(path, std::string("cannot encode PNG: ") + png.message);
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, rgba.data(), 0, nullptr))
        throw FormatError(path, std::string("cannot encode PNG: ") + png.message);

    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!out) throw FileError(path, "cannot open for writing");
    if (std::fwrite(encoded.data(), 1, size, out.get()) != size) throw FileError(path, "cannot write");
    if (std::fclose(out.release()) != 0) throw FileError(path, "cannot write");
}

}  // namespace eng
