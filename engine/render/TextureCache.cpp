// Texture cache: resolves files through FileUtils and decodes each full path once.
#include "engine/render/TextureCache.h"

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& fileOrKey) const {
    if (mTextures.count(fileOrKey)) return fileOrKey;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileOrKey);
    return full.empty() ? fileOrKey : full;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (file.empty()) throw FileError(file, "no image file named");
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) throw FileError(file, "image not found in any search path");
    if (auto found = mTextures.find(full); found != mTextures.end()) return found->second;
    Image image = decodePng(FileUtils::getInstance()->getDataFromFile(full), full);
    auto texture = std::make_shared<Texture>(full, image.width, image.height, std::move(image.rgba));
    mTextures.emplace(full, texture);
    return texture;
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
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(mTextures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
