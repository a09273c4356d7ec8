// A dialog showing pages in a slide view with back and next buttons and a close button. Pages are built
// lazily, once, by the make-page callback when they are first about to be shown.
#pragma once

#include <functional>
#include <vector>

#include "ui/Dialog.h"

class SlidePageView;
class TouchSprite;

class PageDialog : public Dialog {
public:
    struct Option {
        bool isAlwaysClose = false;  // true: the close button always shows; false: only on the last page
    };
    using CloseCallback = std::function<void()>;
    using MakePageCallback = std::function<void(int index, eng::Node* page, const eng::Size& pageSize)>;

    static constexpr const char* kBackButtonFile = "image/common/util/button_pagedown_dialog.png";
    static constexpr const char* kNextButtonFile = "image/common/util/button_pageup_dialog.png";

    static PageDialog* create(const std::vector<eng::Node*>& pages, const eng::Size& pageSize,
                              CloseCallback closeCallback, MakePageCallback makePageCallback, Option option);
    // pageCount empty pages.
    static PageDialog* create(int pageCount, const eng::Size& pageSize, CloseCallback closeCallback,
                              MakePageCallback makePageCallback, Option option);
    // A guide: pageCount empty pages made when first about to show, the close button on the last page
    // only; shown at once in `parent` at `zOrder`.
    static PageDialog* showGuide(eng::Node* parent, int zOrder, int pageCount, const eng::Size& pageSize,
                                 CloseCallback closeCallback, MakePageCallback makePageCallback);

    eng::Node* getPageNode(int index) const;
    int getPageIndex() const;
    // A fixed dialog hides its page buttons and does not turn pages by swiping.
    void setSlideFixed(bool fixed);

    SlidePageView* getPageView() const { return mPageView; }
    TouchSprite* getPrevBtn() const { return mPrevBtn; }
    TouchSprite* getNextBtn() const { return mNextBtn; }
    TouchSprite* getCloseBtn() const { return mCloseBtn; }

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;

    PageDialog() = default;

private:
    void makeNode(int index);
    void setBtnAreaVisible();

    std::vector<eng::Node*> mPageList;
    eng::Size mPageSize;
    Option mOption;
    CloseCallback mCloseCallback;
    MakePageCallback mMakePageCallback;
    SlidePageView* mPageView = nullptr;
    TouchSprite* mPrevBtn = nullptr;
    TouchSprite* mNextBtn = nullptr;
    TouchSprite* mCloseBtn = nullptr;
    bool mIsSlideFixed = false;
};
