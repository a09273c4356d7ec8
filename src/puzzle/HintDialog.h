// The hint pages: page k shows the board just before the k-th counted move of the stored solution, the
// piece facing the flick to make, and names its direction. Two replays take turns (odd pages, even
// pages) so a page can slide in while the other slides out; a flick or the arrow buttons turn pages.
#pragma once

#include <functional>

#include "puzzle/GameDefine.h"
#include "ui/Dialog.h"

namespace eng {
class Label;
}
class FlickLayer;
class Simulator;
class TouchSprite;

class HintDialog : public Dialog {
public:
    static constexpr const char* kFrame = "image/common/character_detail/collection_dialogbase01.png";
    static constexpr const char* kBackButton = "image/common/util/button_pagedown_dialog.png";
    static constexpr const char* kNextButton = "image/common/util/button_pageup_dialog.png";
    static constexpr const char* kCloseButton = "image/common/util/button_close.png";
    static constexpr float kPageScale = 0.65f;
    static constexpr float kPageStride = 650.0f;
    // The pages are cut to this window (600 x 675 at (-300, -295) in the content area); each page's
    // board lies kPageY below the window's bottom edge, at kPageScale.
    static constexpr float kClipWidth = 600.0f;
    static constexpr float kClipHeight = 675.0f;
    static constexpr float kPageY = -60.0f;
    // The highest and lowest board-layer heights a page shows inside the window.
    static constexpr float kPageTop = (kClipHeight - kPageY) / kPageScale;
    static constexpr float kPageBottom = -kPageY / kPageScale;
    static constexpr int kMoveActionTag = 100;

    // The replays stay the caller's; the dialog only shows their pictures.
    static HintDialog* create(Simulator* pagesOdd, Simulator* pagesEven, int pageCount,
                              std::function<void()> close);

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;
    // Character 87 is the hint's own; the game never switches to it.
    void prepare() override { changeCharacter(87); }

    // Turns to the next or the previous page; nothing while a turn runs or past either end.
    void movePage(bool next);
    // The label naming the flick to make; throws std::out_of_range for a value that is not a direction.
    void makeHintLabel(GameDefine::eDIRECTION direction);

    int getPage() const { return mPage; }
    int getPageCount() const { return mPageCount; }
    int getPageX() const { return mPageX; }
    bool isMoving() const { return mIsMoving; }
    eng::Node* getPageNode(int index) const { return mPageNodes[index & 1]; }
    // The replay that page node `index` shows.
    Simulator* getReplay(int index) const { return mReplays[index & 1]; }
    eng::Label* getHintLabel() const { return mHintLabel; }
    eng::Label* getPageLabel() const { return mPageLabel; }
    TouchSprite* getBackButton() const { return mBackButton; }
    TouchSprite* getNextButton() const { return mNextButton; }
    FlickLayer* getFlickLayer() const { return mFlickLayer; }

    HintDialog() = default;

private:
    void finishPage();
    Simulator* replayOf(int page) const { return page % 2 == 1 ? mReplays[0] : mReplays[1]; }
    void showDirection(GameDefine::eDIRECTION direction);

    Simulator* mReplays[2] = {};
    int mPageX = 0;
    int mPageCount = 0;
    std::function<void()> mClose;
    eng::Node* mPageNodes[2] = {};
    TouchSprite* mBackButton = nullptr;
    TouchSprite* mNextButton = nullptr;
    eng::Label* mHintLabel = nullptr;
    eng::Label* mPageLabel = nullptr;
    FlickLayer* mFlickLayer = nullptr;
    int mPage = 1;
    bool mIsMoving = false;
};
