// The empty barricade, and the stepping that moving obstacles share.
#include "puzzle/Barricade.h"

// Supplies defaults for a cell with nothing on it: it can be entered, never moves and ignores
// state changes. Obstacle kinds override what they need and call stepTowards once per update until
// it answers true.
bool Barricade::init() {
    return eng::Node::init();
}
void Barricade::update() {}
void Barricade::updateForceEnd() {}
bool Barricade::isType(StageBarricade::eBARRICADE_TYPE type) const {
    return type == StageBarricade::NONE;
}
bool Barricade::canSlipTo() const {
    return true;
}
bool Barricade::isStop() const {
    return false;
}
void Barricade::changeState() {}
GameDefine::eDIRECTION Barricade::getTartgetDirection() const {
    return GameDefine::NONE;
}
eng::Vec2 Barricade::getTartgetPosition() const {
    return eng::Vec2(0, 0);
}
void Barricade::setTartgetPosition(const eng::Vec2& position) {}
void Barricade::move() {}
void Barricade::move(const eng::Vec2& position) {}
bool Barricade::isEffect() const {
    return false;
}

bool Barricade::stepTowards(const eng::Vec2& target, float speed) {
    const eng::Vec2 toTarget = target - getPosition();
    const float length = toTarget.length();
    // Already on the target, the zero vector avoids dividing by zero, and the test below then
    // reports arrival.
    const eng::Vec2 direction = length > 0 ? toTarget / length : eng::Vec2(0, 0);
    const eng::Vec2 step = direction * speed;
    const eng::Vec2 next = getPosition() + step;
    setPosition(next);
    const eng::Vec2 rest = target - next;
    // The product turns negative once the step overshoots. At speed 5.5 and distance 8, 2.5
    // remains and the product is 13.75; the next step leaves -3, giving -16.5, so the node snaps
    // to the target.
    if (step.x * rest.x + step.y * rest.y <= 0) {
        setPosition(target);
        return true;
    }
    return false;
}
