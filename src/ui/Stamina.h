// The heart gauge: up to five hearts, the countdown to the next heart and, while hearts are missing, a
// button that offers a rewarded video to refill them all. A demo gauge is a still picture of the state
// it was made with; a centred gauge sits centred on its own position instead of at its screen place.
#pragma once

#include <vector>

#include "data/StaminaManager.h"
#include "engine/scene/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class AlertDialog;
class ConfirmDialog;
class Dialog;
class TouchSprite;

class Stamina : public eng::Node {
public:
    static constexpr const char* kBaseFile = "image/common/stamina/staminabase01.png";
    static constexpr const char* kHeartFile = "image/common/stamina/stamina01.png";
    static constexpr const char* kButtonFile = "image/common/stamina/staminabutton01.png";

    static Stamina* create(bool isDemo, bool isCentered);

    void update(float dt) override;
    bool init() override;

    // Shows the hearts and, unless they are full, the recovery button and the countdown "m:ss".
    void setInfo(const StaminaManager::StaminaInfo& info);
    // Blocks touches and asks for the stamina video: a reward refills every heart and thanks the player;
    // no video shows the error dialog.
    void showRecoveryVideo();

    eng::Sprite* getBase() const { return mBase; }
    eng::Sprite* getHeart(int index) const { return mHearts.at(size_t(index)); }
    eng::Label* getCountdownLabel() const { return mCountdownLabel; }
    TouchSprite* getRecoveryButton() const { return mRecoveryButton; }
    ConfirmDialog* getConfirmDialog() const { return mConfirmDialog; }
    AlertDialog* getThanksDialog() const { return mThanksDialog; }
    AlertDialog* getErrorDialog() const { return mErrorDialog; }

    // Set before init().
    bool isDemo = false;
    bool isCentered = false;

    Stamina() = default;

private:
    // Shows a dialog of the gauge over the whole screen, wherever the gauge itself sits.
    void showDialog(Dialog* dialog);

    eng::Node* mContent = nullptr;
    eng::Sprite* mBase = nullptr;
    std::vector<eng::Sprite*> mHearts;
    eng::Label* mCountdownLabel = nullptr;
    TouchSprite* mRecoveryButton = nullptr;
    ConfirmDialog* mConfirmDialog = nullptr;
    AlertDialog* mThanksDialog = nullptr;
    AlertDialog* mErrorDialog = nullptr;
};
