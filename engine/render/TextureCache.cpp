// Texture cache: resolves files through FileUtils and decodes each full path once, at once or through
// the background decoder.
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

// Defined here, where PictureDecoder is a complete type, as the unique_ptr member needs it to
// delete the decoder.
TextureCache::~TextureCache() = default;

// Exact keys come first, so a texture registered under its own key is found without a file search.
// A name that resolves to nothing is returned as it is and simply misses in the map.
std::string TextureCache::keyFor(const std::string& fileOrKey) const {
    if (mTextures.count(fileOrKey)) return fileOrKey;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileOrKey);
    return full.empty() ? fileOrKey : full;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& full) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(full);
    if (!mDecoder) return Texture::fromFile(full, decodePng(bytes, full));
    // The header is read here, so a file that is no PNG fails the call as before; the pixels follow.
    Image::Size size = pngSize(bytes, full);
    auto pending = std::make_shared<PendingPixels>(std::move(bytes), full, mUploadQueueOn);
    mDecoder->start(pending);
    auto texture = std::make_shared<Texture>(full, size.width, size.height, pending, true);
    // This reference also raises the use count, so no purge drops the texture from the cache while
    // it is decoding.
    mDecoding.push_back(texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (file.empty()) throw FileError(file, "no image file named");
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) throw FileError(file, "image not found in any search path");
    // Recorded on cache hits too, so asking for a texture again spares it from the next purge.
    mAskedSincePurge.insert(full);
    if (auto found = mTextures.find(full); found != mTextures.end()) return found->second;
    auto texture = load(full);
    // Reached only when load() did not throw, so a bad file leaves no entry and the next request
    // tries it again.
    mTextures.emplace(full, texture);
    if (mUploadQueueOn) mUploads.push_back(texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, LoadedCallback loaded) {
    // If addImage throws, nothing is queued and `loaded` is never called. An image already cached
    // still waits for the next update().
    mCallbacks.push_back(Waiting{addImage(file), std::move(loaded)});
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    mTextures[key] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& fileOrKey) const {
    auto found = mTextures.find(keyFor(fileOrKey));
    return found == mTextures.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& fileOrKey) {
    mTextures.erase(keyFor(fileOrKey));
}

void TextureCache::removeAllTextures() {
    mTextures.clear();
    mAskedSincePurge.clear();
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference; sprites, running decodes and waiting callbacks each
    // add to it.
    std::erase_if(mTextures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::purgeUnused() {
    std::erase_if(mTextures, [this](const auto& entry) {
        return entry.second.use_count() == 1 && !mAskedSincePurge.count(entry.first);
    });
    // The spared textures get one round only: unless asked for again or held by then, they go at
    // the next purge.
    mAskedSincePurge.clear();
    ++mPurges;
}

void TextureCache::setBackgroundLoading(bool on) {
    if (on && !mDecoder) setBackgroundDecoder(makeThreadedDecoder());
    if (!on) setBackgroundDecoder(nullptr);
}

void TextureCache::setBackgroundDecoder(std::unique_ptr<PictureDecoder> decoder) {
    if (mDecoder) {
        // Whatever is still decoding is waited for, so no texture is left without its pixels.
        for (const auto& texture : mDecoding) texture->getPixels();
        // Runs while the old decoder is still set, to empty mDecoding; callbacks now due are
        // called from here as well.
        update();
    }
    mDecoder = std::move(decoder);
}

void TextureCache::report(const Texture& texture) const {
    if (!texture.getLoadError().empty())
        std::fprintf(stderr, "texture: %s (drawn transparent)\n", texture.getLoadError().c_str());
}

void TextureCache::update() {
    if (mDecoder) mDecoder->poll();
    std::erase_if(mDecoding, [this](const std::shared_ptr<Texture>& texture) {
        if (!texture->adoptLoaded()) return false;
        report(*texture);
        return true;
    });
    // Callbacks in request order; one still loading holds back none of the others.
    std::deque<Waiting> due;
    // Due callbacks are moved out before any runs, because one may call addImageAsync and so
    // change mCallbacks.
    std::erase_if(mCallbacks, [&due](Waiting& waiting) {
        if (!waiting.texture->isLoaded()) return false;
        due.push_back(std::move(waiting));
        return true;
    });
    for (Waiting& waiting : due)
        if (waiting.loaded) waiting.loaded(waiting.texture);
}

bool TextureCache::isLoading() const {
    if (!mDecoding.empty()) return true;
    // Uploads whose texture is gone do not count, or the cache could seem busy with nothing left
    // to load.
    for (const auto& waiting : mUploads)
        if (!waiting.expired()) return true;
    return false;
}

void TextureCache::setUploadQueue(bool on) {
    mUploadQueueOn = on;
    if (!on) mUploads.clear();
    // Nothing may go up until the next endUploadFrame(), whichever way the queue was switched.
    mUploadsDue = 0;
}

// Looks at the first mUploadsDue entries only. With three due, the first gone, the second still
// decoding and the third loaded, it erases the first, passes over the second and returns the
// third, leaving mUploadsDue at 1.
std::shared_ptr<Texture> TextureCache::nextToUpload() {
    mUploadsDue = std::min(mUploadsDue, mUploads.size());
    // The end is worked out anew on each pass, since erasing shifts the entries and lowers
    // mUploadsDue.
    for (auto it = mUploads.begin(); it != mUploads.begin() + std::ptrdiff_t(mUploadsDue);) {
        std::shared_ptr<Texture> texture = it->lock();
        if (!texture) {
            it = mUploads.erase(it);
            --mUploadsDue;
            continue;
        }
        if (texture->isLoaded()) {
            mUploads.erase(it);
            --mUploadsDue;
            return texture;
        }
        ++it;
    }
    return nullptr;
}

}  // namespace eng
