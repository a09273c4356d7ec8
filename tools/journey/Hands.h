// The journey's hands and eyes: touches and keys through the engine's touch dispatcher, exactly as a
// window or a phone delivers them, at the screen positions of the nodes the journey wants to press, and
// the frames stepped in between. It counts every tap and every frame, so the journey can tell how long
// the game took to answer.
#pragma once

#include <functional>
#include <string>

#include "engine/headless/Harness.h"
#include "engine/math/Geometry.h"

namespace eng {
class Node;
}

namespace journey {

class Hands {
public:
    // `frameCounter`, when given, is kept equal to the frames stepped (the game's clock reads it).
    explicit Hands(eng::Harness& harness, long* frameCounter = nullptr)
        : mHarness(harness), mFrameCounter(frameCounter) {}

    // The screen point a person would press to hit a node: the centre of a picture button's picture, or
    // of the node's content box (its anchor when it has no size).
    static eng::Vec2 centreOf(const eng::Node* node);
    // Whether the point lies inside the visible design area with a margin.
    static bool isInView(eng::Vec2 point, float margin = 40.0f);

    void tap(eng::Vec2 point);
    void tap(const eng::Node* node) { tap(centreOf(node)); }
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 6);
    void key(eng::KeyCode code);
    void step(int frames = 1);
    // Steps until the condition holds or `maxFrames` pass; false when it never held.
    bool waitFor(const std::function<bool()>& condition, int maxFrames);

    eng::Harness& harness() const { return mHarness; }
    long taps() const { return mTaps; }
    long frames() const { return mFrames; }

private:
    eng::Harness& mHarness;
    long mTaps = 0;
    long mFrames = 0;
    long* mFrameCounter = nullptr;
};

}  // namespace journey
