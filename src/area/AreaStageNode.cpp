// The stage square.
#include "area/AreaStageNode.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "ui/TouchSprite.h"

namespace area {

// Builds a tappable square whose picture is fixed at creation by the star count, while its
// playability lives in the enabled and visible state of the touch sprite. A negative count starts
// it disabled and hidden. toEnable() later switches both on and leaves the picture alone, which
// fits because frameNameFor() gives such a square the same frame as one with no stars.
AreaStageNode* AreaStageNode::create(int starCount, std::function<void()> clickEvent) {
    return eng::createAutoreleased<AreaStageNode>(starCount, std::move(clickEvent));
}

std::string AreaStageNode::frameNameFor(int starCount) {
    char name[32];
    // Both -1 and 0 give area_square_01.png; 2 gives area_square_03.png.
    std::snprintf(name, sizeof name, "area_square_%02d.png", starCount < 0 ? 1 : starCount + 1);
    return name;
}

bool AreaStageNode::init(int starCount, std::function<void()> clickEvent) {
    if (!eng::Node::init()) return false;
    mClickEvent = std::move(clickEvent);
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(frameNameFor(starCount));
    // Not swallowing: a drag that starts on a square still moves the map.
    mTouchSprite = eng::createAutoreleased<TouchSprite>(picture, eng::Sprite::create(), false);
    if (!mTouchSprite) return false;
    mTouchSprite->setClickEvent([this] {
        if (mClickEvent) mClickEvent();
    });
    mTouchSprite->setEnable(starCount >= 0);
    mTouchSprite->setVisible(starCount >= 0);
    addChild(mTouchSprite);
    return true;
}

void AreaStageNode::toEnable() {
    mTouchSprite->setEnable(true);
    mTouchSprite->setVisible(true);
}

bool AreaStageNode::containsPoint(const eng::Vec2& screenPoint) const {
    return mTouchSprite->testTouch(screenPoint, true);
}

}  // namespace area
