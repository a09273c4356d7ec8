// One picture of a sprite sheet: where it lies in the texture, whether it is stored turned, and how
// its trimmed pixels sit inside the untrimmed original.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // `rect`: the trimmed picture in texture pixels (origin top-left, y down), its size upright (a rotated
    // frame covers rect.size.height x rect.size.width pixels of the texture). `offset`: the trimmed
    // picture's centre minus the original's centre, in pixels, y up. `originalSize`: the untrimmed size.
    static SpriteFrame* create(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& getTexture() const { return mTexture; }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Vec2& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }
    // The trimmed rectangle inside the original picture, in pixels with the origin top-left.
    Rect getTrimmedRectInOriginal() const;

    // The name the frame is known by (set by the cache), or the texture path for a whole-texture frame.
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    SpriteFrame() = default;
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
    std::string mName;
};

}  // namespace eng
