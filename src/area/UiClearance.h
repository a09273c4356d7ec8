// Keeping what stands on the map clear of the interface fixed over it: whether screen rectangles overlap
// what the interface covers, the grid of moves a search tries nearest first, and the least move of the
// map that brings the focus (the player's sushi and its square) on screen and clear.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Geometry.h"

namespace area {

class UiClearance {
public:
    // Moves are tried on a grid of this step.
    static constexpr float kStep = 20.0f;
    // The map moves at most this far from the centred place.
    static constexpr float kMaxMapMove = 400.0f;

    static bool overlapsAny(const eng::Rect& rect, const std::vector<eng::Rect>& covered);
    // The moves of the grid whose length is at most `reach`, (0, 0) excluded, nearest first; of two as
    // near, the more upright one first (the map is mostly scrolled up and down).
    static std::vector<eng::Vec2> movesNearestFirst(float reach);

    // Screen rectangles as the map lies now.
    struct Focus {
        std::vector<eng::Rect> covered;  // what the interface keeps for itself
        std::vector<eng::Rect> focus;    // must lie wholly on `screen` and overlap nothing covered
        eng::Rect screen;
    };
    static bool isClear(const Focus& focus, const eng::Vec2& move);
    // The nearest move on the grid (within kMaxMapMove) after which the focus is clear;
    // `apply` makes a wanted move of the map and answers the move it really made (the map stops at its
    // edges). No move is tried when the focus is clear as it is (the answer is then (0, 0)); none when no
    // tried move clears it, and the map is left where the last try put it.
    static std::optional<eng::Vec2> findMapMove(const Focus& focus,
                                                const std::function<eng::Vec2(const eng::Vec2&)>& apply);
};

}  // namespace area
