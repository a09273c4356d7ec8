// The --stats display: frame time, draw calls and node count, shown in a corner of the window (refreshed
// twice a second, so its label is not re-rasterised every frame) and summed up for the log at exit.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace eng::desktop {

struct FrameSample {
    double frameMs = 0;  // CPU time of the frame: game update, draw list and submission
    double swapMs = 0;   // the buffer swap after it (the driver's work and any wait for the display)
    unsigned drawCalls = 0;
    unsigned quads = 0;
    size_t nodes = 0;
    const void* scene = nullptr;  // the running scene, to tell the frames of the last one apart
};

class StatsOverlay {
public:
    StatsOverlay();
    ~StatsOverlay();

    void add(const FrameSample& sample);
    // The overlay's commands for this frame (empty when no font is available for it).
    const DrawList& drawList(const Size& visibleSize, const Vec2& visibleOrigin);
    // "N frames, frame time avg X ms (p99 P ms, max Y ms), swap avg S ms (max T ms), draw calls avg Z,
    // nodes W; last scene: M frames, frame time avg A ms (p95 B ms)" for the log. The last scene's figures
    // are a screen's steady frames, without the start and the scene changes before it.
    std::string summary() const;

    static size_t countNodes(const Node* root);

private:
    RefPtr<Label> mLabel;
    bool mLabelFailed = false;
    DrawList mList;
    unsigned long long mFrames = 0;
    double mTotalMs = 0, mMaxMs = 0;
    double mTotalSwapMs = 0, mMaxSwapMs = 0;
    // Frame times in steps of kBucketMs (the last bucket takes every longer one), for the percentile.
    static constexpr double kBucketMs = 0.05;
    std::vector<unsigned long long> mBuckets = std::vector<unsigned long long>(4000);
    double percentileMs(double fraction) const;
    unsigned long long mTotalDrawCalls = 0;
    size_t mLastNodes = 0;
    // The last scene's frame times (its latest kSceneFrames).
    static constexpr size_t kSceneFrames = 3600;
    const void* mScene = nullptr;
    std::deque<double> mSceneMs;
    // The window being averaged for the display.
    double mWindowMs = 0;
    unsigned mWindowFrames = 0, mWindowDrawCalls = 0;
    std::string mShown;
};

}  // namespace eng::desktop
