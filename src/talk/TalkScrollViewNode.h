// The stack of speech frames at the top of a talk: a clipped window of a fixed size whose newest frame
// sits at the bottom while the earlier ones move up, shrunk and dimmed.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class ClippingRectangleNode;
}
class TalkFrameNode;

class TalkScrollViewNode : public eng::Node {
public:
    // Space between two stacked frames.
    static constexpr int kFrameGap = 50;
    static constexpr uint8_t kEarlierFrameOpacity = 204;
    static constexpr float kEarlierFrameScale = 0.8f;

    // A view of `viewSize` centred on the node's position.
    static TalkScrollViewNode* create(const eng::Size& viewSize);
    using eng::Node::init;
    bool init(const eng::Size& viewSize);

    void addTalkFrame(TalkFrameNode* frame);
    void clearView();

    eng::Node* getContainer() const { return mContainer; }
    TalkFrameNode* getLastFrame() const { return mLastFrame; }

    TalkScrollViewNode() = default;

private:
    eng::ClippingRectangleNode* mClipper = nullptr;
    eng::Node* mContainer = nullptr;
    TalkFrameNode* mLastFrame = nullptr;
    eng::Size mViewSize;
};
