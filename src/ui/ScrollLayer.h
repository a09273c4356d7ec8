// A clipped window over a taller or wider content node that the user drags (the collection list). It
// passes the touches that begin inside the window to its scroller and steps it in fixed frames.
#pragma once

#include <memory>

#include "engine/math/Geometry.h"
#include "engine/scene/Scene.h"
#include "ui/Scroll.h"

namespace eng {
class Touch;
}

class ScrollLayer : public eng::Layer {
public:
    struct Option {
        bool isBounceX = false;
        bool isBounceY = false;
        bool isDebugColor = false;  // a translucent red fill shows the window
    };

    static ScrollLayer* create(const eng::Size& viewSize, eng::Node* content, const eng::Size& contentSize,
                               const Option& option);
    using eng::Layer::init;
    bool init(const eng::Size& viewSize, eng::Node* content, const eng::Size& contentSize,
              const Option& option);
    ~ScrollLayer() override;

    void update(float dt) override;

    // Brings the top edge of the content to the top of the window. The move is relative: call it right
    // after init, while the content is still at its origin.
    void moveToTop();
    // Whether the touch lies inside the window (edges included). Touch nodes inside the content use it as
    // their extra touch test, so that rows scrolled out of the window cannot be tapped.
    bool isTouchInLayer(eng::Touch* touch) const;

    Scroll* getScroll() const { return mScroll.get(); }
    eng::Node* getContent() const { return mContent; }

    ScrollLayer() = default;

protected:
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);

private:
    std::unique_ptr<Scroll> mScroll;
    eng::Node* mContent = nullptr;  // held by the clipping node
    eng::Size mContentSize;
    float mTime = 0;  // seconds not yet used by fixed steps
};
