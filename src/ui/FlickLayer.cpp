// Turning a drag into one flick per touch.
#include "ui/FlickLayer.h"

#include <cmath>

FlickLayer* FlickLayer::create(const eng::Size& size, const eng::Vec2& anchor, bool swallow) {
    return eng::createAutoreleased<FlickLayer>(size, anchor, swallow);
}

bool FlickLayer::directionOf(const eng::Vec2& d, eFLICK_DIRECTION& direction) {
    if (std::fabs(d.x) < kFlickDistance && std::fabs(d.y) < kFlickDistance) return false;
    if (d.y >= kFlickDistance) {
        direction = FLICK_UP;
    } else if (d.y <= -kFlickDistance) {
        direction = FLICK_DOWN;
    } else if (d.x >= kFlickDistance) {
        direction = FLICK_RIGHT;
    } else {
        direction = FLICK_LEFT;
    }
    return true;
}

bool FlickLayer::init(const eng::Size& size, const eng::Vec2& anchor, bool swallow) {
    if (!TouchLayer::init(size, anchor, swallow)) return false;
    setMoveEvent([this](eng::Touch* touch) {
        eFLICK_DIRECTION direction;
        if (!directionOf(touch->getLocation() - touch->getStartLocation(), direction)) return;
        // Cancelling ends the touch for this node: one touch gives at most one flick and no click.
        cancel();
        if (mFlickEvent) {
            FlickEvent event = mFlickEvent;
            event(direction);
        }
    });
    return true;
}
