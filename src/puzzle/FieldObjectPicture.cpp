// Sprites of the field-object sheet, plain and with their two-frame idle animation.
#include "puzzle/FieldObjectPicture.h"

#include "engine/scene/Sprite.h"

namespace field_object {

eng::Sprite* addPicture(eng::Node* parent, const std::string& frameName, bool visible) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName);
    sprite->setVisible(visible);
    parent->addChild(sprite);
    return sprite;
}

eng::Sprite* addAnimatedPicture(eng::Node* parent, const std::string& baseName) {
    eng::Sprite* sprite = addPicture(parent, baseName + "_01.png");
    return sprite;
}

}  // namespace field_object
