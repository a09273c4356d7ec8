// The area map's buttons, marks, gauge, selector, options and notices.
#include "area/AreaUi.h"

#include <string>

#include "area/AreaMediator.h"
#include "area/AreaOptionDialog.h"
#include "area/AreaParam.h"
#include "area/AreaSelectNode.h"
#include "area/UiClearance.h"
#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "bridge/AnalyzeManager.h"
#include "data/CharaUserData.h"
#include "data/UserDefaultManager.h"
#include "display/NodeUtil.h"
#include "display/Util.h"
#include "engine/action/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "gacha/GachaUtil.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/KeyTouch.h"
#include "ui/Stamina.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace area {

namespace {
// Builds the whole fixed interface once, in the constructor, on the shared UI layer; afterwards it
// mainly switches visibility and opacity. The selector and the option dialog are made hidden and
// opened by their buttons, while choices that leave the map go through the mediator. update() and
// refleshUi() query the data again for the notice marks. showUi() and hideUi() fade one common
// list of nodes, and getCoveredRects() measures the interface so that things on the map can keep
// clear of it.
constexpr float kDefaultVolume = 0.5f;
}  // namespace

// The UI layer must exist already. Buttons come before their marks and before the selector, which
// take their positions from them. The click handlers read mSelectNode and mOptionDialog only when
// tapped, so they can be set before those two are built.
AreaUi::AreaUi(AreaParam* param) : AreaModule(param, false) {
    eng::Node* layer = mParam->uiLayer;
    const eng::Size visible = Util::getDisplayVisibleSize();

    // A tap anywhere beside the open selector closes it, and the map under it does not move.
    mCloseLayer = TouchLayer::create(visible, eng::Vec2(0.5f, 0.5f), true);
    mCloseLayer->setPosition(Util::getDisplayCenterPos());
    mCloseLayer->setVisible(false);
    mCloseLayer->setClickEvent([this] { setSelectorVisible(false); });
    layer->addChild(mCloseLayer, kCloseLayerZOrder);

    mAreaButton = addButton(kAreaButtonFile, kAreaButtonX);
    // The selector's own visibility serves as the open state; there is no separate flag to keep in
    // step.
    mAreaButton->setClickEvent([this] { setSelectorVisible(!mSelectNode->isVisible()); });

    mCollectionButton = addButton(kCollectionButtonFile, kCollectionButtonX);
    mCollectionButton->setClickEvent([this] { mParam->mediator->replaceToCollection(); });
    mCollectionMark = addMark(mCollectionButton);

    mGachaButton = addButton(kGachaButtonFile, kGachaButtonX);
    mGachaButton->setClickEvent([this] { mParam->mediator->replaceToGacha(); });
    mGachaMark = addMark(mGachaButton);

    mOtherButton = addButton(kOtherButtonFile, visible.width - kOtherButtonInset);
    mOtherButton->setClickEvent([this] { mOptionDialog->show(); });

    buildSelector();
    buildOptionDialog();

    mStamina = Stamina::create(false, false);
    mStamina->setCascadeOpacityEnabled(true);
    layer->addChild(mStamina, kButtonZOrder);

    mCollectionMark->setVisible(CharaUserData::isExistsNew());
    mGachaMark->setVisible(GachaUtil::isCanService());

    // The handler holds a bare this, so the module has to live for as long as the layer can
    // receive keys.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Escape || key == eng::KeyCode::Back) onBackKey();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
}

AreaUi::~AreaUi() = default;

TouchSprite* AreaUi::addButton(const char* file, float x) {
    TouchSprite* button = TouchSprite::create(file, true);
    button->setPosition(x, kButtonY);
    // fadeTo() acts on the button node alone; cascading carries the opacity on to the picture
    // inside it.
    button->setCascadeOpacityEnabled(true);
    mParam->uiLayer->addChild(button, kButtonZOrder);
    return button;
}

// The mark is a sibling of its button, not a child, so it needs its own place in getFadingNodes().
// With the collection button at (195, 170) it sits at (232, 207).
eng::Sprite* AreaUi::addMark(const TouchSprite* button) {
    eng::Sprite* mark = eng::Sprite::create(kMarkFile);
    mark->setPosition(button->getPosition() + eng::Vec2(kMarkOffset, kMarkOffset));
    mark->setCascadeOpacityEnabled(true);
    mParam->uiLayer->addChild(mark, kButtonZOrder);
    return mark;
}

void AreaUi::buildSelector() {
    AreaSelectNode::Events events;
    // Choosing the area already on show only closes the selector instead of loading the same map
    // again.
    events.selectArea = [this](int areaId) {
        if (areaId != mParam->area.area_id)
            mParam->mediator->replaceToArea(areaId);
        else
            setSelectorVisible(false);
    };
    mSelectNode = AreaSelectNode::create(mParam, events);
    mSelectNode->setPosition(mAreaButton->getPosition());
    mSelectNode->setVisible(false);
    mParam->uiLayer->addChild(mSelectNode, kButtonZOrder);
}

void AreaUi::buildOptionDialog() {
    auto* settings = UserDefaultManager::getInstance();
    AreaOptionDialog::Data data;
    // The same default the start-up applies, so the lamps show what plays.
    data.bgmVolume = settings->getFloat(UserDefaultManager::BGM_VOLUME, kDefaultVolume);
    data.seVolume = settings->getFloat(UserDefaultManager::SE_VOLUME, kDefaultVolume);
    AreaOptionDialog::Events events;
    // Each change is stored and applied at once, so closing the dialog has nothing left to save
    // and merely hides it.
    events.bgmVolume = [](float volume) {
        UserDefaultManager::getInstance()->setFloat(UserDefaultManager::BGM_VOLUME, volume);
        AudioManager::getInstance()->setBgmVolume(volume);
    };
    events.seVolume = [](float volume) {
        UserDefaultManager::getInstance()->setFloat(UserDefaultManager::SE_VOLUME, volume);
        AudioManager::getInstance()->setSeVolume(volume);
    };
    events.share = [] {
        AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::SHARE);
        AdvertiseManager::getInstance()->shareApp();
    };
    events.backTitle = [this] { mParam->mediator->replaceToTitle(); };
    events.close = [this] { mOptionDialog->hide(); };
    mOptionDialog = AreaOptionDialog::create(data, events);
    mOptionDialog->setVisible(false);
    mParam->uiLayer->addChild(mOptionDialog, kDialogZOrder);
}

// Both change together: a close layer left visible without the selector would go on taking the
// taps meant for the map.
void AreaUi::setSelectorVisible(bool visible) {
    mCloseLayer->setVisible(visible);
    mSelectNode->setVisible(visible);
}

void AreaUi::update() {
    mGachaMark->setVisible(GachaUtil::isCanService());
}

// Apart from the constructor, this is where the collection mark is brought up to date; update()
// handles just the capsule machine's. Call it whenever new characters may have been added or seen.
void AreaUi::refleshUi() {
    ++mRefreshCount;
    mGachaMark->setVisible(GachaUtil::isCanService());
    mCollectionMark->setVisible(CharaUserData::isExistsNew());
}

// The marks are listed even while invisible, so one that appears during a map move already has the
// faded opacity.
std::array<eng::Node*, 7> AreaUi::getFadingNodes() const {
    return {mAreaButton,       mOtherButton, mCollectionMark, mGachaMark,
            mCollectionButton, mGachaButton, mStamina};
}

std::vector<eng::Rect> AreaUi::getCoveredRects() const {
    std::vector<eng::Rect> parts;
    for (const TouchSprite* button : {mAreaButton, mCollectionButton, mGachaButton, mOtherButton})
        parts.push_back(NodeUtil::worldBounds(button->getSprite()));
    for (const eng::Sprite* mark : {mCollectionMark, mGachaMark})
        parts.push_back(NodeUtil::worldBounds(mark));
    // The gauge counts as one rectangle spanning its base and its recovery button, so a gap
    // between the two is covered as well.
    parts.push_back(NodeUtil::unionOf(NodeUtil::worldBounds(mStamina->getBase()),
                                      NodeUtil::worldBounds(mStamina->getRecoveryButton()->getSprite())));
    // Grown on all four sides: a 100 by 50 rectangle at (20, 30) becomes 120 by 70 at (10, 20).
    for (eng::Rect& r : parts)
        r = eng::Rect(r.getMinX() - kClearance, r.getMinY() - kClearance, r.size.width + 2 * kClearance,
                      r.size.height + 2 * kClearance);
    return parts;
}

bool AreaUi::isCovering(const eng::Rect& screenRect) const {
    return UiClearance::overlapsAny(screenRect, getCoveredRects());
}

void AreaUi::fadeTo(uint8_t opacity) {
    for (eng::Node* node : getFadingNodes()) {
        // An unfinished fade has to stop first, or two would set the same opacity. The new one
        // starts from the value reached: hiding interrupted at 159 climbs from there back to 255.
        node->stopActionByTag(kFadeTag);
        eng::Action* fade = eng::FadeTo::create(kFadeDuration, opacity);
        fade->setTag(kFadeTag);
        node->runAction(fade);
    }
}

void AreaUi::showUi() {
    // Without this check a caller asking on every frame would restart the fade each time and hold
    // it back.
    if (mIsShown) return;
    mIsShown = true;
    fadeTo(kShownOpacity);
}

void AreaUi::hideUi() {
    if (!mIsShown) return;
    mIsShown = false;
    fadeTo(kHiddenOpacity);
}

void AreaUi::showDialogFirstOnTalkOpen(int charaId) {
    mTalkOpenNoticeCharaId = charaId;
    MsgManager* msg = MsgManager::getInstance();
    const std::string name = msg->getMsg("chara_" + std::to_string(charaId));
    // The callback captures the parameters instead of this module, so they have to outlive the
    // notice. CharacterCoordinator::chooseTalk() reads the flag cleared below.
    AreaParam* param = mParam;
    AlertDialog* notice = AlertDialog::create(
        msg->getMsg("area_enter_talk_open", name), "",
        [param](AlertDialog*) {
            // Later choices stop preferring the talk; it stays its character's next one all the same.
            param->isTalkReserved = false;
            // Stored too, so that the reservation stays ended after this map is gone.
            UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_TALK_RESERVED, false);
        },
        true);
    notice->show();
    // On the UI layer, where onBackKey() looks for a dialog to dismiss.
    mParam->uiLayer->addChild(notice, kDialogZOrder);
}

void AreaUi::onBackKey() {
    // Any result but NO_DIALOG uses up the key press, so a selector open under a dialog needs a
    // second press.
    if (KeyTouch::dismissTopDialog(mParam->uiLayer) != KeyTouch::NO_DIALOG) return;
    if (mSelectNode->isVisible()) setSelectorVisible(false);
}

}  // namespace area
