// Showing a rewarded video through the host and running the stored outcome callbacks.
#include "bridge/RewardedVideoView.h"

#include "bridge/HostActivity.h"

void RewardedVideoView::setAdEvent(Callback rewarded, Callback closed, Callback noLoad) {
    mOnRewarded = std::move(rewarded);
    mOnClosed = std::move(closed);
    mOnNoLoad = std::move(noLoad);
}

void RewardedVideoView::show() {
    HostActivity::call(mHostMethod, "()V");
}

void RewardedVideoView::jniCallbackRewarded() {
    // Moved out first: the reward is granted once even if the host repeats the report.
    Callback rewarded = std::move(mOnRewarded);
    mOnRewarded = nullptr;
    if (rewarded) rewarded();
}

void RewardedVideoView::jniCallbackClose() {
    finish(mOnClosed);
}

void RewardedVideoView::jniCallbackNoLoad() {
    finish(mOnNoLoad);
}

void RewardedVideoView::finish(Callback& outcome) {
    // The callback may start the next video (storing new callbacks), so clear before running it.
    Callback run = std::move(outcome);
    mOnRewarded = nullptr;
    mOnClosed = nullptr;
    mOnNoLoad = nullptr;
    if (run) run();
}
