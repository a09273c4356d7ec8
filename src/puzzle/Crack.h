// Cracked floor (a small soy-sauce dish): slippery and enterable until something leaves it once; from
// then on it behaves like a rock.
#pragma once

#include "puzzle/Square.h"

namespace eng {
class Sprite;
}

class Crack : public Square {
public:
    bool init() override;
    bool isType(StageSquare::eSQUARE_TYPE type) const override { return type == StageSquare::CRACK; }
    bool canSlipTo() const override { return isUnbroken(); }
    bool isSlipingSquare() const override { return isUnbroken(); }
    bool isEnableBarricadeOn() const override { return isUnbroken(); }
    // Breaks the crack: the small dish goes, the spilled large one shows, and it sounds.
    void slipped() override;

private:
    bool isUnbroken() const { return mCount <= 0; }

    eng::Sprite* mSmallPicture = nullptr;
    eng::Sprite* mLargePicture = nullptr;
    int mCount = 0;  // how often something has left the cell
};
