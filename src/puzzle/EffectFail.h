// The failure screen: a light veil over the board, the failure animation, then the buttons back to the
// map and try again with the heart gauge. A stuck piece gets a wait before the animation starts, so the
// player sees why the play is over.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class FlashNode;
class Mask;
class Stamina;
class TouchSprite;

class EffectFail {
public:
    struct Data {
        bool isTutorial = false;
    };
    struct Events {
        std::function<void()> tryAgain;
        std::function<void()> back;
        std::function<void()> advertise;  // the interstitial chance, once per effect
    };

    static constexpr const char* kFailFlash = "flash/game_main/clear_failed/clear_failed.lwf";

    EffectFail(const Data& data, Events events);
    virtual ~EffectFail();
    EffectFail(const EffectFail&) = delete;
    EffectFail& operator=(const EffectFail&) = delete;

    eng::Node* getBoardNode() const { return mBoardNode.get(); }
    eng::Node* getScreenNode() const { return mScreenNode.get(); }

    // Fixed steps to wait between the decision and the animation.
    void setWaitTime(int frames) { mWaitTime = frames; }
    int getWaitTime() const { return mWaitTime; }
    void startEffect();
    // One fixed step: counts the wait down and starts the animation when it runs out.
    void update();

    bool isStarted() const { return mIsStarted; }
    // The animation is on screen (after any wait).
    bool isPlaying() const { return mIsPlaying; }
    FlashNode* getFailFlash() const { return mFailFlash; }
    TouchSprite* getBackButton() const { return mBackBtn; }
    TouchSprite* getTryAgainButton() const { return mTryAgainBtn; }
    Stamina* getStamina() const { return mStamina; }

private:
    void onBack();

    bool mIsTutorial;
    Events mEvents;
    eng::RefPtr<eng::Node> mBoardNode;
    eng::RefPtr<eng::Node> mScreenNode;
    Mask* mMask = nullptr;
    FlashNode* mFailFlash = nullptr;
    Stamina* mStamina = nullptr;
    TouchSprite* mBackBtn = nullptr;
    TouchSprite* mTryAgainBtn = nullptr;
    bool mIsStarted = false;
    bool mIsPlaying = false;
    int mWaitTime = 0;
    bool mIsAdvertised = false;
};
