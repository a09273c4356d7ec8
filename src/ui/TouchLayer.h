// An invisible tappable rectangle (full-screen taps, icon cells). Its click fires at the release.
#pragma once

#include "engine/math/Geometry.h"
#include "ui/TouchNode.h"

namespace eng {
class Layer;
}

class TouchLayer : public TouchNode {
public:
    // A rectangle of `size` centred on the node's position, not swallowing.
    static TouchLayer* create(const eng::Size& size);
    static TouchLayer* create(const eng::Size& size, const eng::Vec2& anchor, bool swallow);

    using TouchNode::init;
    // The hit rectangle has `size` and sits at the node's position by `anchor` (0.5, 0.5: centred).
    virtual bool init(const eng::Size& size, const eng::Vec2& anchor, bool swallow);

    eng::Layer* getLayer() const { return mLayer; }

    TouchLayer() = default;

protected:
    bool _isInNode(const eng::Vec2& point) const override;

    eng::Layer* mLayer = nullptr;
};
