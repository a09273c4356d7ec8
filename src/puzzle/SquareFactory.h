// Builds the square of a kind; the result is auto-released unless added to a parent.
#pragma once

#include "puzzle/Stage.h"

class Square;

class SquareFactory {
public:
    // Kinds 0 to 4 build their class; any other value a plain square. nullptr when the pictures fail.
    static Square* make(StageSquare::eSQUARE_TYPE type);
    static Square* make() { return make(StageSquare::NORMAL); }
};
