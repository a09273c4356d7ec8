// The goal: the piece stops on it, and reaching it clears the stage.
#pragma once

#include "puzzle/Square.h"

class Goal : public Square {
public:
    bool init() override;
    bool isType(StageSquare::eSQUARE_TYPE type) const override { return type == StageSquare::GOAL; }
    bool isStop() const override { return true; }
    bool isSlipingSquare() const override { return false; }
};
