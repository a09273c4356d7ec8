// Stacking and clearing speech frames.
#include "talk/TalkScrollViewNode.h"

#include "engine/scene/ClippingRectangleNode.h"
#include "talk/TalkFrameNode.h"

// Stacks speech frames in a container that slides upwards inside a clipping rectangle. The
// container's y position doubles as the total height stacked so far, so adding a frame reads it to
// place the frame and then raises it. init has to run first, since it creates both nodes.
TalkScrollViewNode* TalkScrollViewNode::create(const eng::Size& viewSize) {
    return eng::createAutoreleased<TalkScrollViewNode>(viewSize);
}

bool TalkScrollViewNode::init(const eng::Size& viewSize) {
    if (!eng::Node::init()) return false;
    mViewSize = viewSize;
    mClipper = eng::ClippingRectangleNode::create(eng::Rect(0, 0, viewSize.width, viewSize.height));
    mClipper->setPosition(-viewSize.width / 2, -viewSize.height / 2);
    addChild(mClipper);
    mContainer = eng::Node::create();
    mContainer->setPosition(0, 0);
    mClipper->addChild(mContainer);
    return true;
}

void TalkScrollViewNode::addTalkFrame(TalkFrameNode* frame) {
    const int height = int(frame->getFrameContentSize().height) + kFrameGap;
    const int stacked = int(mContainer->getPositionY());
    // With frames 150 high, each takes 200 with its gap: the first sits at -100 under a container
    // raised to 200, the second at -300 under 400, so the newest is centred 100 above the window's
    // bottom.
    frame->setPosition(mViewSize.width / 2, float(-stacked) - float(height) / 2);
    mContainer->addChild(frame);
    mContainer->setPositionY(float(stacked + height));
    if (mLastFrame) {
        mLastFrame->setCascadeOpacityEnabled(true);
        mLastFrame->setOpacity(kEarlierFrameOpacity);
        mLastFrame->setScale(kEarlierFrameScale);
    }
    mLastFrame = frame;
}

void TalkScrollViewNode::clearView() {
    mContainer->removeAllChildren();
    mContainer->setPositionY(0);
    // The removed frame must not be dimmed by the next addTalkFrame, so the pointer is dropped
    // with the children.
    mLastFrame = nullptr;
}
