// The rectangle hit test of touch layers.
#include "ui/TouchLayer.h"

#include "engine/scene/Scene.h"

// Answers the hit test of a touch node with the box of a plain child layer, sized and anchored in
// init.
TouchLayer* TouchLayer::create(const eng::Size& size) {
    return create(size, eng::Vec2(0.5f, 0.5f), false);
}

TouchLayer* TouchLayer::create(const eng::Size& size, const eng::Vec2& anchor, bool swallow) {
    return eng::createAutoreleased<TouchLayer>(size, anchor, swallow);
}

bool TouchLayer::init(const eng::Size& size, const eng::Vec2& anchor, bool swallow) {
    if (!TouchNode::init(swallow)) return false;
    mLayer = eng::Layer::create();
    mLayer->setContentSize(size);
    mLayer->setAnchorPoint(anchor);
    addChild(mLayer);
    return true;
}

bool TouchLayer::_isInNode(const eng::Vec2& point) const {
    eng::Vec2 local = convertToNodeSpace(point);
    eng::Rect box = mLayer->getBoundingBox();
    const eng::Vec2& anchor = mLayer->getAnchorPoint();
    // The box is in this node's space, as is the converted point. An anchor of (0.5, 0.5) moves a
    // 100 by 40 box 50 left and 20 down.
    box.origin.x -= box.size.width * anchor.x;
    box.origin.y -= box.size.height * anchor.y;
    return box.containsPoint(local);
}
