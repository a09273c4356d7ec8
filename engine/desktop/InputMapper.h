// Turns SDL input events into touches and keys for the game, at drawable pixels: the mouse is finger 0
// (a drag moves it), touch-screen fingers get ids from 1, and Ctrl + mouse wheel stands in for a
// two-finger pinch (two touches that spread or close around the cursor).
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"

namespace eng::desktop {

// The engine's key for an SDL key; keys the engine does not name are Other.
KeyCode keyCodeFor(SDL_Keycode key);

class InputMapper {
public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kPinchTouchIds[2] = {100, 101};
    static constexpr float kPinchStartDistance = 100;  // window pixels between the two pinch touches
    static constexpr float kPinchStepFactor = 1.1f;    // spread per wheel notch
    static constexpr uint32_t kPinchIdleMs = 250;      // a pinch ends this long after the last notch

    struct Events {
        // Touches of one phase; their locations are window coordinates (y down) mapped by `toPixels`.
        std::function<void(TouchPhase, const std::vector<TouchPoint>&)> touches;
        std::function<void(KeyCode, bool pressed)> key;
    };
    // `toPixels` maps a point in window coordinates (y down) to the drawable's pixels.
    InputMapper(Events events, std::function<Vec2(Vec2)> toPixels);

    // Handles one event; answers whether it was an input event.
    bool handle(const SDL_Event& event);
    // Ends a pinch whose wheel has been idle; called once per frame with SDL_GetTicks().
    void tick(uint32_t nowMs);
    // Drops every touch in progress without events (the dispatcher cancels them itself).
    void reset();

    bool isPinching() const { return mPinch.has_value(); }

private:
    struct Pinch {
        Vec2 center;      // window pixels
        float distance;   // window pixels between the touches
        uint32_t lastMs;  // time of the last notch
    };
    void dispatch(TouchPhase phase, int id, Vec2 windowPoint);
    void pinchTo(float distance, TouchPhase phase);
    void endPinch();
    int fingerTouchId(SDL_FingerID finger, bool create);

    Events mEvents;
    std::function<Vec2(Vec2)> mToPixels;
    bool mMouseDown = false;
    std::map<SDL_FingerID, int> mFingers;
    std::optional<Pinch> mPinch;
};

}  // namespace eng::desktop
