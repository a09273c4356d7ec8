// Sprites of the field-object sheet, plain and with their two-frame idle animation.
#include "puzzle/FieldObjectPicture.h"

#include "engine/action/Animate.h"
#include "engine/base/Error.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace field_object {

namespace {

constexpr float kIdleFrameSeconds = 0.6f;

// Looks only in the sprite frame cache, so the sheet has to be loaded before a picture is built. A
// missing frame becomes an exception naming the frame and the sheet, which means the callers here
// can use the result without a null test.
eng::SpriteFrame* frameNamed(const std::string& name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) throw eng::EngineError("no sprite frame named " + name + " (sheet " + kSheet + ")");
    return frame;
}

}  // namespace

eng::Sprite* addPicture(eng::Node* parent, const std::string& frameName, bool visible) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameNamed(frameName));
    sprite->setVisible(visible);
    parent->addChild(sprite);
    return sprite;
}

eng::Sprite* addAnimatedPicture(eng::Node* parent, const std::string& baseName) {
    // Both frames are looked up before the sprite is made. If the second one is missing, the
    // exception leaves the parent unchanged instead of with a picture that never animates.
    eng::SpriteFrame* first = frameNamed(baseName + "_01.png");
    eng::SpriteFrame* second = frameNamed(baseName + "_02.png");
    eng::Sprite* sprite = addPicture(parent, baseName + "_01.png");
    auto* animation = eng::Animation::create({first, second}, kIdleFrameSeconds);
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
    return sprite;
}

}  // namespace field_object
