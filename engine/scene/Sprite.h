// A node that shows one picture: a whole image file, a part of one, or a frame of a sprite sheet
// (trimmed and rotated frames included), tinted by the node's colour and opacity.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a texture, or a plain coloured rectangle once it has a
    // texture rect but no texture.
    static Sprite* create();
    // A whole image file found through FileUtils (FileError when missing), or a part of it.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sheet; throws EngineError naming the frame when no sheet has it.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool init(const std::string& file);
    bool init(SpriteFrame* frame);

    // ---- what is shown
    void setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return mSpriteFrame->getTexture(); }
    void setSpriteFrame(SpriteFrame* frame);
    // Throws EngineError naming the frame when no sheet has it.
    void setSpriteFrame(const std::string& name);
    // The frame shown; a sprite made from a plain image or texture rect has one of its own.
    SpriteFrame* getSpriteFrame() const { return mSpriteFrame.get(); }
    // True when the sprite shows that frame (the same object, or the same texture and rectangle).
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame name, or the image path for a plain image; what draw commands carry as frameName.
    const std::string& getFrameName() const { return mSpriteFrame->getName(); }

    // A part of the current texture in texture pixels (origin top-left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mSpriteFrame->getRect(); }
    bool isTextureRectRotated() const { return mSpriteFrame->isRotated(); }
    // The trimmed picture's centre minus the untrimmed centre (pixels, y up).
    const Vec2& getOffsetPosition() const { return mSpriteFrame->getOffset(); }

    // ---- look
    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }
    void setBlendFunc(BlendMode mode) { mBlend = mode; }
    // Custom GL blend factors.
    void setBlendFunc(uint32_t src, uint32_t dst) {
        mBlend = BlendMode::Custom;
        mBlendSrc = src;
        mBlendDst = dst;
    }
    BlendMode getBlendMode() const { return mBlend; }

    // The rectangle the picture covers in node space: inside the content size when trimmed, mirrored
    // about the centre when flipped.
    Rect getDrawnRect() const;

    void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) override;

    Sprite() = default;

private:
    // Every change of picture goes through here: the frame is the one record of what is shown.
    void showFrame(SpriteFrame* frame);

    RefPtr<SpriteFrame> mSpriteFrame;
    bool mFlippedX = false, mFlippedY = false;
    BlendMode mBlend = BlendMode::Alpha;
    uint32_t mBlendSrc = 0, mBlendDst = 0;
};

}  // namespace eng
