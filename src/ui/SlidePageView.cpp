// Page sliding, the arrows and the flick of the page view.
#include "ui/SlidePageView.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "ui/FlickLayer.h"
#include "ui/TouchNode.h"

// Keeps its pages stacked inside one clipped window, with the page at mIndex visible, and swaps
// them by sliding two at a time. Arrow clicks, flicks and outside calls meet in moveShowPage,
// which runs one tagged action on the outgoing page and one on the incoming page. mIndex names the
// new page as soon as a slide starts, while the arrows and mPageChangedEvent follow when it ends.
// create fills the fields from the options before init, because init builds the view from them.
SlidePageView* SlidePageView::create(const std::vector<eng::Node*>& pages, const eng::Size& size,
                                     const Option& option) {
    auto* view = new SlidePageView();
    view->mPages = pages;
    view->mSize = size;
    view->mStartIndex = option.startIndex;
    view->mIsLoop = option.isLoop;
    view->mIsFlick = option.isFlick;
    view->mBackBtn = option.backBtn;
    view->mNextBtn = option.nextBtn;
    view->mArrowOffsetX = option.arrowOffsetX;
    view->mArrowOffsetY = option.arrowOffsetY;
    view->mPageWidth = option.pageWidth;
    view->mMoveStartEvent = option.moveStartEvent;
    view->mPageChangedEvent = option.pageChangedEvent;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SlidePageView::init() {
    if (!eng::Node::init()) return false;
    setContentSize(mSize);
    const unsigned count = static_cast<unsigned>(mPages.size());
    // The start index is clamped: with 5 pages, -3 becomes 0 and 7 becomes 4. With no pages it
    // stays as given, and the size tests in the other methods keep it from being used as a
    // subscript.
    mIndex = mStartIndex < 0 ? 0u : static_cast<unsigned>(mStartIndex);
    if (count > 0 && mIndex >= count) mIndex = count - 1;

    auto* clip = eng::ClippingRectangleNode::create(eng::Rect(0, 0, mSize.width, mSize.height));
    addChild(clip);
    for (unsigned i = 0; i < count; ++i) {
        mPages[i]->setVisible(i == mIndex);
        clip->addChild(mPages[i]);
    }

    if (mIsFlick) {
        auto* flick = FlickLayer::create(mSize, eng::Vec2(0.5f, 0.5f), false);
        flick->setPosition(mSize.width / 2, mSize.height / 2);
        // The fixed test sits here, not in moveBack and moveNext, so direct calls to those two
        // still slide a fixed view. A flick to the right brings in the previous page.
        flick->addFlickEvent([this](FlickLayer::eFLICK_DIRECTION direction) {
            if (mIsSlideFixed) return;
            if (direction == FlickLayer::FLICK_RIGHT) moveBack();
            if (direction == FlickLayer::FLICK_LEFT) moveNext();
        });
        addChild(flick);
    }

    if (mBackBtn && mNextBtn) {
        // A view 640 wide has half = 320: offset -1 puts the arrows at x 0 and 640, offset 250 at
        // 70 and 570. They are children of the view, not of the clip, so the window does not cut
        // them at its edges.
        const int half = static_cast<int>(mSize.width / 2);
        const int a = mArrowOffsetX < 0 ? half : mArrowOffsetX;
        const float y = mSize.height / 2 + float(mArrowOffsetY);
        mBackBtn->setPosition(float(half - a), y);
        mBackBtn->setClickEvent([this] { moveBack(); });
        addChild(mBackBtn);
        mNextBtn->setPosition(float(half + a), y);
        mNextBtn->setClickEvent([this] { moveNext(); });
        addChild(mNextBtn);
    }
    refleshArrowBtn();
    return true;
}

void SlidePageView::refleshArrowBtn() {
    if (!mBackBtn || !mNextBtn) return;
    const unsigned count = static_cast<unsigned>(mPages.size());
    // Testing count <= 1 first also keeps count - 1 below from wrapping round when there are no
    // pages.
    if (mIsSlideFixed || count <= 1) {
        mBackBtn->setVisible(false);
        mNextBtn->setVisible(false);
    } else if (mIsLoop) {
        mBackBtn->setVisible(true);
        mNextBtn->setVisible(true);
    } else {
        mBackBtn->setVisible(mIndex != 0);
        mNextBtn->setVisible(mIndex < count - 1);
    }
}

void SlidePageView::moveBack() {
    if (mPages.empty()) return;
    // The index is unsigned, so page 0 is handled before the subtraction, which would wrap.
    if (mIndex == 0) {
        if (mIsLoop) moveShowPage(static_cast<unsigned>(mPages.size()) - 1, false);
        return;
    }
    moveShowPage(mIndex - 1, false);
}

void SlidePageView::moveNext() {
    const unsigned next = mIndex + 1;
    if (next < mPages.size()) {
        moveShowPage(next, true);
    } else if (mIsLoop) {
        moveShowPage(0, true);
    }
}

bool SlidePageView::isSliding() const {
    return mIndex < mPages.size() && mPages[mIndex]->getNumberOfRunningActionsByTag(kSlideActionTag) > 0;
}

void SlidePageView::moveShowPage(unsigned index, bool forward) {
    // Sliding a page onto itself (a looping view of one page) would only hide it.
    if (index >= mPages.size() || index == mIndex || isSliding()) return;
    const unsigned old = mIndex;
    if (mMoveStartEvent) mMoveStartEvent(index, old);

    const int distance = mPageWidth >= 1 ? mPageWidth : static_cast<int>(mSize.width);
    // Going forward with distance 640 and home.x 320, the old page slides to -320 while the new
    // one starts at 960, and both travel left.
    const float shift = forward ? -float(distance) : float(distance);

    eng::Node* oldPage = mPages[old];
    eng::Node* newPage = mPages[index];
    const eng::Vec2 home = oldPage->getPosition();

    auto* slideOut = eng::Sequence::create(eng::EaseCubicActionOut::create(eng::MoveTo::create(
                                               kSlideDuration, eng::Vec2(home.x + shift, home.y))),
                                           eng::Hide::create());
    slideOut->setTag(kSlideOutActionTag);
    oldPage->runAction(slideOut);

    // A page called back in the very step its own slide-out ends must not be hidden by it.
    newPage->stopAllActionsByTag(kSlideOutActionTag);
    newPage->setPositionX(home.x - shift);
    newPage->setVisible(true);
    auto* slideIn =
        eng::Sequence::create(eng::EaseCubicActionOut::create(eng::MoveTo::create(kSlideDuration, home)),
                              eng::CallFunc::create([this, index] {
                                  refleshArrowBtn();
                                  if (mPageChangedEvent) mPageChangedEvent(index);
                              }));
    slideIn->setTag(kSlideActionTag);
    newPage->runAction(slideIn);

    // From here isSliding looks at the new page and finds its slide-in action, which blocks
    // further moves until it ends.
    mIndex = index;
}

void SlidePageView::setSlideFixed(bool fixed) {
    mIsSlideFixed = fixed;
    refleshArrowBtn();
}
