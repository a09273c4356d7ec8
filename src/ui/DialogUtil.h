// What dialogs share: the pop-in and shrink-away animations and the two standard button areas.
#pragma once

#include <functional>

#include <string>

#include "ui/Dialog.h"

namespace eng {
class Label;
}
class TouchSprite;

class DialogUtil {
public:
    static constexpr const char* kCloseButtonFile = "image/common/dialog/btn_dialog_close.png";
    static constexpr const char* kYesButtonFile = "image/common/dialog/btn_dialog_yes.png";
    static constexpr const char* kNoButtonFile = "image/common/dialog/btn_dialog_no.png";

    // Plays the stone sound, then scales the node from 0.1 to 1.05 and back to 1, waits 0.3 s and calls
    // the callback (0.75 s in all).
    static void applyShowAction(eng::Node* node, std::function<void()> callback);
    // Scales the node to 0 in 0.25 s, then calls the callback.
    static void applyHideAction(eng::Node* node, std::function<void()> callback);
    // One close button at (0, 50); the area is the button's size. `button` receives the button when given.
    static DialogArea getOnlyCloseBtnArea(std::function<void()> callback, TouchSprite** button = nullptr);
    // Yes at (0, 70) and no at (0, -70); the area is the yes button's width by 200.
    static DialogArea getOnlyYesNoBtnArea(std::function<void()> yes, std::function<void()> no);

    // The message content of alerts and confirmations: the main label (36, black) above the sub label
    // (24, dark grey), both centred. The area is as wide as the wider label and h1 + 25 + h2 high, or only
    // h1 high when the sub-message is empty and `alwaysCountSub` is false. The labels are handed back.
    static DialogArea makeMessageArea(const std::string& msg, const std::string& subMsg, bool alwaysCountSub,
                                      eng::Label** mainLabel, eng::Label** subLabel);

    // A label in the game's font, one line per line break, centred on `position` in one colour.
    static eng::Label* makeCentredLabel(const std::string& text, float size, const eng::Color4B& color,
                                        const eng::Vec2& position = eng::Vec2());
    // The two texts of a guide page: the title (size 40) at (width / 2, 420) and the text (size 28) at
    // (width / 2, 85), both black, added to the page node.
    static void addGuidePageTexts(eng::Node* page, const eng::Size& size, const std::string& title,
                                  const std::string& text);
};
