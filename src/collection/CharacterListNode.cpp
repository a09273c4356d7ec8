// A collection list: its data, the icon grid, the native-ad block and the scroll window.
#include "collection/CharacterListNode.h"

#include <algorithm>

#include <cstdio>

#include "bridge/AdvertiseManager.h"
#include "bridge/NativeAd.h"
#include "display/ShaderManager.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/ScrollLayer.h"
#include "ui/TouchLayer.h"

namespace collection {

namespace {

// The last row's y above the bottom margin: its pictures (a quarter of the width, 175 high in the
// 700-wide list) end 16 above the ad plate, which fills the bottom kAdBlockHeight.
constexpr float kGridBase = 364;
// The content's height beyond the rows' steps: the ad block, the gap and the top row's upper half.
constexpr float kGridExtra = 444;
// With make()'s column step of (width - 200) / 3 the outer columns keep the same margin on both
// sides: a 700-wide list has its columns at x 100, 266, 432 and 598.
constexpr float kGridLeft = 100;
// The new badge sits on the upper left of the character itself, below the picture's headroom, so it
// reads as a sticker on its own icon and stays clear of the character in the row above.
const eng::Vec2 kNewIconPosition(-44, 14);
constexpr float kNewIconScale = 0.75f;
// The ad plate's frame (its outline and the rim inside it): the ad's picture and texts keep inside.
constexpr float kAdFrame = 16;
// The picture area, 5 : 3, inside the frame at the plate's lower left; the texts start right of it.
constexpr float kAdPictureWidth = 270, kAdPictureHeight = 162;
constexpr float kAdPictureInset = kAdFrame + 2;
// The title starts at 18 + 270 + 14 = 302, the description 10 further in.
constexpr float kAdTitleLeft = kAdPictureInset + kAdPictureWidth + 14;
constexpr float kAdDescriptionLeft = kAdTitleLeft + 10;
const char* kFontFile = "fonts/uzura.ttf";

// Ids are padded to three digits in both the folder and the file name: 7 gives
// image/character/chara_007/chara_007_01.png.
std::string charaPicturePath(int charaId) {
    char path[96];
    std::snprintf(path, sizeof path, "image/character/chara_%03d/chara_%03d_01.png", charaId, charaId);
    return path;
}

// The labels start empty, and onNativeAdReceiveCompleted() fills them. `font` is a system font's
// name when `systemFont` is set, otherwise a font file's path.
eng::Label* makeAdLabel(const std::string& font, bool systemFont, float size, const eng::Color4B& color,
                        const eng::Size& box, eng::TextHAlignment h, eng::TextVAlignment v) {
    eng::Label* label = systemFont ? eng::Label::createWithSystemFont("", font, size, box, h, v)
                                   : eng::Label::createWithTTF("", font, size, box, h, v);
    label->setTextColor(color);
    return label;
}

}  // namespace

CharacterListNode* CharacterListNode::create(int areaId, const eng::Size& viewSize, const Events& events) {
    return eng::createAutoreleased<CharacterListNode>(areaId, viewSize, events);
}

bool CharacterListNode::init(int areaId, const eng::Size& viewSize, const Events& events) {
    if (!eng::Node::init()) return false;
    mAreaId = areaId;
    mViewSize = viewSize;
    mEvents = events;
    mMsg = MsgManager::getInstance();
    // The list of all characters leaves both area maps empty, so code that reads them has to check
    // mAreaId first, as onIconClick() does.
    if (mAreaId == kAllAreas) {
        makeCharaListDataInAll();
    } else {
        makeCharaListDataInArea();
    }
    return true;
}

CharacterListNode::~CharacterListNode() {
    // The ad callback holds a raw `this`, so it has to be withdrawn before the node goes. A list
    // that was never shown has requested nothing and has no handle to give back.
    if (mIsAdRequested) NativeAdService::get().removeNativeAdCallback(mAdHandle);
}

void CharacterListNode::makeCharaListDataInAll() {
    mCharas = CharaData::selectCharaVlist();
    mCharaUsers = CharaUserData::selectCharaUserMap(mCharas);
}

// Ownership is per area here: mCharaUsers is loaded only for the ids with a user row in this area.
// A character owned elsewhere but not here therefore stays grey in this grid.
void CharacterListNode::makeCharaListDataInArea() {
    mAreaCharas = AreaData::selectAreaCharaMapByArea(mAreaId);
    std::vector<int> ids;
    for (const auto& [charaId, row] : mAreaCharas) ids.push_back(charaId);
    mCharas = CharaData::selectCharaVlist(ids);
    mAreaCharaUsers = AreaUserData::selectAreaCharaUserMapByArea(mAreaId);
    std::vector<int> metIds;
    for (const auto& [charaId, row] : mAreaCharaUsers) metIds.push_back(charaId);
    mCharaUsers = CharaUserData::selectCharaUserMap(metIds);
}

// Compares only the sizes, so 11 met of 12 residents is incomplete, and a list without characters
// counts as complete.
bool CharacterListNode::isComplete() const {
    if (mAreaId == kAllAreas) return mCharas.size() == mCharaUsers.size();
    return mAreaCharas.size() == mAreaCharaUsers.size();
}

// The flag sits on the character's own user row, not on its area row, so an area list can report a
// new character although its grid draws no badge.
bool CharacterListNode::isContainsNew() const {
    for (const auto& [charaId, user] : mCharaUsers) {
        if (user.is_new) return true;
    }
    return false;
}

void CharacterListNode::make() {
    // The scroll window added at the end is what makes a second call return here. A child added to
    // this node from outside before the first call would keep the grid from being built.
    if (getChildrenCount() > 0) return;
    const float width = mViewSize.width;
    const int n = int(mCharas.size());
    // The number of steps between the top and the last row, one less than the number of rows: 9
    // characters give (9 - 1) / 4 = 2 steps for three rows, and a height of 138 * 2 + 444 = 720.
    const int rows = n > 0 ? (n - 1) / 4 : 0;
    const float height = kRowStep * float(rows) + kGridExtra;
    // A short list is pushed up to the top of the window: a height of 720 in a 900-high view gives
    // a margin of 180. The ad block stays at the bottom, so the gap opens between it and the last
    // row.
    const float margin = height < mViewSize.height ? mViewSize.height - height : 0;
    const int column = int((width - 200) / 3);
    const int iconWidth = int(width / 4);

    eng::Node* content = eng::Node::create();
    for (int i = 0; i < n; ++i) {
        const Chara& chara = mCharas[size_t(i)];
        const bool owned = mCharaUsers.count(chara.chara_id) > 0;
        eng::Sprite* picture = eng::Sprite::create(charaPicturePath(chara.chara_id));
        const eng::Size pictureSize = picture->getContentSize();
        // A picture without a width keeps its scale instead of dividing by zero.
        const float scale = pictureSize.width > 0 ? float(iconWidth) / pictureSize.width : 1;
        picture->setScale(scale);
        if (!owned) {
            picture->setOpacity(kNotOwnedOpacity);
            ShaderManager::getInstance()->setShader(ShaderManager::GRAYSCALE, picture);
        }
        // The picture as drawn is wider than a column and taller than a row; the tap area is not, so a
        // tap on the edge of an icon never opens its neighbour.
        TouchLayer* cell = TouchLayer::create(
            eng::Size(std::min(kIconTouchSize, float(column)), std::min(kIconTouchSize, kRowStep)));
        // The first row is the highest. In a 700-wide list with rows = 2, i = 5 lands in the
        // second column and second row, at x 266 and y 138 * (2 - 1) + 364 = 502, plus the margin.
        cell->setPosition(kGridLeft + float(column * (i % 4)),
                          kRowStep * float(rows - i / 4) + margin + kGridBase);
        // onIconClick() looks the user row up with at(), which throws for a missing id, so cells
        // without one must stay disabled.
        cell->setEnable(owned);
        // Cells move with the content and can lie outside the window, so a tap counts only where
        // the window shows them. The pointer is read at touch time because the scroll layer is
        // created after the cells.
        cell->setAdditionalTouchTest([this](eng::Touch* touch) {
            return mScrollLayer != nullptr && mScrollLayer->isTouchInLayer(touch);
        });
        // The cell remembers only its index, so mCharas must keep its order once the grid is
        // built.
        cell->setClickEvent([this, i] { onIconClick(size_t(i)); });
        cell->addChild(picture);
        if (owned && mAreaId == kAllAreas && mCharaUsers.at(chara.chara_id).is_new) {
            eng::Sprite* badge = eng::Sprite::create(kNewIconFile);
            badge->setPosition(kNewIconPosition);
            badge->setScale(kNewIconScale);
            cell->addChild(badge);
        }
        content->addChild(cell);
        mIcons.push_back(cell);
    }
    // This also sends the ad request, so a list asks for its ad when first shown, not when
    // created.
    content->addChild(makeAdvertiseNode());

    ScrollLayer::Option option;
    option.isBounceX = false;
    option.isBounceY = true;
    option.isDebugColor = false;
    mScrollLayer = ScrollLayer::create(mViewSize, content, eng::Size(width, height + margin), option);
    const eng::Vec2 anchor = getAnchorPoint();
    // The anchor is read only here, so it has to be set before make(). An anchor of (0.5, 0.5)
    // with a 700 x 900 view puts the window at (-350, -450).
    mScrollLayer->setPosition(-anchor.x * width, -anchor.y * mViewSize.height);
    mScrollLayer->moveToTop();
    addChild(mScrollLayer);
}

void CharacterListNode::onIconClick(size_t index) {
    const Chara& chara = mCharas.at(index);
    const CharaUser& user = mCharaUsers.at(chara.chara_id);
    if (mAreaId == kAllAreas) {
        // Either event may be left empty; calling an empty std::function would throw.
        if (mEvents.onShowChara) mEvents.onShowChara(chara, user, user.is_new);
        return;
    }
    if (mEvents.onShowAreaChara)
        mEvents.onShowAreaChara(chara, user, mAreaCharas.at(chara.chara_id),
                                mAreaCharaUsers.at(chara.chara_id));
}

eng::Node* CharacterListNode::makeAdvertiseNode() {
    const float width = mViewSize.width;
    eng::Node* block = eng::Node::create();

    eng::Scale9Sprite* plate = eng::Scale9Sprite::create(kAdPlateFile);
    const float plateWidth = plate->getOriginalSize().width;
    // Only the 10-high band stretches. The width stays the original one, so the plate grows in
    // height alone and its frame keeps its shape.
    plate->setCapInsets(eng::Rect(0, 80, plateWidth, 10));
    plate->setPreferredSize(eng::Size(plateWidth, kAdBlockHeight));
    // Half of kAdBlockHeight, so the plate covers the block from its bottom edge; the two have to
    // change together.
    plate->setPosition(width / 2, 130);
    block->addChild(plate);
    mAdPlate = plate;

    // Everything of the ad keeps inside the plate's frame.
    const float innerRight = width / 2 + plateWidth / 2 - kAdFrame;
    mAdImage = eng::Sprite::create();
    mAdImage->setPosition(kAdPictureInset + kAdPictureWidth / 2, kAdPictureInset + kAdPictureHeight / 2);
    block->addChild(mAdImage);

    const float titleWidth = innerRight - kAdTitleLeft;
    mAdTitleLabel = makeAdLabel(kFontFile, false, 22, eng::Color4B(0, 0, 0, 255), eng::Size(titleWidth, 44),
                                eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    // The spacing is added to the font's own line height, so this makes a line advance exactly 22
    // and two lines fill the 44-high box.
    mAdTitleLabel->setLineSpacing(22 - mAdTitleLabel->getFont().getLineHeight());
    mAdTitleLabel->setPosition(kAdTitleLeft + titleWidth / 2, 160);
    block->addChild(mAdTitleLabel);

    // Four lines at most, above the sponsor line.
    const float descriptionWidth = innerRight - kAdDescriptionLeft;
    mAdDescriptionLabel =
        makeAdLabel(kFontFile, false, 18, eng::Color4B(255, 255, 255, 255), eng::Size(descriptionWidth, 84),
                    eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    mAdDescriptionLabel->setLineSpacing(18 - mAdDescriptionLabel->getFont().getLineHeight());
    mAdDescriptionLabel->setPosition(kAdDescriptionLeft + descriptionWidth / 2, 88);
    block->addChild(mAdDescriptionLabel);

    mAdSponsorLabel = makeAdLabel("HiraKakuProN-W3", true, 16, eng::Color4B(255, 255, 0, 255),
                                  eng::Size(innerRight - 4 - kAdTitleLeft, 24), eng::TextHAlignment::Right,
                                  eng::TextVAlignment::Bottom);
    // Anchored at its lower right, the label is placed by its right end, and its box then begins
    // exactly at kAdTitleLeft.
    mAdSponsorLabel->setAnchorPoint(eng::Vec2(1, 0));
    mAdSponsorLabel->setPosition(innerRight - 4, kAdFrame + 2);
    block->addChild(mAdSponsorLabel);

    mAdTouch = TouchLayer::create(eng::Size(width, 180));
    mAdTouch->setPosition(width / 2, 90);
    mAdTouch->setAdditionalTouchTest(
        [this](eng::Touch* touch) { return mScrollLayer != nullptr && mScrollLayer->isTouchInLayer(touch); });
    mAdTouch->setClickEvent([this] {
        // Before the delivery, and when no ad was left, there is no ad object and a tap does
        // nothing.
        if (mAdObject) mAdObject->onClickNativeAd();
    });
    block->addChild(mAdTouch);

    NativeAdService& ads = NativeAdService::get();
    ads.registerSpotInline(AdvertiseManager::IMOBILE_PARTNER_ID, AdvertiseManager::IMOBILE_MEDIA_ID,
                           AdvertiseManager::IMOBILE_NATIVE_SPOT_ID);
    // Requested last because the callback writes to the labels and the picture made above. The
    // destructor needs the handle to withdraw the callback.
    mAdHandle = ads.getNativeAdData(AdvertiseManager::IMOBILE_NATIVE_SPOT_ID,
                                    [this](NativeAdList& list) { onNativeAdReceiveCompleted(list); });
    mIsAdRequested = true;
    return block;
}

void CharacterListNode::onNativeAdReceiveCompleted(NativeAdList& ads) {
    mAdObject = ads.next();
    const std::string title = mAdObject ? mAdObject->getAdTitle() : "";
    mAdTitleLabel->setString(mMsg->getMsg("ad_pr") + title);
    mAdDescriptionLabel->setString(mAdObject ? mAdObject->getAdDescription() : "");
    mAdSponsorLabel->setString("sponsored by  " + (mAdObject ? mAdObject->getAdSponsored() : std::string()));
    std::shared_ptr<eng::Texture> texture = mAdObject ? mAdObject->getAdTexture2d() : nullptr;
    // Either size is a divisor below, so a texture without pixels is treated like a missing one
    // and the picture is hidden.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        mAdImage->setVisible(false);
        return;
    }
    mAdImage->setTexture(texture);
    // Each axis is scaled on its own, so the picture always fills the 270 x 162 area, distorted if
    // it is not 5 : 3. A 540 x 360 texture gets 0.5 and 0.45.
    mAdImage->setScaleX(kAdPictureWidth / float(texture->getPixelsWide()));
    mAdImage->setScaleY(kAdPictureHeight / float(texture->getPixelsHigh()));
    // An earlier delivery without a picture may have hidden the sprite.
    mAdImage->setVisible(true);
}

}  // namespace collection
