// Shared pieces of the render tests: a scratch directory, clean caches and search paths, PNG fixtures
// made on the fly, and drawing a node tree into a list.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace rendertest {

// A fresh directory, removed with everything in it at the end of the test; its path ends with '/'.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp_render_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        mPath = std::string(buffer.data()) + "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

// Clean texture, frame and shader caches, a scratch directory as the only search path, and the
// previous search paths and pool restored afterwards.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedSearchPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({dir.path()});
        clearCaches();
    }
    void TearDown() override {
        eng::AutoreleasePool::getInstance().clear();
        clearCaches();
        eng::FileUtils::getInstance()->setSearchPaths(mSavedSearchPaths);
    }
    static void clearCaches() {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::ShaderCache::getInstance()->removeAll();
    }

    // Writes a PNG into the scratch directory whose pixel (x, y) (top row first) is colorAt(x, y).
    template <typename ColorAt>
    std::string writePng(const std::string& name, int w, int h, ColorAt colorAt) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                eng::Color4B c = colorAt(x, y);
                uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        eng::savePng(dir / name, w, h, rgba);
        return dir / name;
    }

    ScratchDir dir;

private:
    std::vector<std::string> mSavedSearchPaths;
};

// Visits a tree from the identity transform and returns what it drew.
inline eng::DrawList drawTree(eng::Node* root) {
    eng::DrawList list;
    eng::VisitContext context;
    context.list = &list;
    root->visit(context, eng::Mat4(), 255, eng::Color3B::WHITE);
    return list;
}

// The texel a texture coordinate lands on (v = 0 is the top row).
inline eng::Color4B texelAt(const eng::Texture& texture, eng::Vec2 uv) {
    int x = std::clamp(int(uv.x * float(texture.getPixelsWide())), 0, texture.getPixelsWide() - 1);
    int y = std::clamp(int(uv.y * float(texture.getPixelsHigh())), 0, texture.getPixelsHigh() - 1);
    const uint8_t* p = &texture.getPixels()[(size_t(y) * size_t(texture.getPixelsWide()) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace rendertest
