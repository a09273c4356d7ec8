// The scroll layer: clipping, the touch listener and the fixed-step driver of its scroller.
#include "ui/ScrollLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Director.h"

ScrollLayer* ScrollLayer::create(const eng::Size& viewSize, eng::Node* content, const eng::Size& contentSize,
                                 const Option& option) {
    return eng::createAutoreleased<ScrollLayer>(viewSize, content, contentSize, option);
}

ScrollLayer::~ScrollLayer() = default;

bool ScrollLayer::init(const eng::Size& viewSize, eng::Node* content, const eng::Size& contentSize,
                       const Option& option) {
    mContent = content;
    mContentSize = contentSize;
    if (!eng::Layer::init()) return false;
    setContentSize(viewSize);

    if (option.isDebugColor)
        addChild(eng::LayerColor::create(eng::Color4B(255, 0, 0, 60), viewSize.width, viewSize.height));
    auto* clip = eng::ClippingRectangleNode::create(eng::Rect(0, 0, viewSize.width, viewSize.height));
    addChild(clip);
    clip->addChild(content);

    Scroll::Option scrollOption;
    scrollOption.isBounceX = option.isBounceX;
    scrollOption.isBounceY = option.isBounceY;
    scrollOption.isZoom = false;
    mScroll = std::make_unique<Scroll>(content, viewSize, contentSize, scrollOption);

    scheduleUpdate();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    // A cancelled touch (a scene change, the app leaving the screen) is let go like a lifted one, so the
    // scroller does not keep counting a finger that is gone.
    listener->onTouchCancelled = [this](eng::Touch* touch) { onTouchEnded(touch); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void ScrollLayer::update(float dt) {
    const float interval = float(eng::Director::getInstance()->getAnimationInterval());
    mTime += dt;
    // Whole frame intervals only; the tolerance keeps a frame of exactly one interval from rounding away.
    while (mTime >= interval * 0.999f) {
        mScroll->update();
        mTime -= interval;
    }
}

bool ScrollLayer::onTouchBegan(eng::Touch* touch) {
    if (!isTouchInLayer(touch)) return false;
    mScroll->touchBegan(touch);
    return true;
}

void ScrollLayer::onTouchMoved(eng::Touch* touch) {
    mScroll->touchMoved(touch);
}

void ScrollLayer::onTouchEnded(eng::Touch* touch) {
    mScroll->touchEnded(touch);
}

bool ScrollLayer::isTouchInLayer(eng::Touch* touch) const {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    const eng::Size& size = getContentSize();
    return point.x >= 0 && point.x <= size.width && point.y >= 0 && point.y <= size.height;
}

void ScrollLayer::moveToTop() {
    mScroll->moveView(eng::Vec2(0, getContentSize().height - mContentSize.height));
}
