// The keyboard drives the screen the way a finger would: each key press becomes touches sent through the
// engine's event dispatcher, so every touch rule (the touch lock, dialogs and masks that swallow touches,
// click animations) applies unchanged. Also used by tools that play the game by script.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {
class Node;
}
class Dialog;
class TouchSprite;

class KeyTouch {
public:
    // The finger id of key touches: apart from the mouse (0) and touch-screen fingers (from 1).
    static constexpr int kTouchId = 1000;
    static constexpr float kFlickDistance = 60.0f;

    enum eDISMISS {
        NO_DIALOG,  // no dialog is on screen
        BUSY,       // the top dialog is still popping in or shrinking away
        DISMISSED,  // its close, no or next-page button was pressed
        NO_BUTTON,  // the top dialog offers no way out
    };

    // A finger put down at `from` (design units), moved `distance` in a direction (0 up, 1 down,
    // 2 right, 3 left) and lifted.
    static void flick(const eng::Vec2& from, int direction, float distance = kFlickDistance);
    // A press and release on the centre of a node's picture (or its position).
    static void tap(const eng::Node* node);
    // The visible picture button under `root` showing the file (the end of its picture's path), or null.
    static TouchSprite* findButton(eng::Node* root, const std::string& file);
    // Every picture button under a node, depth first in the order they were added (a dialog's yes before
    // its no).
    static std::vector<TouchSprite*> buttonsIn(eng::Node* root);
    // The visible dialog drawn last under `root`, or null.
    static Dialog* findTopDialog(eng::Node* root);
    // The button that takes a dialog away: close (or no), else the next page; null when it has none.
    static TouchSprite* findDismissButton(Dialog* dialog);
    // Presses the button that takes the top dialog away: close (or no), else the next page.
    static eDISMISS dismissTopDialog(eng::Node* root);
};
