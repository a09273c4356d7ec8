// Textures whose pixels come from a loader thread, and the pixel copy dropped after a GPU upload.
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/base/Error.h"

namespace eng {

// Whichever of decode() and offer() comes first wins; the other gets false and must leave mBytes
// alone.
bool PendingPixels::claim() {
    std::lock_guard lock(mMutex);
    if (mClaimed) return false;
    mClaimed = true;
    return true;
}

void PendingPixels::complete(Image image) {
    if (mPremultiplied) premultiplyAlpha(image.rgba, image.rgba);
    finish(std::move(image));
}

// True means this call did the work, not that it succeeded: a failed decode also returns true and
// leaves its reason in error().
bool PendingPixels::decode() {
    if (!claim()) return false;
    // Only the claimer touches the bytes from here on.
    const std::vector<uint8_t> bytes = std::move(mBytes);
    // An exception that escaped here would leave mFinished false, and wait() would block for good.
    try {
        complete(decodePng(bytes, mName));
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return true;
}

bool PendingPixels::offer(Image image) {
    if (!claim()) return false;
    // Assigning an empty vector gives the memory back; the file's bytes are not needed any more.
    mBytes = std::vector<uint8_t>();
    complete(std::move(image));
    return true;
}

void PendingPixels::finish(Image image) {
    {
        std::lock_guard lock(mMutex);
        mImage = std::move(image);
        mFinished = true;
    }
    // Notified after the lock is released, so a woken thread does not run straight into it.
    mDone.notify_all();
}

void PendingPixels::fail(std::string message) {
    {
        std::lock_guard lock(mMutex);
        mError = std::move(message);
        mFinished = true;
    }
    mDone.notify_all();
}

bool PendingPixels::isDone() const {
    std::lock_guard lock(mMutex);
    return mFinished;
}

void PendingPixels::wait() const {
    std::unique_lock lock(mMutex);
    mDone.wait(lock, [this] { return mFinished; });
}

// Moves the image out, so it can be taken once only.
Image PendingPixels::take() {
    std::lock_guard lock(mMutex);
    return std::move(mImage);
}

std::string PendingPixels::error() const {
    std::lock_guard lock(mMutex);
    return mError;
}

Texture::Texture(std::string path, int width, int height, std::shared_ptr<PendingPixels> pending, bool reloadable)
    : mPath(std::move(path)), mWidth(width), mHeight(height), mPending(std::move(pending)), mReloadable(reloadable) {}

std::shared_ptr<Texture> Texture::fromFile(std::string path, Image image) {
    auto texture = std::make_shared<Texture>(std::move(path), image.width, image.height, std::move(image.rgba));
    texture->mReloadable = true;
    return texture;
}

// Const because getPixels() fills the pixels lazily; the members it changes are mutable. Callers
// pass an image and error that no longer depend on mPending, so it can be released first.
void Texture::adopt(Image image, const std::string& error, bool premultiplied) const {
    mPending.reset();
    mLoadError = error;
    if (error.empty() && image.width == mWidth && image.height == mHeight) {
        if (premultiplied) {
            // Straight pixels, should anyone want them, are decoded from the file again.
            mPremultiplied = std::move(image.rgba);
            // Only premultiplied pixels are held now, so getPixels() must reload the file for
            // straight ones.
            mDropped = true;
        } else {
            mPixels = std::move(image.rgba);
        }
        return;
    }
    if (mLoadError.empty()) mLoadError = mPath + ": the picture changed size while it was loaded";
    // Drawn as transparent, at the size the sprites were laid out with.
    mPixels.assign(size_t(mWidth) * size_t(mHeight) * 4, 0);
}

bool Texture::adoptLoaded() const {
    if (!mPending) return true;
    if (!mPending->isDone()) return false;
    adopt(mPending->take(), mPending->error(), mPending->isPremultiplied());
    return true;
}

namespace {
std::atomic<unsigned long> gLateDecodes{0};
}

unsigned long Texture::lateDecodes() { return gLateDecodes; }

// When decode() returns false, another thread has claimed the bytes and wait() lasts until it
// ends. Either way the result is ready, so adoptLoaded() succeeds.
void Texture::finishPending() const {
    if (!mPending) return;
    ++gLateDecodes;
    // Not started yet: decoding here is quicker than waiting for the loaders' queue.
    if (!mPending->decode()) mPending->wait();
    adoptLoaded();
}

const std::vector<uint8_t>& Texture::getPixels() const {
    finishPending();
    if (mDropped) {
        // Cleared before loading, so a file that fails to reload is not tried again on each call;
        // adopt() then leaves transparent pixels and the error.
        mDropped = false;
        try {
            Image image = loadPng(mPath);
            adopt(std::move(image), "");
        } catch (const EngineError& e) {
            adopt(Image{}, e.what());
        }
    }
    return mPixels;
}

const std::vector<uint8_t>* Texture::getPremultipliedPixels() const {
    finishPending();
    return mPremultiplied.empty() ? nullptr : &mPremultiplied;
}

void Texture::dropPixels() {
    mPremultiplied = std::vector<uint8_t>();
    // Straight pixels stay when they could not be had again: runtime pictures, and failed ones,
    // whose transparent pixels stand in for the file. The premultiplied copy goes in any case.
    if (!mReloadable || mPending || mDropped || !mLoadError.empty()) return;
    mPixels = std::vector<uint8_t>();
    mDropped = true;
}

}  // namespace eng
