// The capsule machine pages, their buttons and the draw.
#include "gacha/GachaListNode.h"

#include <cstdio>
#include <memory>

#include "bridge/AdvertiseManager.h"
#include "display/MaskManager.h"
#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gacha/GachaUtil.h"
#include "random/RandomUtil.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/SlidePageView.h"
#include "ui/TouchSprite.h"

namespace gacha {

namespace {

// Shows one capsule machine page per opened area and runs the draws. A play click clears
// mInputEnabled and leads to execGacha, directly or by way of a rewarded video, and the drawn
// character goes to the owner through mOnExec. The owner can fade the interface with hideUi,
// record the result with updateHousing and bring the interface back with showUi. Two maps filled
// per area on demand, all characters and owned ones, decide the counts, the button states and the
// candidates.
constexpr float kPlateY = 470;
constexpr float kTitleFontSize = 50;
constexpr float kPlayButtonY = 345;
constexpr float kBackButtonY = 190;
constexpr float kFreeIconDrop = 40;
constexpr int kArrowInset = 45;
constexpr int kArrowOffsetY = -195;
constexpr float kHousingScale = 0.98f;

std::string machinePicture(int areaId) {
    char path[64];
    std::snprintf(path, sizeof path, "image/gacha/gacha_aria%02d.png", areaId);
    return path;
}

TouchSprite* makeButton(const std::string& path, const std::string& disabledPath) {
    TouchSprite* button =
        disabledPath.empty() ? TouchSprite::create(path) : TouchSprite::create(path, disabledPath);
    // Lets the fades that hideUi runs on the arrow buttons reach their children too.
    button->setCascadeOpacityEnabled(true);
    return button;
}

}  // namespace

GachaListNode* GachaListNode::create(int areaId, const Events& events, const eng::BuildLater& later) {
    return eng::createAutoreleased<GachaListNode>(areaId, events, later);
}

bool GachaListNode::init(int areaId, const Events& events, const eng::BuildLater& later) {
    if (!eng::Node::init()) return false;
    mOnExec = events.onExec;
    mOnBack = events.onBack;
    const eng::Size visible = Util::getDisplayVisibleSize();

    mAreas = AreaData::selectAreaListExcludeTutorial();
    mAreaUsers = AreaUserData::selectAreaUserMap(mAreas);
    // Stays 0, the first page, when the requested area has no page.
    int startIndex = 0;
    std::vector<eng::Node*> pages;
    for (const Area& area : mAreas) {
        // Areas without a user record get no page, so a page index is not an area's position in
        // mAreas. With areas 1, 2 and 4 and records for 1 and 4, mPageAreaIds is {1, 4} and page 1
        // stands for area 4.
        if (!mAreaUsers.count(area.area_id)) continue;
        if (area.area_id == areaId) startIndex = int(pages.size());
        eng::Node* page = eng::Node::create();
        // makeHousing reads this size to centre the machine's pictures.
        page->setContentSize(visible);
        pages.push_back(page);
        mPageAreaIds.push_back(area.area_id);
    }

    mPageDownButton = makeButton("image/gacha/button_pagedown_dialog.png", "");
    mPageUpButton = makeButton("image/gacha/button_pageup_dialog.png", "");
    SlidePageView::Option option;
    option.startIndex = startIndex;
    option.isLoop = false;
    option.isFlick = true;
    option.backBtn = mPageDownButton;
    option.nextBtn = mPageUpButton;
    // On a visible width of 750 this is 375 - 45 = 330, which leaves 45 units to the edge.
    option.arrowOffsetX = int(visible.width / 2 - kArrowInset);
    option.arrowOffsetY = kArrowOffsetY;
    option.pageWidth = kPageWidth;
    option.moveStartEvent = [this](unsigned newIndex, unsigned) {
        eng::Node* page = mPageView->getPages().at(newIndex);
        // Pages start out empty; a machine is built when a slide towards it begins, and the child
        // count keeps it from being built twice.
        if (page->getChildrenCount() == 0) makeHousing(newIndex, page);
    };
    option.pageChangedEvent = [this](unsigned newIndex) { showingHousing(newIndex); };
    mPageView = SlidePageView::create(pages, visible, option);
    addChild(mPageView);

    // The order of the parts matters: makeDialogs adds to the mUiNode made by makeUi, and
    // makeHousing ends in showingHousing, which writes to the title and the buttons. Updates are
    // scheduled last because update touches those buttons as well.
    eng::buildPart(later, [this] { makeUi(); });
    eng::buildPart(later, [this] { makeDialogs(); });
    eng::buildPart(later, [this] {
        const unsigned shown = mPageView->getIndex();
        if (!mPageView->getPages().empty()) makeHousing(shown, mPageView->getPages()[shown]);
        scheduleUpdate();
    });
    return true;
}

void GachaListNode::makeUi() {
    const float middle = Util::getDisplayVisibleSize().width / 2;
    mUiNode = eng::Node::create();
    mUiNode->setCascadeOpacityEnabled(true);
    addChild(mUiNode);
    eng::Sprite* plate = eng::Sprite::create("image/gacha/collection_dialogbase01.png");
    plate->setPosition(middle, kPlateY);
    plate->setCascadeOpacityEnabled(true);
    mUiNode->addChild(plate);
    mTitleLabel = eng::Label::createWithTTF("", "fonts/uzura.ttf", kTitleFontSize);
    mTitleLabel->setTextColor(eng::Color4B(3, 120, 180, 255));
    mTitleLabel->setPosition(middle, kPlateY);
    mUiNode->addChild(mTitleLabel);
    mFreeButton = makeButton("image/gacha/button_gachaplay_service.png",
                             "image/gacha/button_gachaplay_service_disable.png");
    mFreeButton->setPosition(middle, kPlayButtonY);
    mFreeButton->setClickEvent([this] {
        // Both play buttons and the back button test this one flag, so after a play click the
        // others do nothing until it is set again.
        if (!mInputEnabled) return;
        mInputEnabled = false;
        execGacha();
    });
    mUiNode->addChild(mFreeButton);
    mVideoButton = makeButton("image/gacha/button_gachaplay.png", "image/gacha/button_gachaplay_disable.png");
    // Shares the free button's place; showingBtn shows one or the other.
    mVideoButton->setPosition(middle, kPlayButtonY);
    mVideoButton->setVisible(false);
    mVideoButton->setClickEvent([this] {
        if (!mInputEnabled) return;
        mInputEnabled = false;
        showVideo();
    });
    mUiNode->addChild(mVideoButton);
    mFreeIcon = eng::Sprite::create("image/gacha/icon_serviceplay.png");
    const eng::Size freeSize = mFreeButton->getSpriteSize();
    // Placed at the free button's lower right corner and then 40 further down: for a button 300 by
    // 100, x is middle + 150 and y is 345 - 50 - 40 = 255.
    mFreeIcon->setPosition(middle + freeSize.width / 2, kPlayButtonY - freeSize.height / 2 - kFreeIconDrop);
    mFreeIcon->setCascadeOpacityEnabled(true);
    mUiNode->addChild(mFreeIcon);
    mBackButton = makeButton("image/gacha/button_backarea.png", "");
    mBackButton->setPosition(middle, kBackButtonY);
    mBackButton->setClickEvent([this] {
        if (mInputEnabled && mOnBack) mOnBack();
    });
    mUiNode->addChild(mBackButton);
}

void GachaListNode::makeDialogs() {
    MsgManager* msg = MsgManager::getInstance();
    mThanksDialog = AlertDialog::create(msg->getMsg("gacha_video_thank"), [this](AlertDialog* dialog) {
        // The draw waits for the dialog's hide callback. mInputEnabled is still false here, so no
        // second play can start in between.
        dialog->hide([this] { execGacha(); });
    });
    mErrorDialog = AlertDialog::create(msg->getMsg("video_error"), [this](AlertDialog* dialog) {
        mInputEnabled = true;
        dialog->hide();
    });
    for (AlertDialog* dialog : {mThanksDialog, mErrorDialog}) {
        dialog->setVisible(false);
        // As children of mUiNode the dialogs are hidden together with the interface, and they can
        // only be seen while it is visible.
        mUiNode->addChild(dialog);
    }
}

void GachaListNode::update(float) {
    // Asked again on every update so that a change in isCanService swaps the buttons without a
    // click; during a play they are left as they are.
    if (mInputEnabled) showingBtn();
}

int GachaListNode::areaIdOfPage(unsigned index) const {
    return mPageAreaIds.at(index);
}

int GachaListNode::currentAreaId() const {
    // Throws std::out_of_range when there are no pages, which is why showingBtn and execGacha test
    // mPageAreaIds first.
    return areaIdOfPage(mPageView->getIndex());
}

void GachaListNode::loadArea(int areaId) const {
    // Each area is read from the database once. Characters won later do not arrive by this path:
    // updateHousing has to add them to the owned map.
    if (mAllCharas.count(areaId)) return;
    mAllCharas[areaId] = AreaData::selectAreaCharaMapByArea(areaId);
    mOwnedCharas[areaId] = AreaUserData::selectAreaCharaUserMapByArea(areaId);
}

void GachaListNode::makeHousing(unsigned index, eng::Node* page) {
    const int areaId = areaIdOfPage(index);
    loadArea(areaId);
    const eng::Size size = page->getContentSize();
    const float x = size.width / 2;
    auto add = [&](const std::string& path, float y) {
        eng::Sprite* sprite = eng::Sprite::create(path);
        sprite->setPosition(x, y);
        sprite->setScale(kHousingScale);
        page->addChild(sprite);
        return sprite;
    };
    // The background goes in first, since later siblings are drawn over earlier ones; the fixed
    // heights below place the parts on it.
    add("image/gacha/gacha_bg.png", size.height / 2);
    add(machinePicture(areaId), 752);
    add("image/gacha/gacha_handle.png", 820);
    // Recorded before showingHousing runs below, which looks the icon up by page index to show or
    // hide it.
    mCompleteIcons[index] = add("image/gacha/icon_gachacomp.png", 1070);
    add("image/gacha/gacha_conveyor02.png", 495);
    add("image/gacha/gacha_conveyor03.png", 295);
    add("image/gacha/gacha_conveyor04.png", 101);
    showingHousing(index);
}

eng::Sprite* GachaListNode::getCompleteIcon(unsigned index) const {
    auto found = mCompleteIcons.find(index);
    // Null for a page whose machine has not been built yet.
    return found == mCompleteIcons.end() ? nullptr : found->second;
}

bool GachaListNode::canExecGacha(int areaId) const {
    loadArea(areaId);
    // Compares counts, not ids: 7 owned of 8 allows a draw, 8 of 8 does not. An area without
    // characters counts as complete, as 0 < 0 is false.
    return mOwnedCharas.at(areaId).size() < mAllCharas.at(areaId).size();
}

void GachaListNode::showingHousing(unsigned index) {
    const int areaId = areaIdOfPage(index);
    const bool can = canExecGacha(areaId);
    const std::string name = MsgManager::getInstance()->getMsg("area_" + std::to_string(areaId));
    // With 5 of 12 characters owned, the area's name is followed by "5 / 12".
    mTitleLabel->setString(name + "  " + std::to_string(mOwnedCharas.at(areaId).size()) + " / " +
                           std::to_string(mAllCharas.at(areaId).size()));
    // The title and the buttons are updated even when the page has no icon yet.
    if (eng::Sprite* complete = getCompleteIcon(index)) complete->setVisible(!can);
    mFreeButton->setEnable(can);
    mVideoButton->setEnable(can);
    showingBtn();
}

void GachaListNode::showingBtn() {
    if (mPageAreaIds.empty()) {  // no opened area: nothing to play
        mFreeButton->setVisible(false);
        mVideoButton->setVisible(false);
        mFreeIcon->setVisible(false);
        return;
    }
    const bool can = canExecGacha(currentAreaId());
    const bool free = GachaUtil::isCanService();
    // Visibility depends on the free play alone: a complete area still shows one of the buttons,
    // disabled by showingHousing, and just the icon disappears.
    mFreeButton->setVisible(free);
    mVideoButton->setVisible(!free);
    mFreeIcon->setVisible(can && free);
}

void GachaListNode::showVideo() {
    // The mask counts its shows, so this one needs its matching hide, done in the close or the
    // error callback.
    MaskManager::getInstance()->showSkeltonMask();
    // Cleared for each video; a reward left over from the last one would make an early close look
    // rewarded and keep the buttons dead.
    mIsVideoRewarded = false;
    // The outcome comes later from the host: keep the node alive until then.
    eng::RefPtr<GachaListNode> self(this);
    AdvertiseManager::getInstance()->showRewardedVideoGacha(
        [self] {
            // The close callback reads this: after a reward, input stays off because the thanks
            // dialog has yet to start the draw.
            self->mIsVideoRewarded = true;
            self->mThanksDialog->show();
        },
        [self] {
            MaskManager::getInstance()->hideSkeltonMask();
            // Closed before the reward: no draw, and the buttons work again.
            if (!self->mIsVideoRewarded) self->mInputEnabled = true;
        },
        [self] {
            self->mErrorDialog->show();
            self->mInputEnabled = true;
            MaskManager::getInstance()->hideSkeltonMask();
        });
}

void GachaListNode::execGacha() {
    if (mPageAreaIds.empty()) {
        // The click has already cleared mInputEnabled; leaving without showUi would keep the
        // buttons dead.
        showUi();
        return;
    }
    const int areaId = currentAreaId();
    loadArea(areaId);
    const std::map<int, AreaCharaUser>& owned = mOwnedCharas.at(areaId);
    std::vector<AreaChara> candidates;  // ascending chara id, as the map holds them
    for (const auto& [charaId, areaChara] : mAllCharas.at(areaId)) {
        // Owned characters are left out, so a draw cannot repeat one that the owned map holds.
        if (!owned.count(charaId)) candidates.push_back(areaChara);
    }
    // The play buttons are disabled for a complete area; a stray call draws nothing.
    if (candidates.empty()) {
        showUi();
        return;
    }
    // With 3 candidates and a random value of 10 the index is 10 % 3 = 1. The check for an empty
    // list above also prevents a modulo by zero.
    const AreaChara drawn = candidates[RandomUtil::mt() % candidates.size()];
    // The scene stores the draw together with its settings (SceneGacha::updateData): the free play is
    // never marked used before its character is stored.
    if (mOnExec) mOnExec(drawn);
}

void GachaListNode::hideUi(std::function<void()> continuation) {
    MaskManager::getInstance()->showSkeltonMask();
    // The three fades share this counter and the continuation; it goes 3, 2, 1, 0, and whichever
    // fade ends last runs the continuation, once.
    auto remaining = std::make_shared<int>(3);
    auto done = std::make_shared<std::function<void()>>(std::move(continuation));
    // After the fade the mask goes, so the pages are held still until the interface comes back: a flick
    // during the capsule animation would otherwise change the page the result is recorded for.
    auto fadeAway = [this, remaining, done](eng::Node* node, bool withMask) {
        node->runAction(eng::Sequence::create(eng::FadeOut::create(kHideDuration),
                                              eng::CallFunc::create([this, node, withMask, remaining, done] {
                                                  // Full opacity is restored while the node is being
                                                  // hidden, because showUi only makes mUiNode visible
                                                  // again and does not touch its opacity.
                                                  node->setOpacity(255);
                                                  node->setVisible(false);
                                                  // Just one of the three fades does this, to match
                                                  // the single show at the top; three hides would
                                                  // unbalance the mask's counter.
                                                  if (withMask) MaskManager::getInstance()->hideSkeltonMask();
                                                  if (--*remaining > 0) return;
                                                  mPageView->setSlideFixed(true);
                                                  if (*done) (*done)();
                                              })));
    };
    // The interface fade carries the mask, so touches stay blocked until mUiNode is hidden.
    fadeAway(mUiNode, true);
    fadeAway(mPageDownButton, false);
    fadeAway(mPageUpButton, false);
}

void GachaListNode::showUi() {
    mInputEnabled = true;
    // Picks the right play button before the interface becomes visible; the free play may have
    // been used up meanwhile.
    showingBtn();
    mUiNode->setVisible(true);
    mPageView->setSlideFixed(false);  // also brings the arrows back as the page needs them
}

void GachaListNode::updateHousing(int areaId, const AreaCharaUser& stored) {
    loadArea(areaId);
    // A record with area_id -1 is not added. emplace keeps an entry that already exists, so
    // passing the same character twice does not raise the owned count.
    if (stored.area_id != -1) mOwnedCharas[areaId].emplace(stored.chara_id, stored);
    for (size_t i = 0; i < mPageAreaIds.size(); ++i) {
        if (mPageAreaIds[i] == areaId) {
            showingHousing(unsigned(i));
            break;
        }
    }
    // Also reached when the area has no page, so the play buttons are refreshed in either case.
    showingBtn();
}

}  // namespace gacha
