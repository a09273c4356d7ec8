// Ground (a sheet of nori): not slippery, so a sliding piece stops on it.
#pragma once

#include "puzzle/Square.h"

class Ground : public Square {
public:
    bool init() override;
    bool isType(StageSquare::eSQUARE_TYPE type) const override { return type == StageSquare::GROUND; }
    bool isStop() const override { return true; }
    bool isSlipingSquare() const override { return false; }
};
