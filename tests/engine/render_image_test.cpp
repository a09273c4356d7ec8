// PNG decoding and encoding, premultiplying, and the texture cache that decodes each file once.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Error.h"
#include "render_test_util.h"

using namespace eng;

namespace {

class ImageTest : public rendertest::RenderTest {};

// Red and blue depend on x, green and alpha on y, so swapped channels or flipped rows show up in a
// comparison. In the 5 x 3 picture whose pixels are compared all values fit a byte; in the 8 x 8
// one the casts wrap, which does no harm there.
Color4B gradient(int x, int y) {
    return Color4B(uint8_t(x * 40), uint8_t(y * 60), uint8_t(200 - x * 10), uint8_t(255 - y * 80));
}

TEST_F(ImageTest, SavedPixelsDecodeBackTopRowFirstWithStraightAlpha) {
    std::string path = writePng("gradient.png", 5, 3, gradient);
    Image image = loadPng(path);
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Rows are packed without padding, four bytes to a pixel, with row 0 at the top.
            const uint8_t* p = &image.rgba[size_t(y * 5 + x) * 4];
            Color4B expected = gradient(x, y);
            EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), expected) << x << "," << y;
        }
    // A half-transparent pixel keeps its colour (not premultiplied).
    EXPECT_EQ(image.rgba[size_t(2 * 5 + 4) * 4 + 3], 255 - 2 * 80);
    // Pixel (4, 2) has alpha 95 and red 160. Premultiplied, the red would have come back as about
    // 60.
    EXPECT_EQ(image.rgba[size_t(2 * 5 + 4) * 4 + 0], 4 * 40);
}

TEST_F(ImageTest, PremultiplyingScalesColourByAlphaInPlaceOrIntoAnotherBuffer) {
    // Opaque, see-through and partly transparent pixels, each rounded to the nearest value.
    const std::vector<uint8_t> straight{10, 20, 30, 255, 200, 100, 50, 0, 200, 100, 1, 128, 255, 255, 255, 1};
    // Each colour is multiplied by alpha / 255: 200 * 128 / 255 is 100.4, giving 100. The 1 at
    // alpha 128 becomes 0.502 and must round up to 1, which plain truncation would turn into 0.
    const std::vector<uint8_t> expected{10, 20, 30, 255, 0, 0, 0, 0, 100, 50, 1, 128, 1, 1, 1, 1};
    std::vector<uint8_t> other{7, 7, 7, 7};  // a used buffer of another size
    premultiplyAlpha(straight, other);
    EXPECT_EQ(other, expected);
    std::vector<uint8_t> inPlace = straight;
    // Input and output are the same vector here, so the function may not clear or refill its
    // output before it has read the input.
    premultiplyAlpha(inPlace, inPlace);
    EXPECT_EQ(inPlace, expected);
}

TEST_F(ImageTest, BadInputNamesTheFile) {
    std::ofstream(dir / "text.png") << "this is not a picture";
    std::ofstream(dir / "empty.png");
    std::string truncated;
    {
        std::string good = writePng("good.png", 8, 8, gradient);
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half the file still holds the PNG signature, so this case gets past a check of the first
        // bytes and has to fail later, in decoding. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before loadPng reads them.
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const char* name : {"text.png", "empty.png", "cut.png"}) {
        try {
            loadPng(dir / name);
            ADD_FAILURE() << name << " decoded";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.path(), dir / name);
            EXPECT_NE(std::string(e.what()).find(dir / name), std::string::npos) << e.what();
        }
    }
    // The two error types differ in meaning: FileError when a file cannot be opened or created,
    // FormatError when the data itself is wrong, such as 4 bytes for a 2 x 2 picture that needs
    // 16.
    EXPECT_THROW(loadPng(dir / "absent.png"), FileError);
    EXPECT_THROW(savePng(dir / "no/such/dir/out.png", 1, 1, {0, 0, 0, 0}), FileError);
    EXPECT_THROW(savePng(dir / "short.png", 2, 2, {0, 0, 0, 0}), FormatError);
}

TEST_F(ImageTest, TextureCacheDecodesEachFullPathOnce) {
    writePng("a.png", 4, 2, gradient);
    auto first = TextureCache::getInstance()->addImage("a.png");
    auto again = TextureCache::getInstance()->addImage(dir / "a.png");  // the same file by its full path
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->getPath(), dir / "a.png");
    EXPECT_EQ(first->getContentSize(), Size(4, 2));
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("a.png"), first);

    writePng("b.png", 1, 1, gradient);
    // The returned pointer is dropped, which leaves the cache as the only holder and makes this
    // texture the one to be removed below.
    TextureCache::getInstance()->addImage("b.png");
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 2u);
    TextureCache::getInstance()->removeUnusedTextures();  // only `first` is still held
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
    // The lookup does not load: a removed picture gives null although its file is still there.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("a.png"), first);
}

TEST_F(ImageTest, MissingImageThrowsFileErrorNamingIt) {
    try {
        TextureCache::getInstance()->addImage("image/none.png");
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The error carries the name as it was asked for, since no full path was found for it.
        EXPECT_EQ(e.path(), "image/none.png");
    }
    // A failed load leaves no entry behind.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

}  // namespace
