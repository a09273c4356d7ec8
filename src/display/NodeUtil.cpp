// Visibility up the tree and screen rectangles.
#include "display/NodeUtil.h"

#include <algorithm>

#include "engine/scene/Node.h"

// Answers visibility by climbing the parent chain, and screen extent by transforming corners to
// world space and taking their minimum and maximum. A null node is not visible.
bool NodeUtil::isVisibleOnDisplay(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

eng::Rect NodeUtil::worldRect(const eng::Node* node, const eng::Rect& local) {
    const eng::Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                                  {local.getMaxX(), local.getMinY()},
                                  {local.getMinX(), local.getMaxY()},
                                  {local.getMaxX(), local.getMaxY()}};
    // Starts from a real corner; starting from 0, 0 would wrongly stretch the result to the
    // screen's origin.
    eng::Vec2 lo = node->convertToWorldSpace(corners[0]), hi = lo;
    for (const eng::Vec2& c : corners) {
        // Under rotation each corner can become an extreme: a 2 by 2 box turned by 45 degrees
        // gives about 2.83 by 2.83.
        const eng::Vec2 w = node->convertToWorldSpace(c);
        lo = eng::Vec2(std::min(lo.x, w.x), std::min(lo.y, w.y));
        hi = eng::Vec2(std::max(hi.x, w.x), std::max(hi.y, w.y));
    }
    return eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

eng::Rect NodeUtil::worldBounds(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return worldRect(node, eng::Rect(0, 0, size.width, size.height));
}

eng::Rect NodeUtil::unionOf(const eng::Rect& a, const eng::Rect& b) {
    // Both sides must be zero or less to count as empty; a box 0 wide and 5 high is still merged.
    if (a.size.width <= 0 && a.size.height <= 0) return b;
    if (b.size.width <= 0 && b.size.height <= 0) return a;
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}
