// Android's input numbers to the game's.
#include "host/jni/AndroidInput.h"

namespace jni {

// Translates the integers that arrive from Java into the engine's touch phases and key codes,
// through fixed switches that keep no state. The numbers are a contract with the Java side, so a
// change there must be matched here.
std::optional<eng::TouchPhase> touchPhaseFor(int phase) {
    switch (phase) {
        case 0:
            return eng::TouchPhase::Began;
        case 1:
            return eng::TouchPhase::Moved;
        case 2:
            return eng::TouchPhase::Ended;
        case 3:
            return eng::TouchPhase::Cancelled;
        default:
            return std::nullopt;
    }
}

eng::KeyCode keyCodeFor(int androidKeyCode) {
    // The numbers of android.view.KeyEvent's KEYCODE_ constants.
    switch (androidKeyCode) {
        case 4:
            return eng::KeyCode::Back;
        case 111:
            return eng::KeyCode::Escape;
        case 19:
            return eng::KeyCode::Up;
        case 20:
            return eng::KeyCode::Down;
        case 21:
            return eng::KeyCode::Left;
        case 22:
            return eng::KeyCode::Right;
        case 23:
        case 66:
        case 160:
            return eng::KeyCode::Enter;
        case 62:
            return eng::KeyCode::Space;
        // Unlike an unknown phase, which yields nothing and makes nativeTouch drop the event, an
        // unknown key still gives a value and is passed on.
        default:
            return eng::KeyCode::Other;
    }
}

}  // namespace jni
