// What the Android host's input numbers mean to the game: the touch phases the renderer class passes
// (its PHASE_ constants) and Android's key codes (android.view.KeyEvent).
#pragma once

#include <optional>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace jni {

// GameRenderer.PHASE_BEGAN 0, PHASE_MOVED 1, PHASE_ENDED 2, PHASE_CANCELLED 3; any other number is none.
std::optional<eng::TouchPhase> touchPhaseFor(int phase);

// KEYCODE_BACK is Back, KEYCODE_ESCAPE Escape, the D-pad and arrow keys are the arrows, ENTER, NUMPAD_ENTER
// and DPAD_CENTER are Enter, SPACE is Space; every other key is Other.
eng::KeyCode keyCodeFor(int androidKeyCode);

}  // namespace jni
