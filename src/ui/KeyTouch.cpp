// Touches made from keys, and the way out of the top dialog.
#include "ui/KeyTouch.h"

#include <string>

#include "display/NodeUtil.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "ui/Dialog.h"
#include "ui/DialogUtil.h"
#include "ui/PageDialog.h"
#include "ui/TouchSprite.h"

namespace {

// Turns key presses into touches and finds the dialogs and buttons to press by walking the node
// tree. Gestures go through send, which dispatches one touch under a fixed id, so each has to run
// from Began to Ended in that order. dismissTopDialog joins the parts: it takes the visible dialog
// met last, looks for a way out in it and taps that button.
void send(eng::TouchPhase phase, const eng::Vec2& location) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouches(phase,
                                                                        {{KeyTouch::kTouchId, location}});
}

// Children in draw order, depth first.
void collectDialogs(eng::Node* node, Dialog*& top) {
    // A hidden node cuts off its whole subtree, so a dialog under a hidden parent is not found.
    if (!node->isVisible()) return;
    if (auto* dialog = dynamic_cast<Dialog*>(node)) top = dialog;
    // Sorting comes before the loop because each dialog met overwrites top: only in draw order is
    // the last one the one in front.
    node->sortAllChildren();
    for (eng::Node* child : node->getChildren()) collectDialogs(child, top);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void KeyTouch::flick(const eng::Vec2& from, int direction, float distance) {
    eng::Vec2 to = from;
    switch (direction) {
        case 0:
            to.y += distance;
            break;
        case 1:
            to.y -= distance;
            break;
        case 2:
            to.x += distance;
            break;
        default:
            to.x -= distance;
            break;
    }
    send(eng::TouchPhase::Began, from);
    send(eng::TouchPhase::Moved, to);
    send(eng::TouchPhase::Ended, to);
}

void KeyTouch::tap(const eng::Node* node) {
    eng::Vec2 point = node->convertToWorldSpace(eng::Vec2(0, 0));
    if (auto* button = dynamic_cast<const TouchSprite*>(node); button && button->getSprite()) {
        const eng::Size size = button->getSprite()->getContentSize();
        // Converting from the picture's own space carries its position and scale along: a 100 x 40
        // picture is pressed at its (50, 20).
        point = button->getSprite()->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    send(eng::TouchPhase::Began, point);
    send(eng::TouchPhase::Ended, point);
}

TouchSprite* KeyTouch::findButton(eng::Node* root, const std::string& file) {
    if (!root || !root->isVisible()) return nullptr;
    if (auto* button = dynamic_cast<TouchSprite*>(root)) {
        if (button->getSprite() && endsWith(button->getSprite()->getFrameName(), file) &&
            NodeUtil::isVisibleOnDisplay(button))
            return button;
    }
    for (eng::Node* child : root->getChildren())
        if (TouchSprite* found = findButton(child, file)) return found;
    return nullptr;
}

// Hidden buttons are included, root itself is not; root must not be null.
std::vector<TouchSprite*> KeyTouch::buttonsIn(eng::Node* root) {
    std::vector<TouchSprite*> out;
    for (eng::Node* child : root->getChildren()) {
        if (auto* button = dynamic_cast<TouchSprite*>(child)) out.push_back(button);
        for (TouchSprite* inner : buttonsIn(child)) out.push_back(inner);
    }
    return out;
}

Dialog* KeyTouch::findTopDialog(eng::Node* root) {
    Dialog* top = nullptr;
    if (root) collectDialogs(root, top);
    return top;
}

TouchSprite* KeyTouch::findDismissButton(Dialog* dialog) {
    // The order is the priority: the whole dialog is searched for one file before the next is
    // tried, so close wins over next page wherever each sits.
    for (const char* file : {DialogUtil::kCloseButtonFile, "image/common/util/button_close.png",
                             DialogUtil::kNoButtonFile, PageDialog::kNextButtonFile}) {
        if (TouchSprite* button = findButton(dialog, file)) return button;
    }
    return nullptr;
}

KeyTouch::eDISMISS KeyTouch::dismissTopDialog(eng::Node* root) {
    Dialog* dialog = findTopDialog(root);
    if (!dialog) return NO_DIALOG;
    // Popping in or shrinking away: its buttons are not where they will be.
    if (dialog->getBody() && dialog->getBody()->getScale() != 1.0f) return BUSY;
    TouchSprite* button = findDismissButton(dialog);
    if (!button) return NO_BUTTON;
    if (button->isClickAnimating()) return BUSY;
    tap(button);
    // Tells that the touches were sent, not that the dialog is gone: a next-page button leaves it
    // open.
    return DISMISSED;
}
