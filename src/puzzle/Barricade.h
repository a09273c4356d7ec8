// What stands on a board cell. The base class is the empty barricade (nothing stands there); the
// obstacle kinds derive from it: one the piece pushes and one that walks by itself.
#pragma once

#include "engine/scene/Node.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Stage.h"

class Barricade : public eng::Node {
public:
    // Builds the pictures; the empty barricade has none.
    bool init() override;
    using eng::Node::update;
    // One movement step; the board calls it once per frame.
    virtual void update();
    // Finishes any movement at once.
    virtual void updateForceEnd();
    virtual bool isType(StageBarricade::eBARRICADE_TYPE type) const;
    // May the piece or a walking obstacle enter this cell, as far as the barricade is concerned?
    virtual bool canSlipTo() const;
    virtual bool isStop() const;
    // Advances the barricade's own state (a walking obstacle turns).
    virtual void changeState();
    virtual GameDefine::eDIRECTION getTartgetDirection() const;
    virtual eng::Vec2 getTartgetPosition() const;
    virtual void setTartgetPosition(const eng::Vec2& position);
    // Starts moving towards the stored target position.
    virtual void move();
    // Starts moving towards the given position.
    virtual void move(const eng::Vec2& position);
    // Is it moving?
    virtual bool isEffect() const;

protected:
    // Moves the node one step of `speed` units towards `target`; once the step reaches or passes the
    // target the node is put exactly onto it and the answer is true.
    bool stepTowards(const eng::Vec2& target, float speed);
};
