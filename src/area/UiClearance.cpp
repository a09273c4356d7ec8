// Overlaps with the interface and the nearest-first searches.
#include "area/UiClearance.h"

#include <algorithm>
#include <cmath>

namespace area {

bool UiClearance::overlapsAny(const eng::Rect& rect, const std::vector<eng::Rect>& covered) {
    for (const eng::Rect& c : covered)
        if (c.intersection(rect).size.width > 0) return true;
    return false;
}

std::vector<eng::Vec2> UiClearance::movesNearestFirst(float reach) {
    // A reach of 400 gives 20 steps each way, a grid of 41 by 41. Its corners are dropped below,
    // since (400, 400) is about 566 long.
    const int steps = int(reach / kStep);
    std::vector<eng::Vec2> moves;
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            const eng::Vec2 move(float(i) * kStep, float(j) * kStep);
            if ((i != 0 || j != 0) && move.length() <= reach) moves.push_back(move);
        }
    }
    std::stable_sort(moves.begin(), moves.end(), [](const eng::Vec2& a, const eng::Vec2& b) {
        const float la = a.x * a.x + a.y * a.y, lb = b.x * b.x + b.y * b.y;
        // Squared lengths give the same order as lengths without a root. At equal length (0, 20)
        // comes before (20, 0).
        if (la != lb) return la < lb;
        return std::fabs(a.x) < std::fabs(b.x);
    });
    return moves;
}

bool UiClearance::isClear(const Focus& focus, const eng::Vec2& move) {
    for (const eng::Rect& rect : focus.focus) {
        const eng::Rect moved(rect.origin + move, rect.size);
        // A rectangle equal to its own intersection with the screen lies wholly inside it.
        if (overlapsAny(moved, focus.covered) || !(focus.screen.intersection(moved) == moved)) return false;
    }
    return true;
}

std::optional<eng::Vec2> UiClearance::findMapMove(const Focus& focus,
                                                  const std::function<eng::Vec2(const eng::Vec2&)>& apply) {
    if (isClear(focus, eng::Vec2())) return eng::Vec2();
    for (const eng::Vec2& wanted : movesNearestFirst(kMaxMapMove)) {
        // The move really made is tested, not the wanted one. The focus rectangles are never
        // updated, so `apply` must answer the move from where they were measured, not from the
        // previous try.
        const eng::Vec2 made = apply(wanted);
        if (isClear(focus, made)) return made;
    }
    return std::nullopt;
}

}  // namespace area
