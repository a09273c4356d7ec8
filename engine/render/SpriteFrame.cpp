// Sprite frames: plain records of where a picture lies in its texture.
#include "engine/render/SpriteFrame.h"

namespace eng {

// Makes frames from explicit values or from a whole texture, and works out where the trimmed
// pixels sit in the untrimmed picture.
SpriteFrame* SpriteFrame::create(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->mTexture = std::move(texture);
    frame->mRect = rect;
    frame->mRotated = rotated;
    frame->mOffset = offset;
    // No original size means the picture was not trimmed.
    frame->mOriginalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(std::shared_ptr<Texture> texture) {
    // Without a texture the frame gets an empty rectangle and an empty name.
    Rect rect(0, 0, texture ? float(texture->getPixelsWide()) : 0,
              texture ? float(texture->getPixelsHigh()) : 0);
    // The path is read before the texture pointer is moved away in the next statement.
    std::string name = texture ? texture->getPath() : std::string();
    SpriteFrame* frame = create(std::move(texture), rect);
    frame->setName(name);
    return frame;
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    float x = (mOriginalSize.width - mRect.size.width) / 2 + mOffset.x;
    // The offset points up while the result counts down, hence the minus. A 60x40 picture in a
    // 100x80 original with offset (5,10) lands at x = 20 + 5 = 25 and y = 20 - 10 = 10.
    float y = (mOriginalSize.height - mRect.size.height) / 2 - mOffset.y;
    return Rect(x, y, mRect.size.width, mRect.size.height);
}

}  // namespace eng
