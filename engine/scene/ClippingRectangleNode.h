// A node whose descendants only show inside a rectangle of its own space (scroll views, masks of
// lists). Nested clipping nodes intersect their rectangles.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);
    bool init(const Rect& clippingRegion);
    bool init() override { return init(Rect()); }

    // The rectangle in this node's space; the world clip is its bounding box after the node's transform.
    void setClippingRegion(const Rect& region) { mClippingRegion = region; }
    const Rect& getClippingRegion() const { return mClippingRegion; }
    // When disabled the children draw as if under a plain node.
    void setClippingEnabled(bool enabled) { mClippingEnabled = enabled; }
    bool isClippingEnabled() const { return mClippingEnabled; }

    void visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

    ClippingRectangleNode() = default;

private:
    Rect mClippingRegion;
    bool mClippingEnabled = true;
};

}  // namespace eng
