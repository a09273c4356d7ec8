// SDL mouse, finger, wheel and key events to the game's touches and keys.
#include "engine/desktop/InputMapper.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

#include <cmath>

namespace eng::desktop {

// Turns SDL input into two callbacks: touches in drawable pixels and key changes. The left mouse
// button acts as one touch, real fingers get small ids of their own, and Ctrl with the wheel plays
// two touches moving apart or together. handle updates this state event by event, tick ends a
// wheel pinch that has gone idle, and reset forgets everything held. tick has to be called
// regularly, or a pinch lasts until Ctrl is released or the mouse is pressed.
KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_PLUS:
        // SDL's key code ignores Shift, so the = key counts as Plus, which shares that key on US
        // keyboards.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        default:
            return KeyCode::Other;
    }
}

InputMapper::InputMapper(Events events, std::function<Vec2(Vec2)> toPixels)
    : mEvents(std::move(events)), mToPixels(std::move(toPixels)) {}

void InputMapper::dispatch(TouchPhase phase, int id, Vec2 windowPoint) {
    mEvents.touches(phase, {TouchPoint{id, mToPixels(windowPoint)}});
}

// Gives a finger the lowest id from 1 up that no other finger holds, and keeps it until the finger
// lifts. With ids 1 and 2 in use and 1 lifted, the next finger gets 1 again. Without create, an
// unknown finger gives -1.
int InputMapper::fingerTouchId(SDL_FingerID finger, bool create) {
    if (auto it = mFingers.find(finger); it != mFingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    // Each change of id calls for another pass, because an entry already passed may hold the new
    // one.
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& [f, used] : mFingers)
            if (used == id) {
                taken = true;
                ++id;
            }
    }
    mFingers[finger] = id;
    return id;
}

// Needs an active pinch. The touches lie on a horizontal line around the centre: distance 200 at
// (300, 400) gives (200, 400) and (400, 400) in window units.
void InputMapper::pinchTo(float distance, TouchPhase phase) {
    mPinch->distance = distance;
    Vec2 half(distance / 2, 0);
    mEvents.touches(phase, {TouchPoint{kPinchTouchIds[0], mToPixels(mPinch->center - half)},
                            TouchPoint{kPinchTouchIds[1], mToPixels(mPinch->center + half)}});
}

void InputMapper::endPinch() {
    if (!mPinch) return;
    pinchTo(mPinch->distance, TouchPhase::Ended);
    mPinch.reset();
}

// Returns true for the event types it knows even when it ignores the event, and false for the
// others.
bool InputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send emulated mouse events; their fingers are handled below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            endPinch();
            if (!mMouseDown) {
                mMouseDown = true;
                dispatch(TouchPhase::Began, kMouseTouchId,
                         Vec2(float(event.button.x), float(event.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (mMouseDown)
                dispatch(TouchPhase::Moved, kMouseTouchId,
                         Vec2(float(event.motion.x), float(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            if (mMouseDown) {
                mMouseDown = false;
                dispatch(TouchPhase::Ended, kMouseTouchId,
                         Vec2(float(event.button.x), float(event.button.y)));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (!(SDL_GetModState() & KMOD_CTRL) || event.wheel.y == 0 || mMouseDown) return true;
            Vec2 cursor(float(event.wheel.mouseX), float(event.wheel.mouseY));
            uint32_t now = event.wheel.timestamp;
            // A flipped wheel reports its steps with the sign reversed; this turns them back.
            float notches =
                float(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            // The first step both begins the pinch and, below, moves it. The centre stays where
            // the cursor was then.
            if (!mPinch) {
                mPinch = Pinch{cursor, kPinchStartDistance, now};
                pinchTo(kPinchStartDistance, TouchPhase::Began);
            }
            mPinch->lastMs = now;
            // Scaling by a power makes opposite steps cancel out: one up and one down lead back to
            // the starting distance.
            pinchTo(mPinch->distance * std::pow(kPinchStepFactor, notches), TouchPhase::Moved);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            // Finger positions are fractions of the window, so they are scaled to window units,
            // which dispatch expects.
            if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID))
                SDL_GetWindowSize(window, &w, &h);
            Vec2 point(event.tfinger.x * float(w), event.tfinger.y * float(h));
            // Only a press creates an id; movement and release of a finger unknown here, as after
            // reset, are dropped.
            int id = fingerTouchId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
            dispatch(phase, id, point);
            if (phase == TouchPhase::Ended) mFingers.erase(event.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if ((event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL) &&
                event.type == SDL_KEYUP)
                endPinch();
            // Held keys repeat on the desktop; a phone's keys do not, so repeats are dropped.
            if (event.key.repeat) return true;
            mEvents.key(keyCodeFor(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            return true;
        default:
            return false;
    }
}

void InputMapper::tick(uint32_t nowMs) {
    // Unsigned subtraction stays right when the millisecond counter wraps: 5 minus 4294967291
    // gives 10.
    if (mPinch && nowMs - mPinch->lastMs >= kPinchIdleMs) endPinch();
}

// Sends no Ended for what was held; later moves and releases are ignored until a new press.
void InputMapper::reset() {
    mMouseDown = false;
    mFingers.clear();
    mPinch.reset();
}

}  // namespace eng::desktop
