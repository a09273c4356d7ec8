// The menu and hint buttons at the top right of the puzzle, and the sparkle that marks an opened hint.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class TouchSprite;

class UiButtons {
public:
    struct Data {
        bool isHintOpened = false;
        bool isTutorial = false;
    };
    struct Events {
        std::function<void()> menu;
        std::function<void()> hint;
    };

    static constexpr const char* kMenuButton = "image/game_main/ui/button_menu.png";
    static constexpr const char* kHintButton = "image/game_main/ui/button_hint.png";
    static constexpr const char* kHintMark = "image/game_main/ui/ico_kira.png";

    UiButtons(const Data& data, Events events);
    virtual ~UiButtons();
    UiButtons(const UiButtons&) = delete;
    UiButtons& operator=(const UiButtons&) = delete;

    // The owner adds it to its scene layer.
    eng::Node* getNode() const { return mNode.get(); }
    // The hint has been opened: show its mark (never in the tutorial).
    void showHintIcon();

    TouchSprite* getMenuButton() const { return mMenuButton; }
    TouchSprite* getHintButton() const { return mHintButton; }
    eng::Sprite* getHintMark() const { return mHintMark; }

private:
    eng::RefPtr<eng::Node> mNode;
    bool mIsHintOpened;
    bool mIsTutorial;
    Events mEvents;
    TouchSprite* mMenuButton = nullptr;
    TouchSprite* mHintButton = nullptr;
    eng::Sprite* mHintMark = nullptr;
};
