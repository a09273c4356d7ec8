// One kind of rewarded video: the host method that shows it and the three outcome callbacks of the video
// being shown (rewarded, closed, not loaded).
#pragma once

#include <functional>
#include <string>

class RewardedVideoView {
public:
    using Callback = std::function<void()>;

    explicit RewardedVideoView(std::string hostMethod) : mHostMethod(std::move(hostMethod)) {}

    // The ad unit id is the host's business; it is accepted and not used here.
    void init(const std::string& adUnitId) {}

    // Stores the callbacks for the next video, replacing earlier ones.
    void setAdEvent(Callback rewarded, Callback closed, Callback noLoad);
    // Asks the host to show this kind of video.
    void show();

    // The host's outcome reports. The host sends rewarded (if earned) and then closed, or not loaded.
    // Closed and not loaded end the video: its callbacks are dropped afterwards, so a late or repeated
    // report, or one for a kind never shown, does nothing.
    void jniCallbackRewarded();
    void jniCallbackClose();
    void jniCallbackNoLoad();

    const std::string& getHostMethod() const { return mHostMethod; }
    // Whether callbacks are waiting for an outcome.
    bool isWaiting() const { return bool(mOnClosed) || bool(mOnNoLoad) || bool(mOnRewarded); }

private:
    void finish(Callback& outcome);

    std::string mHostMethod;
    Callback mOnRewarded;
    Callback mOnClosed;
    Callback mOnNoLoad;
};
