// Picture buttons: the two looks and the hit test on the picture.
#include "ui/TouchSprite.h"

#include "engine/scene/Sprite.h"

// Forwards with the flag off, so a button made from one picture does not swallow touches unless
// the caller asks for it.
TouchSprite* TouchSprite::create(const std::string& path) {
    return create(path, false);
}

TouchSprite* TouchSprite::create(const std::string& path, bool swallow) {
    return eng::createAutoreleased<TouchSprite>(path, std::string(), swallow);
}

TouchSprite* TouchSprite::create(const std::string& path, const std::string& disabledPath) {
    return eng::createAutoreleased<TouchSprite>(path, disabledPath, false);
}

// An empty disabledPath still yields a second sprite, just one without a texture. That keeps
// mDisableSprite non-null, which the setters below depend on.
bool TouchSprite::init(const std::string& path, const std::string& disabledPath, bool swallow) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    eng::Sprite* disabled = eng::Sprite::create();
    if (!disabledPath.empty()) disabled->setTexture(disabledPath);
    return init(sprite, disabled, swallow);
}

// The null tests come first, so a missing sprite returns false before TouchNode::init runs and
// before either member is set.
bool TouchSprite::init(eng::Sprite* sprite, eng::Sprite* disabledSprite, bool swallow) {
    if (!sprite || !disabledSprite || !TouchNode::init(swallow)) return false;
    mSprite = sprite;
    mDisableSprite = disabledSprite;
    addChild(mSprite);
    // Hidden at the start, matching what setViewEnable(true) would leave: one of the two pictures
    // visible.
    mDisableSprite->setVisible(false);
    addChild(mDisableSprite);
    mIsScaleAction = true;
    return true;
}

void TouchSprite::setEnable(bool enable) {
    TouchNode::setEnable(enable);
    setViewEnable(enable);
}

void TouchSprite::setViewEnable(bool enable) {
    mSprite->setVisible(enable);
    mDisableSprite->setVisible(!enable);
}

void TouchSprite::setFlippedX(bool flipped) {
    mSprite->setFlippedX(flipped);
    mDisableSprite->setFlippedX(flipped);
}

eng::Size TouchSprite::getSpriteSize() const {
    return mSprite->getContentSize();
}

// A child's bounding box is in its parent's coordinates, so the point is first brought into this
// node's space. The box of mSprite also serves while the disabled picture is showing.
bool TouchSprite::_isInNode(const eng::Vec2& point) const {
    return isVisible() && mSprite->getBoundingBox().containsPoint(convertToNodeSpace(point));
}
