// The process-wide cache of decoded images: each file is decoded once and shared by every sprite
// that shows it, keyed by its full path. With background loading on (the desktop backend and the
// browser page turn it on), a file's texture is handed out at once with the size its header declares,
// while a background decoder (worker threads, or the browser's own) decodes its pixels; the game thread
// collects them each frame. Off (the headless backend), everything decodes
// at once, in call order, so tests see exact frames.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class PictureDecoder;

class TextureCache {
public:
    using LoadedCallback = std::function<void(std::shared_ptr<Texture>)>;

    static TextureCache* getInstance();
    ~TextureCache();

    // The texture of a PNG file found through FileUtils, decoded on first use (in the background when
    // background loading is on). Throws FileError naming the file when no search path has it,
    // FormatError when it is not a PNG.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // The same, with `loaded` called on the game thread once the pixels are there (during a later
    // frame's update, in the order the loads were asked for; never inside this call).
    void addImageAsync(const std::string& file, LoadedCallback loaded);
    // Registers pixels made at run time (a screenshot, a generated picture) under a key of its own.
    void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
    // The cached texture for a file or key, or nullptr when it has not been loaded.
    std::shared_ptr<Texture> getTextureForKey(const std::string& fileOrKey) const;

    void removeTextureForKey(const std::string& fileOrKey);
    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    // What a scene change calls once the old scene is gone: drops the textures nothing holds that have
    // not been asked for since the last purge (a scene made for the change keeps what it loaded).
    void purgeUnused();
    // How many purges have run: a GPU backend frees the copies of purged textures when it changes.
    unsigned getPurgeCount() const { return mPurges; }
    size_t getTextureCount() const { return mTextures.size(); }

    // ---- background loading
    // On: decodes on worker threads (a decoder already set stays). Off: what is still decoding is waited
    // for, so no texture is left without its pixels.
    void setBackgroundLoading(bool on);
    // Background loading through `decoder` (null: off), after waiting for the decodes of the one before.
    void setBackgroundDecoder(std::unique_ptr<PictureDecoder> decoder);
    bool isBackgroundLoading() const { return mDecoder != nullptr; }
    // Once a frame, on the game thread (the director calls it): hands finished decodes to their
    // textures and runs the callbacks of the loads now complete.
    void update();
    // True while a decode is running or, with a GPU backend, a loaded texture awaits its upload.
    bool isLoading() const;

    // ---- GPU backends
    // A backend that uploads ahead of drawing turns this on; the textures loaded from then on wait in
    // upload order until nextToUpload hands them out (isLoading counts them).
    void setUploadQueue(bool on);
    // The next loaded texture that still awaits its upload, or nullptr. Only textures asked for before the
    // last endUploadFrame go: what a frame asks for (a scene built in it) goes up from the next frame on,
    // so that one frame does not both build a scene and upload its pictures.
    std::shared_ptr<Texture> nextToUpload();
    // What a backend calls once it has drawn a frame.
    void endUploadFrame() { mUploadsDue = mUploads.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& fileOrKey) const;
    std::shared_ptr<Texture> load(const std::string& full);
    void report(const Texture& texture) const;

    struct Waiting {
        std::shared_ptr<Texture> texture;
        LoadedCallback loaded;
    };

    std::map<std::string, std::shared_ptr<Texture>> mTextures;
    std::set<std::string> mAskedSincePurge;
    std::vector<std::shared_ptr<Texture>> mDecoding;  // background decodes not yet adopted
    std::deque<Waiting> mCallbacks;
    bool mUploadQueueOn = false;
    unsigned mPurges = 0;
    std::deque<std::weak_ptr<Texture>> mUploads;
    size_t mUploadsDue = 0;  // how many of mUploads, from the front, may go up now
    std::unique_ptr<PictureDecoder> mDecoder;
};

}  // namespace eng
