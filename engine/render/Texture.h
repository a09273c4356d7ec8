// A decoded image held in memory (RGBA, 8 bits a channel, straight alpha, first row at the top) and
// the handle a GPU backend keeps for it. A texture loaded in the background knows its size at once and
// gets its pixels when the loader is done; one loaded from a file may drop its pixel copy once a GPU
// holds it, and decodes the file again should anyone ask for the pixels later.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Image.h"

namespace eng {

// A file's bytes waiting to be decoded, by a loader thread or, when the game thread needs the pixels
// before a loader has started on them, by the game thread itself; the game thread takes the result.
class PendingPixels {
public:
    // `premultiplied`: the decode also premultiplies the pixels for a GPU upload.
    PendingPixels(std::vector<uint8_t> bytes, std::string name, bool premultiplied)
        : mBytes(std::move(bytes)), mName(std::move(name)), mPremultiplied(premultiplied) {}
    bool isPremultiplied() const { return mPremultiplied; }
    const std::string& name() const { return mName; }
    // The file's bytes, until a decode takes them on (read on the game thread by a decoder that hands them
    // to a decoder of its own, right after it got them).
    const std::vector<uint8_t>& bytes() const { return mBytes; }
    // Decodes the bytes unless another thread already took them on; false then.
    bool decode();
    // Takes pixels decoded elsewhere (straight alpha), unless a decode took the bytes on meanwhile; false
    // then, and the pixels are dropped.
    bool offer(Image image);
    // Called with the decoded image, or with the reason it could not decode.
    void finish(Image image);
    void fail(std::string message);
    bool isDone() const;
    void wait() const;
    // After isDone(): the image (moved out) and the failure ("" when it decoded).
    Image take();
    std::string error() const;

private:
    bool claim();
    void complete(Image image);

    mutable std::mutex mMutex;
    mutable std::condition_variable mDone;
    std::vector<uint8_t> mBytes;
    std::string mName;
    bool mPremultiplied;
    bool mClaimed = false;
    bool mFinished = false;
    Image mImage;
    std::string mError;
};

class Texture {
public:
    Texture(std::string path, int width, int height, std::vector<uint8_t> rgba)
        : mPath(std::move(path)), mWidth(width), mHeight(height), mPixels(std::move(rgba)) {}
    // A texture of a file whose pixels `pending` will bring; `reloadable` when the pixels may be
    // dropped after a GPU upload and decoded again from `path` on demand.
    Texture(std::string path, int width, int height, std::shared_ptr<PendingPixels> pending, bool reloadable);
    // A file's texture decoded now, which may drop its pixels after the upload like the one above.
    static std::shared_ptr<Texture> fromFile(std::string path, Image image);

    const std::string& getPath() const { return mPath; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    // The pixels: waits for a background decode still running, and decodes the file again when the
    // copy was dropped. A picture that failed to decode reads as transparent (see getLoadError).
    const std::vector<uint8_t>& getPixels() const;
    // Incremented whenever the pixels change, so a backend knows to upload them again.
    unsigned getVersion() const { return mVersion; }
    void replacePixels(int width, int height, std::vector<uint8_t> rgba) {
        mWidth = width;
        mHeight = height;
        mPixels = std::move(rgba);
        mPremultiplied.clear();
        mPending.reset();
        mDropped = false;
        mReloadable = false;
        ++mVersion;
    }

    // False while a background decode has not been handed over (see adoptLoaded).
    bool isLoaded() const { return !mPending; }
    // Takes the pixels of a finished background decode, never waiting; true once none is pending.
    bool adoptLoaded() const;
    // How many times, over the process, a texture's pixels were needed before its background decode was
    // handed in, so that the game thread decoded or waited for them (a frame that stalled).
    static unsigned long lateDecodes();
    // Why the picture's pixels could not be decoded ("" when they could).
    const std::string& getLoadError() const { return mLoadError; }
    // Frees the pixel copy of a texture that can decode its file again (a GPU holds it now); runtime
    // pictures keep theirs.
    void dropPixels();
    bool hasPixelCopy() const { return !mPending && !mDropped; }
    // Pixels a loader premultiplied for the GPU (a file's texture loaded in the background for a GPU
    // backend), or null; getPixels() then decodes the file again for straight ones.
    const std::vector<uint8_t>* getPremultipliedPixels() const;

    // Sampling wished by the game: wrap by repeating the picture (tiled backgrounds) instead of clamping
    // at its edges. Filtering is linear either way.
    bool repeatWrap = false;

    // Backend data (a GPU texture id), owned by the backend.
    uintptr_t backendHandle = 0;
    unsigned backendVersion = 0;

private:
    void adopt(Image image, const std::string& error, bool premultiplied = false) const;
    void finishPending() const;

    std::string mPath;
    int mWidth, mHeight;
    mutable std::vector<uint8_t> mPixels;
    mutable std::vector<uint8_t> mPremultiplied;
    mutable std::shared_ptr<PendingPixels> mPending;
    mutable std::string mLoadError;
    mutable bool mDropped = false;
    bool mReloadable = false;
    unsigned mVersion = 1;
};

}  // namespace eng
