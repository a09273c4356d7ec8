// Ad timing and outcomes.
#include "host/desktop/AdSession.h"

#include <algorithm>
#include <cmath>

namespace {
// Frame times add up with rounding; an ad of 2 s ends on frame 120 of 1/60 s, not 121.
constexpr float kEpsilon = 1e-4f;
}  // namespace

void AdSession::step(float dt) {
    if (mFinished) return;
    mElapsed += dt;
    if (mElapsed + kEpsilon >= getDuration()) finish(mKind == eKIND::REWARDED_VIDEO);
}

void AdSession::close() {
    if (!mFinished) finish(false);
}

int AdSession::getCountdown() const {
    if (mFinished) return 0;
    return std::max(0, int(std::ceil(getDuration() - mElapsed - kEpsilon)));
}

void AdSession::finish(bool rewarded) {
    mFinished = true;
    // Copied: a callback may end the owner of this session.
    Events events = mEvents;
    if (rewarded && events.onRewarded) events.onRewarded();
    if (events.onClosed) events.onClosed();
}
