// The plain square: slippery, enterable, takes a pushed obstacle, never animates.
#include "puzzle/Square.h"

// Gives the default answers and empty hooks that special squares build on. Jump and Rock call this
// init first and then override only what differs for them, so changing a default here changes each
// kind that does not override it.
bool Square::init() {
    return eng::Node::init();
}
void Square::update() {}
void Square::updateForceEnd() {}
// A subclass that does not override this is taken for a NORMAL square.
bool Square::isType(StageSquare::eSQUARE_TYPE type) const {
    return type == StageSquare::NORMAL;
}
bool Square::canSlipTo() const {
    return true;
}
bool Square::isStop() const {
    return false;
}
bool Square::isSlipingSquare() const {
    return true;
}
void Square::changeState() {}
void Square::slipped() {}
void Square::breakSquare() {}
bool Square::isBreaking() const {
    return false;
}
void Square::move(const eng::Vec2& target) {}
bool Square::isEffect() const {
    return false;
}
bool Square::isEnableBarricadeOn() const {
    return true;
}
