// The process-wide cache of decoded images: each file is decoded once and shared by every sprite
// that shows it, keyed by its full path.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a PNG file found through FileUtils, decoded on first use. Throws FileError naming
    // the file when no search path has it, FormatError when it is not a PNG.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // Registers pixels made at run time (a screenshot, a generated picture) under a key of its own.
    void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
    // The cached texture for a file or key, or nullptr when it has not been loaded.
    std::shared_ptr<Texture> getTextureForKey(const std::string& fileOrKey) const;

    void removeTextureForKey(const std::string& fileOrKey);
    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return mTextures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& fileOrKey) const;
    std::map<std::string, std::shared_ptr<Texture>> mTextures;
};

}  // namespace eng
