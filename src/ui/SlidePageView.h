// Shows one of several pages in a clipped window and slides to the next or previous one (0.5 s, cubic
// ease-out), by arrow buttons, by a horizontal flick or when asked. Pages keep the positions their
// owner gave them; a slide moves the old page out by the page width and the new one in from the side.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class TouchNode;

class SlidePageView : public eng::Node {
public:
    struct Option {
        int startIndex = 0;
        bool isLoop = false;  // past the last page comes the first, and back from the first the last
        bool isFlick = true;
        TouchNode* backBtn = nullptr;  // both arrows or neither are placed
        TouchNode* nextBtn = nullptr;
        int arrowOffsetX = -1;  // each arrow's distance from the middle; negative: half the view width
        int arrowOffsetY = 0;
        int pageWidth = -1;  // how far a page slides; below 1: the view width
        std::function<void(unsigned newIndex, unsigned oldIndex)> moveStartEvent;
        std::function<void(unsigned newIndex)> pageChangedEvent;
    };

    // The tag of the incoming page's slide; while it runs, further moves are ignored.
    static constexpr int kSlideActionTag = 100;
    // The tag of the outgoing page's slide.
    static constexpr int kSlideOutActionTag = 101;
    static constexpr float kSlideDuration = 0.5f;

    static SlidePageView* create(const std::vector<eng::Node*>& pages, const eng::Size& size,
                                 const Option& option);
    bool init() override;

    void moveNext();
    void moveBack();
    void moveShowPage(unsigned index, bool forward);
    // A fixed view ignores flicks and hides its arrows; moveShowPage still slides.
    void setSlideFixed(bool fixed);
    void refleshArrowBtn();

    // The page shown, or the one being slid to.
    unsigned getIndex() const { return mIndex; }
    bool isSliding() const;
    const std::vector<eng::Node*>& getPages() const { return mPages; }

    SlidePageView() = default;

private:
    std::vector<eng::Node*> mPages;
    eng::Size mSize;
    int mStartIndex = 0;
    bool mIsLoop = false;
    bool mIsFlick = true;
    TouchNode* mBackBtn = nullptr;
    TouchNode* mNextBtn = nullptr;
    int mArrowOffsetX = -1;
    int mArrowOffsetY = 0;
    int mPageWidth = -1;
    std::function<void(unsigned, unsigned)> mMoveStartEvent;
    std::function<void(unsigned)> mPageChangedEvent;
    unsigned mIndex = 0;
    bool mIsSlideFixed = false;
};
