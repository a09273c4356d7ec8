// The clear screen: a light veil over the board, the clear or perfect animation, then the buttons back to
// the map and (after a plain clear) try again with the heart gauge, and the messages of what the clear
// opened, one dialog after another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/BuildLater.h"

namespace eng {
class Node;
}
class AlertDialog;
class FlashNode;
class Mask;
class Stamina;
class TouchSprite;

class EffectClear {
public:
    struct Events {
        std::function<void()> tryAgain;
        std::function<void()> back;
        std::function<void()> advertise;  // the interstitial chance, once per effect
    };

    static constexpr const char* kSuccessFlash = "flash/game_main/clear_success/clear_success.lwf";
    static constexpr const char* kPerfectFlash = "flash/game_main/clear_perfect/clear_perfect.lwf";
    static constexpr const char* kTryAgainButton = "image/game_main/menu/button_tryagain_dialog.png";
    static constexpr const char* kBackButton = "image/game_main/menu/button_backarea_dialog.png";
    // Where the result buttons stand on the board layer, and the heart gauge centred between them and the
    // bottom edge: at its usual place, top left, it would cover the counters a player reads after a play.
    static constexpr float kButtonsY = 300;
    static constexpr float kGaugeY = 120;

    // A heart gauge for a result screen, hidden, in the screen layer (its dialogs cover the whole screen).
    static Stamina* createGauge(eng::Node* screenNode);
    // Moves the gauge under the result buttons of the board layer and shows it.
    static void showGauge(Stamina* gauge, const eng::Node* boardNode);

    // The second flash, the buttons, the gauge and the message dialog are built through `later` (at once
    // when it is empty): the two flashes are the dearest part of a play's build.
    explicit EffectClear(Events events, const eng::BuildLater& later = {});
    virtual ~EffectClear();
    EffectClear(const EffectClear&) = delete;
    EffectClear& operator=(const EffectClear&) = delete;

    // For the board layer and the scene layer.
    eng::Node* getBoardNode() const { return mBoardNode.get(); }
    eng::Node* getScreenNode() const { return mScreenNode.get(); }

    void startEffect(bool isPerfect, const std::vector<std::string>& messages);
    // Shows the next queued message, if any.
    void showDialog();
    void update() {}

    bool isStarted() const { return mIsStarted; }
    FlashNode* getSuccessFlash() const { return mSuccessFlash; }
    FlashNode* getPerfectFlash() const { return mPerfectFlash; }
    TouchSprite* getBackButton() const { return mBackBtn; }
    TouchSprite* getTryAgainButton() const { return mTryAgainBtn; }
    Stamina* getStamina() const { return mStamina; }
    AlertDialog* getMsgDialog() const { return mMsgDialog; }
    Mask* getMask() const { return mMask; }

private:
    // All but the mask and the first flash.
    void buildRest();

    Events mEvents;
    eng::RefPtr<eng::Node> mBoardNode;
    eng::RefPtr<eng::Node> mScreenNode;
    Mask* mMask = nullptr;
    FlashNode* mSuccessFlash = nullptr;
    FlashNode* mPerfectFlash = nullptr;
    Stamina* mStamina = nullptr;
    TouchSprite* mBackBtn = nullptr;
    TouchSprite* mTryAgainBtn = nullptr;
    AlertDialog* mMsgDialog = nullptr;
    std::vector<std::string> mMsgList;
    unsigned mMsgIndex = 0;
    bool mIsAdvertised = false;
    bool mIsStarted = false;
};
