// A decoded image held in memory (RGBA, 8 bits a channel, straight alpha, first row at the top) and
// the handle a GPU backend keeps for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

class Texture {
public:
    Texture(std::string path, int width, int height, std::vector<uint8_t> rgba)
        : mPath(std::move(path)), mWidth(width), mHeight(height), mPixels(std::move(rgba)) {}
    const std::string& getPath() const { return mPath; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    const std::vector<uint8_t>& getPixels() const { return mPixels; }
    // Incremented whenever the pixels change, so a backend knows to upload them again.
    unsigned getVersion() const { return mVersion; }
    void replacePixels(int width, int height, std::vector<uint8_t> rgba) {
        mWidth = width;
        mHeight = height;
        mPixels = std::move(rgba);
        ++mVersion;
    }

    // Sampling wished by the game: wrap by repeating the picture (tiled backgrounds) instead of clamping
    // at its edges. Filtering is linear either way.
    bool repeatWrap = false;

    // Backend data (a GPU texture id), owned by the backend.
    uintptr_t backendHandle = 0;
    unsigned backendVersion = 0;

private:
    std::string mPath;
    int mWidth, mHeight;
    std::vector<uint8_t> mPixels;
    unsigned mVersion = 1;
};

}  // namespace eng
