// The touch-swallowing full-screen mask.
#include "display/Mask.h"

#include "display/NodeUtil.h"
#include "display/Util.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// Builds a node at the display centre whose child rectangle paints the colour and whose listener
// takes the touches.
Mask* Mask::create(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return eng::createAutoreleased<Mask>(r, g, b, a);
}

bool Mask::init(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!eng::Node::init()) return false;
    auto* director = eng::Director::getInstance();
    eng::Size visible = director->getVisibleSize();
    setPosition(Util::getDisplayCenterPos());

    auto* rect = eng::LayerColor::create(eng::Color4B(r, g, b, a), visible.width, visible.height);
    // With the anchor honoured, the rectangle reaches half its size to each side of the node's
    // origin.
    rect->setIgnoreAnchorPointForPosition(false);
    rect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    rect->setPosition(eng::Vec2(0, 0));
    addChild(rect);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Answering false leaves the touch to others, so a mask under a hidden parent blocks nothing.
    listener->onTouchBegan = [this](eng::Touch*) { return NodeUtil::isVisibleOnDisplay(this); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
