// A touch rectangle that reports four-way flicks: once the finger has moved 50 units on either axis, the
// touch is cancelled (no click) and the flick event gets the direction, the vertical one first.
#pragma once

#include <functional>

#include "ui/TouchLayer.h"

class FlickLayer : public TouchLayer {
public:
    // The direction the finger moved; the numbers are stable.
    enum eFLICK_DIRECTION {
        FLICK_UP = 0,
        FLICK_DOWN = 1,
        FLICK_RIGHT = 2,
        FLICK_LEFT = 3,
    };
    using FlickEvent = std::function<void(eFLICK_DIRECTION)>;

    static constexpr float kFlickDistance = 50.0f;

    static FlickLayer* create(const eng::Size& size, const eng::Vec2& anchor, bool swallow);
    bool init(const eng::Size& size, const eng::Vec2& anchor, bool swallow) override;
    void addFlickEvent(FlickEvent event) { mFlickEvent = std::move(event); }

    // The flick of a finger moved by `delta`, or false when it has not gone far enough yet.
    static bool directionOf(const eng::Vec2& delta, eFLICK_DIRECTION& direction);

    FlickLayer() = default;

protected:
    FlickEvent mFlickEvent;
};
