// Whether a node is really on screen, and where it lies there.
#pragma once

#include "engine/math/Geometry.h"

namespace eng {
class Node;
}

class NodeUtil {
public:
    // True when the node and every ancestor up to the root are visible.
    static bool isVisibleOnDisplay(const eng::Node* node);
    // The axis-aligned screen rectangle of a rectangle given in the node's own coordinates.
    static eng::Rect worldRect(const eng::Node* node, const eng::Rect& local);
    // The screen rectangle of the node's content box (a sprite's picture, a label's text box).
    static eng::Rect worldBounds(const eng::Node* node);
    // The smallest rectangle holding both; an empty one (no size) counts as nothing.
    static eng::Rect unionOf(const eng::Rect& a, const eng::Rect& b);
};
