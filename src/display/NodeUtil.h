// Whether a node is really on screen.
#pragma once

namespace eng {
class Node;
}

class NodeUtil {
public:
    // True when the node and every ancestor up to the root are visible.
    static bool isVisibleOnDisplay(const eng::Node* node);
};
