// Small looping demonstrations for the puzzle guides: a few cells of board with the real pictures of the
// piece, squares and obstacles, and the piece's slides, bumps, pushes and jumps played as actions.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "puzzle/GameDefine.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng

namespace tutorial_demo {

// The field-object sheet and the piece's sheet are loaded before any demonstration is built.
void loadSheets();

// A sprite of a field-object frame.
eng::Sprite* fieldObject(const std::string& frame);
// A sprite that shows `<baseName>_01.png` and `<baseName>_02.png` in turn.
eng::Sprite* animatedFieldObject(const std::string& baseName);

// The piece: the front picture with its idle animation and the four direction pictures (hidden).
class Piece {
public:
    explicit Piece(eng::Node* parent);
    eng::Node* node() const { return mNode; }
    // Instant actions that switch the picture.
    eng::FiniteTimeAction* face(GameDefine::eDIRECTION direction) const;
    eng::FiniteTimeAction* faceFront() const;

private:
    eng::Node* mNode = nullptr;
    eng::Sprite* mFront = nullptr;
    std::array<eng::Sprite*, 4> mDirections{};
};

// A board of cells of one size, placed by the centre of the whole grid.
class Board {
public:
    Board(eng::Node* parent, int cols, int rows, float cell, const eng::Vec2& center);
    eng::Node* node() const { return mNode; }
    float cell() const { return mCell; }
    // The centre of a cell.
    eng::Vec2 at(float col, float row) const;
    // A field-object picture on a cell, scaled to the cell.
    eng::Sprite* put(const std::string& frame, int col, int row);
    eng::Sprite* putAnimated(const std::string& baseName, int col, int row);

private:
    eng::Node* mNode = nullptr;
    int mCols, mRows;
    float mCell;
    eng::Vec2 mOrigin;  // lower-left corner
};

// Durations the demonstrations share, seconds.
inline constexpr float kPause = 0.6f;
inline constexpr float kCellSlide = 0.12f;  // per cell on slippery floor
// A slide by `cells` cells to a point.
eng::FiniteTimeAction* slideTo(const eng::Vec2& target, float cells);
// The bump at the end of a slide, towards the direction.
eng::FiniteTimeAction* bump(GameDefine::eDIRECTION direction);
// A call of a function as an action.
eng::FiniteTimeAction* call(std::function<void()> function);
// Runs the steps on the node again and again.
void loop(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& steps);

}  // namespace tutorial_demo
