// The obstacle the piece pushes (a chicken): it blocks the way and moves one cell per push.
#pragma once

#include "puzzle/Barricade.h"

class Crap : public Barricade {
public:
    static constexpr float kSpeed = 5.0f;  // layer units per frame

    bool init() override;
    void update() override;
    void updateForceEnd() override;
    bool isType(StageBarricade::eBARRICADE_TYPE type) const override { return type == StageBarricade::CRAP; }
    bool canSlipTo() const override { return false; }
    // Starts the push towards `position`, with its sound.
    void move(const eng::Vec2& position) override;
    using Barricade::move;
    bool isEffect() const override { return mIsMoving; }

private:
    bool mIsMoving = false;
    eng::Vec2 mTarget;
};
