// The timing of one ad on the desktop screen, apart from its drawing: an interstitial closes itself after
// 2 s or on a tap; a rewarded video counts down 5 s and then reports rewarded and closed, while its close
// button ends it early with closed only. Stepped by frame time, so tests drive it exactly.
#pragma once

#include <functional>

class AdSession {
public:
    enum class eKIND { INTERSTITIAL, REWARDED_VIDEO };
    static constexpr float INTERSTITIAL_SECONDS = 2;
    static constexpr float VIDEO_SECONDS = 5;

    struct Events {
        std::function<void()> onRewarded;  // rewarded videos only, just before onClosed
        std::function<void()> onClosed;
    };

    AdSession(eKIND kind, Events events) : mKind(kind), mEvents(std::move(events)) {}

    // Advances the clock; at the end of the ad reports its outcome.
    void step(float dt);
    // The player's tap (interstitial) or close button (video): ends the ad, with no reward before its end.
    void close();

    eKIND getKind() const { return mKind; }
    bool isFinished() const { return mFinished; }
    float getDuration() const { return mKind == eKIND::INTERSTITIAL ? INTERSTITIAL_SECONDS : VIDEO_SECONDS; }
    float getElapsed() const { return mElapsed; }
    // Whole seconds left, rounded up: 5, 4, 3, 2, 1 while a video plays.
    int getCountdown() const;

private:
    void finish(bool rewarded);

    eKIND mKind;
    Events mEvents;
    float mElapsed = 0;
    bool mFinished = false;
};
