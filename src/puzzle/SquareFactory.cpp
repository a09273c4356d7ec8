// Square kinds by their stored number.
#include "puzzle/SquareFactory.h"

#include <memory>

#include "puzzle/Crack.h"
#include "puzzle/Goal.h"
#include "puzzle/Ground.h"
#include "puzzle/Jump.h"
#include "puzzle/Rock.h"
#include "puzzle/Square.h"

namespace {

template <typename T>
Square* build() {
    // Owned here until init succeeds, so a throwing init (a missing picture) leaks nothing.
    auto square = std::make_unique<T>();
    if (!square->init()) return nullptr;
    square->autorelease();
    return square.release();
}

}  // namespace

Square* SquareFactory::make(StageSquare::eSQUARE_TYPE type) {
    switch (type) {
        case StageSquare::GOAL:
            return build<Goal>();
        case StageSquare::GROUND:
            return build<Ground>();
        case StageSquare::ROCK:
            return build<Rock>();
        case StageSquare::CRACK:
            return build<Crack>();
        case StageSquare::JUMP:
            return build<Jump>();
        default:
            return build<Square>();
    }
}
