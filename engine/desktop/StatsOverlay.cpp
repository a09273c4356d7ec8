// Frame statistics for --stats.
#include "engine/desktop/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/scene/Label.h"

namespace eng::desktop {

namespace {
constexpr unsigned kRefreshFrames = 30;
}

StatsOverlay::StatsOverlay() = default;
StatsOverlay::~StatsOverlay() = default;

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
    mTotalDrawCalls += sample.drawCalls;
    mLastNodes = sample.nodes;
    mWindowMs += sample.frameMs;
    mWindowDrawCalls += sample.drawCalls;
    if (++mWindowFrames >= kRefreshFrames) {
        char text[160];
        std::snprintf(text, sizeof text, "frame %.2f ms\ndraw calls %u\nnodes %zu", mWindowMs / mWindowFrames,
                      mWindowDrawCalls / mWindowFrames, mLastNodes);
        mShown = text;
        mWindowMs = 0;
        mWindowFrames = 0;
        mWindowDrawCalls = 0;
    }
}

const DrawList& StatsOverlay::drawList(const Size& visibleSize, const Vec2& visibleOrigin) {
    mList.clear();
    if (mShown.empty() || mLabelFailed) return mList;
    if (!mLabel) {
        try {
            mLabel = Label::createWithSystemFont(mShown, "", 22);
        } catch (const EngineError& e) {
            // No font to show the numbers with: they still go to the log at exit.
            std::fprintf(stderr, "stats: no on-screen display (%s)\n", e.what());
            mLabelFailed = true;
            return mList;
        }
        mLabel->enableOutline(Color4B(0, 0, 0, 255), 2);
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

std::string StatsOverlay::summary() const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%llu frames, frame time avg %.3f ms (max %.3f ms), draw calls avg %.1f, nodes %zu",
                  mFrames, mFrames ? mTotalMs / double(mFrames) : 0.0, mMaxMs,
                  mFrames ? double(mTotalDrawCalls) / double(mFrames) : 0.0, mLastNodes);
    return text;
}

}  // namespace eng::desktop
