// Dialog layout, the show and hide animations and the touch shield.
#include "ui/Dialog.h"

#include <algorithm>
#include <cstdio>

#include "display/NodeUtil.h"
#include "display/Util.h"
#include "engine/action/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/DialogUtil.h"

namespace {
constexpr float kCharaOffsetX = -150.0f;
constexpr float kCharaHeightRatio = 0.25f;
constexpr float kCharaScale = 1.8f;
constexpr float kFrameHeightRatio = 0.66f;
const eng::Vec2 kContentOffset(10.0f, -20.0f);
constexpr float kButtonOffsetX = 120.0f;
constexpr float kButtonHeightRatio = 0.25f;
constexpr float kJumpDuration = 0.6f;
constexpr float kJumpHeight = 50.0f;
constexpr int kJumpCount = 2;

// Every dialog alive, so that one shown on top can find those it covers and a dead one is never touched.
const eng::Node* rootOf(const eng::Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

std::vector<Dialog*>& liveDialogs() {
    // Never destroyed: dialogs held by objects that outlive static destruction still unregister safely.
    static auto* live = new std::vector<Dialog*>;
    return *live;
}
}  // namespace

Dialog::Dialog() {
    liveDialogs().push_back(this);
}

Dialog::~Dialog() {
    auto& live = liveDialogs();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Dialog::isCovered() const {
    if (mShownOrder == 0) return false;
    const eng::Node* scene = rootOf(this);
    for (const Dialog* other : liveDialogs()) {
        if (other != this && other->mShownOrder > mShownOrder && rootOf(other) == scene &&
            NodeUtil::isVisibleOnDisplay(other))
            return true;
    }
    return false;
}

void Dialog::visit(eng::VisitContext& context, const eng::Mat4& parentTransform, uint8_t parentOpacity,
                   const eng::Color3B& parentColor) {
    // Decided at each draw, so a dialog above that is hidden in any way (hide, setVisible, removal)
    // uncovers this one at once.
    if (isVisible()) mBody->setVisible(!isCovered());
    eng::Node::visit(context, parentTransform, parentOpacity, parentColor);
}

bool Dialog::init(int charaId, eACTION_TYPE actionType) {
    if (!eng::Node::init()) return false;
    mActionType = actionType;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 center = Util::getDisplayCenterPos();

    auto* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height);
    dim->setIgnoreAnchorPointForPosition(false);
    dim->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    dim->setPosition(center);
    addChild(dim);

    DialogArea content = getContentAreaNode();
    DialogArea buttons = getBtnAreaNode();

    mBody = eng::Node::create();
    mBody->setPosition(center);
    addChild(mBody);
    // Children of the inner node are placed in screen coordinates while the body scales about the centre.
    eng::Node* inner = eng::Node::create();
    inner->setPosition(-center.x, -center.y);
    mBody->addChild(inner);

    mChara = eng::Sprite::create();
    mChara->setPosition(center.x + kCharaOffsetX, visible.height * kCharaHeightRatio);
    mChara->setScale(kCharaScale);
    mChara->setVisible(!content.isHideFrame);
    inner->addChild(mChara);
    changeCharacter(charaId);

    mFrame =
        eng::Sprite::create(content.size.height > kLargeFrameMinHeight ? kFrameLargeFile : kFrameSmallFile);
    mFrame->setPosition(center.x, visible.height * kFrameHeightRatio);
    mFrame->setVisible(!content.isHideFrame);
    inner->addChild(mFrame);

    if (content.node) {
        content.node->setPosition(mFrame->getPosition() + kContentOffset);
        inner->addChild(content.node);
    }
    if (buttons.node) {
        buttons.node->setPosition(center.x + kButtonOffsetX, visible.height * kButtonHeightRatio);
        inner->addChild(buttons.node);
    }

    // While visible the dialog takes every touch, so nothing below it reacts.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch*) { return NodeUtil::isVisibleOnDisplay(this); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void Dialog::show() {
    static uint64_t shownCount = 0;
    mShownOrder = ++shownCount;
    mBody->setVisible(true);
    setVisible(true);
    // A show during a hide wins: the hide's callback must not run afterwards.
    mBody->stopAllActions();
    DialogUtil::applyShowAction(mBody, [this] { makeAction(); });
}

void Dialog::hide(std::function<void()> callback) {
    mHideCallback = std::move(callback);
    mBody->stopAllActions();
    DialogUtil::applyHideAction(mBody, [this] {
        eng::RefPtr<Dialog> keep(this);  // the callback may remove the dialog
        setVisible(false);
        std::function<void()> done = mHideCallback;
        if (done) done();
    });
}

void Dialog::hide() {
    hide(std::function<void()>());
}

void Dialog::hideAndRemove() {
    hide([this] { removeFromParent(); });
}

void Dialog::changeCharacter(int charaId) {
    char path[64];
    std::snprintf(path, sizeof path, "image/character/chara_%03d/chara_%03d_01.png", charaId, charaId);
    mChara->setTexture(path);
}

void Dialog::makeAction() {
    if (mActionType != ACTION_JUMP) return;
    mChara->runAction(eng::JumpTo::create(kJumpDuration, mChara->getPosition(), kJumpHeight, kJumpCount));
}
