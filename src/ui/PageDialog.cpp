// The paged dialog: its page view, lazy pages and page buttons.
#include "ui/PageDialog.h"

#include "ui/DialogUtil.h"
#include "ui/SlidePageView.h"
#include "ui/TouchSprite.h"

// Shows a list of pages in a slide view and keeps the back, next and close buttons in step with
// the current page. Both create overloads end in the first, which stores the pages, size and
// callbacks before initialising, because the content and button areas are built from them. After
// that the page view's events drive the dialog: one fills a page, the other refreshes the buttons.
PageDialog* PageDialog::create(const std::vector<eng::Node*>& pages, const eng::Size& pageSize,
                               CloseCallback closeCallback, MakePageCallback makePageCallback,
                               Option option) {
    auto* dialog = new PageDialog();
    dialog->mPageList = pages;
    dialog->mPageSize = pageSize;
    dialog->mCloseCallback = std::move(closeCallback);
    dialog->mMakePageCallback = std::move(makePageCallback);
    dialog->mOption = option;
    PageDialog* made = initAutoreleased(dialog, 1, ACTION_NONE);
    // Has to follow initialisation, since it uses all three buttons without a null check.
    if (made) made->setBtnAreaVisible();
    return made;
}

PageDialog* PageDialog::create(int pageCount, const eng::Size& pageSize, CloseCallback closeCallback,
                               MakePageCallback makePageCallback, Option option) {
    std::vector<eng::Node*> pages;
    for (int i = 0; i < pageCount; ++i) pages.push_back(eng::Node::create());
    return create(pages, pageSize, std::move(closeCallback), std::move(makePageCallback), option);
}

PageDialog* PageDialog::showGuide(eng::Node* parent, int zOrder, int pageCount, const eng::Size& pageSize,
                                  CloseCallback closeCallback, MakePageCallback makePageCallback) {
    PageDialog* dialog =
        create(pageCount, pageSize, std::move(closeCallback), std::move(makePageCallback), Option{false});
    dialog->show();
    parent->addChild(dialog, zOrder);
    return dialog;
}

DialogArea PageDialog::getContentAreaNode() {
    SlidePageView::Option viewOption;
    viewOption.isFlick = true;
    // Filling the page as the move starts gives it content while it slides in; the buttons wait
    // until the page has changed.
    viewOption.moveStartEvent = [this](unsigned newIndex, unsigned) { makeNode(int(newIndex)); };
    viewOption.pageChangedEvent = [this](unsigned) { setBtnAreaVisible(); };
    mPageView = SlidePageView::create(mPageList, mPageSize, viewOption);
    mPageView->setPosition(-mPageSize.width / 2, -mPageSize.height / 2);

    eng::Node* area = eng::Node::create();
    area->addChild(mPageView);
    // The first page is shown without a move, so it is made here. With an empty page list this
    // does nothing.
    makeNode(0);
    return DialogArea{area, mPageSize, false};
}

DialogArea PageDialog::getBtnAreaNode() {
    DialogArea area = DialogUtil::getOnlyCloseBtnArea(
        [this] {
            // The callback runs first, while the dialog is still in place.
            if (mCloseCallback) mCloseCallback();
            hideAndRemove();
        },
        &mCloseBtn);

    mPrevBtn = TouchSprite::create(kBackButtonFile);
    mPrevBtn->setPosition(-360, 180);
    mPrevBtn->setVisible(false);
    mPrevBtn->setClickEvent([this] { mPageView->moveBack(); });
    area.node->addChild(mPrevBtn);

    mNextBtn = TouchSprite::create(kNextButtonFile);
    mNextBtn->setPosition(115, 180);
    mNextBtn->setVisible(mPageList.size() >= 2);
    mNextBtn->setClickEvent([this] { mPageView->moveNext(); });
    area.node->addChild(mNextBtn);
    return area;
}

void PageDialog::makeNode(int index) {
    eng::Node* page = getPageNode(index);
    // Having children is the only mark of a finished page: one that the callback leaves empty is
    // offered to it again, and one passed in with content is never rebuilt.
    if (page && page->getChildrenCount() == 0 && mMakePageCallback) mMakePageCallback(index, page, mPageSize);
}

eng::Node* PageDialog::getPageNode(int index) const {
    if (index < 0 || size_t(index) >= mPageList.size()) return nullptr;
    return mPageList[size_t(index)];
}

int PageDialog::getPageIndex() const {
    return mPageView ? int(mPageView->getIndex()) : 0;
}

void PageDialog::setSlideFixed(bool fixed) {
    mIsSlideFixed = fixed;
    // Reads the flag, so it must come after the assignment.
    setBtnAreaVisible();
    mPageView->setSlideFixed(fixed);
}

// With three pages and isAlwaysClose false, page 0 shows next, page 1 back and next, page 2 back
// and close. An empty list shows close, as 0 >= -1.
void PageDialog::setBtnAreaVisible() {
    const int index = getPageIndex();
    const int count = int(mPageList.size());
    mPrevBtn->setVisible(!mIsSlideFixed && index > 0);
    mNextBtn->setVisible(!mIsSlideFixed && index < count - 1);
    mCloseBtn->setVisible(mOption.isAlwaysClose || index >= count - 1);
}
