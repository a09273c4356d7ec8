// The floor of one board cell. The base class is the plain slippery square; the special kinds derive
// from it and answer the board's questions (may something enter, does the piece stop, ...) their own way.
#pragma once

#include "engine/scene/Node.h"
#include "puzzle/Stage.h"

class Square : public eng::Node {
public:
    // Builds the pictures; a plain square has none (the board background shows through).
    bool init() override;
    using eng::Node::update;
    // One animation step; the board calls it once per frame.
    virtual void update();
    // Finishes any animation at once.
    virtual void updateForceEnd();
    virtual bool isType(StageSquare::eSQUARE_TYPE type) const;
    // May the piece or a walking obstacle enter this cell?
    virtual bool canSlipTo() const;
    // Does a sliding piece stop here?
    virtual bool isStop() const;
    virtual bool isSlipingSquare() const;
    // Advances the square's own state (a jump pad's standby and jump).
    virtual void changeState();
    // Something has just left this cell.
    virtual void slipped();
    virtual void breakSquare();
    virtual bool isBreaking() const;
    virtual void move(const eng::Vec2& target);
    // Is the square animating?
    virtual bool isEffect() const;
    // May a pushed obstacle be put on this cell?
    virtual bool isEnableBarricadeOn() const;
};
