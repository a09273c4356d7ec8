// A rock (wasabi): nothing enters it and no obstacle is pushed onto it. It can fade away when broken,
// though the move rules never break one.
#pragma once

#include "puzzle/Square.h"

namespace eng {
class Sprite;
}

class Rock : public Square {
public:
    static constexpr int kBreakFrames = 60;

    bool init() override;
    void update() override;
    bool isType(StageSquare::eSQUARE_TYPE type) const override { return type == StageSquare::ROCK; }
    bool canSlipTo() const override { return false; }
    bool isSlipingSquare() const override { return false; }
    bool isEnableBarricadeOn() const override { return false; }
    void breakSquare() override { mIsBreaking = true; }
    bool isBreaking() const override { return mIsBreaking; }

private:
    eng::Sprite* mPicture = nullptr;
    bool mIsBreaking = false;
    int mCount = 0;
};
