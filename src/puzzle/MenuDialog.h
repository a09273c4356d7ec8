// The pause menu: the stage's title and subtitle, buttons back to the map, try again and the guide to the
// squares, and a close button. Each button reports its choice.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"

class TouchSprite;

class MenuDialog : public Dialog {
public:
    // The numbers are stable.
    enum eMENU_TYPE {
        BACK = 0,  // back to the map
        TRY_AGAIN = 1,
        COMMENTARY = 2,  // the guide to the squares
        CLOSE = 3,
    };
    using Callback = std::function<void(eMENU_TYPE)>;

    static constexpr const char* kBackButton = "image/game_main/menu/button_backarea_dialog.png";
    static constexpr const char* kTryAgainButton = "image/game_main/menu/button_tryagain_dialog.png";
    static constexpr const char* kCommentaryButton = "image/game_main/menu/button_commentary_dialog.png";

    static MenuDialog* create(const std::string& title, const std::string& subTitle, Callback callback);

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;

    const std::string& getTitle() const { return mTitle; }
    const std::string& getSubTitle() const { return mSubTitle; }
    // The button of a choice.
    TouchSprite* getButton(eMENU_TYPE type) const;

    MenuDialog() = default;

private:
    void choose(eMENU_TYPE type);

    std::string mTitle;
    std::string mSubTitle;
    Callback mCallback;
    TouchSprite* mButtons[4] = {};
};
