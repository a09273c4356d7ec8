// The capsule machines: one sliding page per opened area, the area's title with its owned and total
// counts, the free (daily) and video play buttons, the free-play badge and the back button. A play draws
// one character of the page's area that the player does not own yet, uniformly at random; a complete
// area shows its badge and cannot be played.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "engine/scene/BuildLater.h"
#include "engine/scene/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class AlertDialog;
class SlidePageView;
class TouchSprite;

namespace gacha {

class GachaListNode : public eng::Node {
public:
    struct Events {
        std::function<void(const AreaChara&)> onExec;  // a character was drawn
        std::function<void()> onBack;
    };

    static constexpr float kHideDuration = 0.75f;
    static constexpr int kPageWidth = 1024;

    // Built in parts through `later` (at once when it is empty): the pages, the interface with its
    // dialogs, then the shown page's machine.
    static GachaListNode* create(int areaId, const Events& events, const eng::BuildLater& later = {});
    using eng::Node::init;
    bool init(int areaId, const Events& events, const eng::BuildLater& later);
    void update(float dt) override;

    void showUi();
    // Blocks touches and fades the interface out; `continuation` runs once when it has gone.
    void hideUi(std::function<void()> continuation);
    // Whether the area still has characters the player does not own.
    bool canExecGacha(int areaId) const;
    // Draws a character of the current page's area and reports it.
    void execGacha();
    void makeHousing(unsigned index, eng::Node* page);
    void showingHousing(unsigned index);
    // Records a character the draw stored and refreshes the counts and buttons.
    void updateHousing(int areaId, const AreaCharaUser& stored);
    void showingBtn();

    bool isInputEnabled() const { return mInputEnabled; }
    int currentAreaId() const;
    SlidePageView* getPageView() const { return mPageView; }
    eng::Node* getUiNode() const { return mUiNode; }
    eng::Label* getTitleLabel() const { return mTitleLabel; }
    TouchSprite* getFreeButton() const { return mFreeButton; }
    TouchSprite* getVideoButton() const { return mVideoButton; }
    TouchSprite* getBackButton() const { return mBackButton; }
    TouchSprite* getPageDownButton() const { return mPageDownButton; }
    TouchSprite* getPageUpButton() const { return mPageUpButton; }
    eng::Sprite* getFreeIcon() const { return mFreeIcon; }
    AlertDialog* getThanksDialog() const { return mThanksDialog; }
    AlertDialog* getErrorDialog() const { return mErrorDialog; }
    // The complete badge of a built page, or null.
    eng::Sprite* getCompleteIcon(unsigned index) const;

    GachaListNode() = default;

private:
    // The parts of the build after the pages.
    void makeUi();
    void makeDialogs();
    // Reads the area's residents and the player's characters there, once.
    void loadArea(int areaId) const;
    int areaIdOfPage(unsigned index) const;
    void showVideo();

    std::function<void(const AreaChara&)> mOnExec;
    std::function<void()> mOnBack;
    std::vector<Area> mAreas;
    std::map<int, AreaUser> mAreaUsers;
    std::vector<int> mPageAreaIds;  // the opened areas in list order, one per page
    mutable std::map<int, std::map<int, AreaChara>> mAllCharas;
    mutable std::map<int, std::map<int, AreaCharaUser>> mOwnedCharas;
    SlidePageView* mPageView = nullptr;
    eng::Node* mUiNode = nullptr;
    eng::Label* mTitleLabel = nullptr;
    TouchSprite* mFreeButton = nullptr;
    TouchSprite* mVideoButton = nullptr;
    TouchSprite* mBackButton = nullptr;
    eng::Sprite* mFreeIcon = nullptr;
    TouchSprite* mPageDownButton = nullptr;
    TouchSprite* mPageUpButton = nullptr;
    AlertDialog* mThanksDialog = nullptr;
    AlertDialog* mErrorDialog = nullptr;
    std::map<unsigned, eng::Sprite*> mCompleteIcons;
    bool mInputEnabled = true;
    bool mIsVideoRewarded = false;
};

}  // namespace gacha
