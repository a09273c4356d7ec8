// Clipping: narrows the visit context's clip rectangle for the subtree and restores it afterwards.
#include "engine/scene/ClippingRectangleNode.h"

#include <algorithm>

namespace eng {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createAutoreleased<ClippingRectangleNode>(clippingRegion);
}

bool ClippingRectangleNode::init(const Rect& clippingRegion) {
    if (!Node::init()) return false;
    mClippingRegion = clippingRegion;
    return true;
}

void ClippingRectangleNode::visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
                                  const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!mClippingEnabled) {
        Node::visit(context, parentTransform, parentOpacity, parentColor);
        return;
    }
    Mat4 transform = parentTransform * getNodeToParentTransform();
    const Rect& r = mClippingRegion;
    Vec2 corners[4] = {
        transform.apply({r.getMinX(), r.getMinY()}), transform.apply({r.getMaxX(), r.getMinY()}),
        transform.apply({r.getMinX(), r.getMaxY()}), transform.apply({r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Rect world(minX, minY, maxX - minX, maxY - minY);
    Rect clip = context.hasClip ? world.intersection(context.clip) : world;

    // Nothing shows through an empty clip: skip the subtree.
    if (clip.size.width <= 0 || clip.size.height <= 0) return;

    // Restores the outer clip on every way out, so siblings drawn after this node are not clipped.
    struct ClipScope {
        VisitContext& context;
        bool hadClip;
        Rect outer;
        ~ClipScope() {
            context.hasClip = hadClip;
            context.clip = outer;
        }
    } scope{context, context.hasClip, context.clip};
    context.hasClip = true;
    context.clip = clip;
    Node::visit(context, parentTransform, parentOpacity, parentColor);
}

}  // namespace eng
