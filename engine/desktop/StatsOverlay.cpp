// Frame statistics for --stats.
#include "engine/desktop/StatsOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/scene/Label.h"

namespace eng::desktop {

namespace {
// Gathers per-frame figures and turns them into a small on-screen text and a closing summary. add
// feeds three sets of totals: the whole run, the latest frames of the current scene, and a window
// of 30 frames whose averages become the shown text. drawList lays that text out through a label
// made on first use, while summary reads the run and scene totals and leaves them unchanged.
constexpr unsigned kRefreshFrames = 30;
}

StatsOverlay::StatsOverlay() = default;
StatsOverlay::~StatsOverlay() = default;

// Counts the root itself plus its descendants, so a node with two leaves gives 3 and null gives 0.
size_t StatsOverlay::countNodes(const Node* root) {
    if (!root) return 0;
    size_t n = 1;
    for (const Node* child : root->getChildren()) n += countNodes(child);
    return n;
}

void StatsOverlay::add(const FrameSample& sample) {
    ++mFrames;
    mTotalMs += sample.frameMs;
    mMaxMs = std::max(mMaxMs, sample.frameMs);
    mTotalSwapMs += sample.swapMs;
    mMaxSwapMs = std::max(mMaxSwapMs, sample.swapMs);
    // A 16.67 ms frame lands in bucket 333; the last bucket, 3999, takes everything from 199.95 ms
    // up. Negative times are raised to 0 first, since converting a negative double to size_t is
    // undefined.
    ++mBuckets[std::min(mBuckets.size() - 1, size_t(std::max(sample.frameMs, 0.0) / kBucketMs))];
    mTotalDrawCalls += sample.drawCalls;
    mLastNodes = sample.nodes;
    // The pointer is only compared, never followed, so the old scene may already be gone.
    if (sample.scene != mScene) {
        mScene = sample.scene;
        mSceneMs.clear();
    }
    mSceneMs.push_back(sample.frameMs);
    // One sample is added per call, so dropping one keeps the limit.
    if (mSceneMs.size() > kSceneFrames) mSceneMs.pop_front();
    mWindowMs += sample.frameMs;
    mWindowDrawCalls += sample.drawCalls;
    if (++mWindowFrames >= kRefreshFrames) {
        char text[160];
        // Draw calls use integer division: 100 calls over 30 frames show as 3.
        std::snprintf(text, sizeof text, "frame %.2f ms\ndraw calls %u\nnodes %zu", mWindowMs / mWindowFrames,
                      mWindowDrawCalls / mWindowFrames, mLastNodes);
        mShown = text;
        mWindowMs = 0;
        mWindowFrames = 0;
        mWindowDrawCalls = 0;
    }
}

// The returned list is a member that is rebuilt by each call, so it holds only until the next one.
// It is empty until the first 30 frames have been averaged.
const DrawList& StatsOverlay::drawList(const Size& visibleSize, const Vec2& visibleOrigin) {
    mList.clear();
    if (mShown.empty() || mLabelFailed) return mList;
    if (!mLabel) {
        try {
            mLabel = Label::createWithSystemFont(mShown, "", 22);
        } catch (const EngineError& e) {
            // No font to show the numbers with: they still go to the log at exit.
            std::fprintf(stderr, "stats: no on-screen display (%s)\n", e.what());
            // Remembered so that the font is not tried, and the message not printed, again on each
            // frame.
            mLabelFailed = true;
            return mList;
        }
        mLabel->enableOutline(Color4B(0, 0, 0, 255), 2);
        // Anchored at its top left corner, the label hangs 8 units inside the visible area: for
        // 750 x 1334 at the origin it sits at (8, 1326).
        mLabel->setAnchorPoint(Vec2(0, 1));
    }
    if (mLabel->getString() != mShown) mLabel->setString(mShown);
    mLabel->setPosition(visibleOrigin.x + 8, visibleOrigin.y + visibleSize.height - 8);
    VisitContext context;
    context.list = &mList;
    context.visibleRect = Rect(visibleOrigin, visibleSize);
    mLabel->visit(context, Mat4(), 255, Color3B::WHITE);
    return mList;
}

double StatsOverlay::percentileMs(double fraction) const {
    // The upper edge of the bucket holding that share of the frames, never above the longest frame.
    const auto wanted = static_cast<unsigned long long>(std::ceil(fraction * double(mFrames)));
    unsigned long long seen = 0;
    for (size_t i = 0; i < mBuckets.size(); ++i) {
        seen += mBuckets[i];
        // With no frames the wanted count is 0, and the test on seen keeps an empty first bucket
        // from answering. Bucket 333 has its upper edge at 16.7 ms, so a longest frame of 16.68 ms
        // is returned instead.
        if (seen >= wanted && seen > 0) return std::min(mMaxMs, double(i + 1) * kBucketMs);
    }
    return mMaxMs;
}

std::string StatsOverlay::summary() const {
    char text[360];
    // Dividing by 1 when no frame was added gives averages of 0 instead of a division by zero.
    const double frames = mFrames ? double(mFrames) : 1.0;
    // Sorted as a copy, because mSceneMs must stay in order of arrival for add to drop the oldest.
    std::vector<double> scene(mSceneMs.begin(), mSceneMs.end());
    std::sort(scene.begin(), scene.end());
    double sceneTotal = 0;
    for (double ms : scene) sceneTotal += ms;
    const double sceneMean = scene.empty() ? 0 : sceneTotal / double(scene.size());
    // With 50 frames the index is 47, the 48th shortest time.
    const double sceneP95 = scene.empty() ? 0 : scene[std::min(scene.size() - 1, size_t(0.95 * double(scene.size())))];
    std::snprintf(text, sizeof text,
                  "%llu frames, frame time avg %.3f ms (p99 %.3f ms, max %.3f ms), swap avg %.3f ms (max %.3f ms), "
                  "draw calls avg %.1f, nodes %zu; last scene: %zu frames, frame time avg %.3f ms (p95 %.3f ms)",
                  mFrames, mTotalMs / frames, percentileMs(0.99), mMaxMs, mTotalSwapMs / frames, mMaxSwapMs,
                  double(mTotalDrawCalls) / frames, mLastNodes, scene.size(), sceneMean, sceneP95);
    return text;
}

}  // namespace eng::desktop
