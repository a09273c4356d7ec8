// Visibility up the tree.
#include "display/NodeUtil.h"

#include "engine/scene/Node.h"

bool NodeUtil::isVisibleOnDisplay(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}
