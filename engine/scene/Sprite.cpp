// Sprites: one textured quad placed by the frame's trim offset, with flips, tint and blending.
#include "engine/scene/Sprite.h"

#include "engine/base/Error.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Every sprite keeps what it shows in one SpriteFrame: texture, rectangle, rotation, offset, name
// and untrimmed size. The init overloads install an empty frame first and then the requested
// picture, and each setter ends in showFrame, which swaps the frame and resizes the node. Drawing
// reads that frame back, works out the rectangle it covers and queues one command. Names are
// looked up in the sprite frame cache, and an unknown one throws here, so callers get a usable
// frame or an exception.
SpriteFrame* frameNamed(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) throw EngineError("sprite frame \"" + name + "\" is not in any loaded sprite sheet");
    return frame;
}

// A whole texture as a frame, named by the file it was asked for as.
SpriteFrame* frameForFile(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(file));
    frame->setName(file);
    return frame;
}

}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleased<Sprite>(file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* sprite = create(file);
    // The whole image is set first because setTextureRect cuts from the current texture and keeps
    // its name.
    sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    Sprite* sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) throw EngineError("Sprite::createWithSpriteFrame: no frame given");
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(frameNamed(name));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The texture, rectangle and name getters dereference mSpriteFrame without a check, so an
    // empty frame has to be in place before anything else touches the sprite.
    showFrame(SpriteFrame::create(nullptr, Rect()));
    return true;
}

bool Sprite::init(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::showFrame(SpriteFrame* frame) {
    mSpriteFrame = frame;
    // The untrimmed size is used, so a 100x80 picture trimmed to 60x40 still measures 100x80 and
    // its anchor does not shift between frames.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setTexture(const std::string& file) {
    showFrame(frameForFile(file));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    showFrame(SpriteFrame::createWithTexture(std::move(texture)));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) throw EngineError("Sprite::setSpriteFrame: no frame given");
    showFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    showFrame(frameNamed(name));
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == mSpriteFrame.get()) return true;
    // Name and untrimmed size take no part in this comparison.
    return frame->getTexture() == getTexture() && frame->getRect() == getTextureRect() &&
           frame->isRotated() == isTextureRectRotated() && frame->getOffset() == getOffsetPosition();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    std::string name = getFrameName();
    // A new frame is made rather than the current one changed, since that one may belong to a
    // sheet and be shown by other sprites. The name is carried over, so a cut from an image still
    // reports that image.
    SpriteFrame* frame = SpriteFrame::create(getTexture(), rect, rotated, Vec2(), untrimmedSize);
    frame->setName(name);
    showFrame(frame);
}

Rect Sprite::getDrawnRect() const {
    // The trimmed rectangle inside the untrimmed one, y up: centred, then moved by the offset.
    const Size& original = mSpriteFrame->getOriginalSize();
    const Size& trimmed = getTextureRect().size;
    Vec2 offset = getOffsetPosition();
    if (mFlippedX) offset.x = -offset.x;
    if (mFlippedY) offset.y = -offset.y;
    // With an original of 100x80, a trimmed size of 60x40 and an offset of (10, -5), the corner is
    // at (30, 15). Flipped in x, the offset becomes -10 and the corner moves to (10, 15), the
    // mirror image about the centre.
    return Rect((original.width - trimmed.width) / 2 + offset.x,
                (original.height - trimmed.height) / 2 + offset.y, trimmed.width, trimmed.height);
}

void Sprite::draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) {
    if (!context.list) return;
    const Rect& rect = getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0) return;

    DrawCommand c;
    c.kind = getTexture() ? DrawCommand::Kind::Quad : DrawCommand::Kind::Solid;
    c.node = this;
    c.texture = getTexture();
    c.frameName = getFrameName();
    c.transform = transform;
    c.opacity = opacity;
    c.color = color;
    c.blend = mBlend;
    c.blendSrc = mBlendSrc;
    c.blendDst = mBlendDst;
    c.hasClip = context.hasClip;
    c.clip = context.clip;
    FrameRegion region{getTexture().get(), rect, isTextureRectRotated()};
    setFrameQuad(c, transform, getDrawnRect(), region, Rect(Vec2(), rect.size), mFlippedX, mFlippedY,
                 Color4B(color, opacity));
    // Tested after the clip and the quad are filled in; a command outside the clip is dropped
    // before its shader is set up.
    if (isOutsideClip(c)) return;
    fillCommandShader(c);
    context.list->commands.push_back(std::move(c));
}

}  // namespace eng
