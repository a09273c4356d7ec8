// Building the overlay nodes.
#include "host/desktop/SceneOverlay.h"

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/desktop/AdSession.h"

namespace {

// Above anything else that may sit in the notification node.
constexpr int kOverlayZ = 100000;

// Builds ads and notices as nodes under the director's notification node, so they do not belong to
// the running scene. showAd() assembles a full-screen layer with its labels and a touch listener,
// and keeps a reference to it; updateAd() refreshes the countdown, and hideAd() takes the layer
// down and clears the pointers into it. The host learns of a tap through onClose and is expected
// to call hideAd() itself. Notices are independent of the ad: a NoticeNode counts its own time and
// leaves the tree without help.
eng::Label* makeLabel(const std::string& text, float size, eng::Color3B color) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "sans", size);
    label->setTextColor(eng::Color4B(color, 255));
    return label;
}

std::string countdownText(int seconds) {
    // Zero already counts as earned: 1 reads "Reward in 1 s", 0 reads "Reward earned".
    return seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
}

// A notice that removes itself after its time.
class NoticeNode : public eng::Node {
public:
    static NoticeNode* create(const std::string& text) { return eng::createAutoreleased<NoticeNode>(text); }
    using eng::Node::init;
    // Building starts only after the base init succeeds, since build() adds children and schedules
    // updates on this node.
    bool init(const std::string& text) {
        if (!eng::Node::init()) return false;
        build(text);
        return true;
    }
    void update(float dt) override {
        mElapsed += dt;
        // Detaching may drop the last reference to this node, so nothing may touch its members
        // after this call.
        if (mElapsed >= SceneOverlay::NOTICE_SECONDS) removeFromParent();
    }

private:
    void build(const std::string& text) {
        eng::Director* director = eng::Director::getInstance();
        eng::Size visible = director->getVisibleSize();
        eng::Vec2 origin = director->getVisibleOrigin();
        auto* plate = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200), visible.width, 90);
        plate->setPosition(eng::Vec2(origin.x, origin.y + 160));
        addChild(plate);
        eng::Label* label = makeLabel(text, 28, eng::Color3B::WHITE);
        // The label is a child of the plate, so its position is relative to it: 45 is half of the
        // plate's height of 90.
        label->setPosition(eng::Vec2(visible.width / 2, 45));
        plate->addChild(label);
        setName(SceneOverlay::NOTICE_NAME);
        scheduleUpdate();
    }
    float mElapsed = 0;
};

}  // namespace

SceneOverlay::~SceneOverlay() {
    // The director and its nodes outlive the host.
    hideAd();
}

eng::Node* SceneOverlay::overlayParent() {
    eng::Director* director = eng::Director::getInstance();
    // An existing notification node is shared rather than replaced, so whatever else it holds
    // stays.
    if (!director->getNotificationNode()) director->setNotificationNode(eng::Node::create());
    return director->getNotificationNode();
}

void SceneOverlay::showAd(const AdSession& session, std::function<void()> onClose) {
    // One ad at a time: an earlier layer is released first, otherwise its reference would be lost
    // when mAd is overwritten.
    hideAd();
    eng::Director* director = eng::Director::getInstance();
    eng::Size visible = director->getVisibleSize();
    eng::Vec2 origin = director->getVisibleOrigin();
    bool video = session.getKind() == AdSession::eKIND::REWARDED_VIDEO;

    auto* layer = eng::LayerColor::create(video ? eng::Color4B(8, 8, 12, 245) : eng::Color4B(24, 40, 64, 245),
                                          visible.width, visible.height);
    layer->setPosition(origin);
    layer->setName(AD_NAME);
    float centreX = visible.width / 2;

    // Every ad says that it is one.
    eng::Label* mark = makeLabel("Advertisement", 26, eng::Color3B(255, 220, 90));
    mark->setAnchorPoint(eng::Vec2(0, 1));
    mark->setPosition(eng::Vec2(24, visible.height - 24));
    layer->addChild(mark);

    eng::Label* title = makeLabel(video ? "Rewarded video" : "Quimbel Puzzle", 48, eng::Color3B::WHITE);
    title->setPosition(eng::Vec2(centreX, visible.height / 2 + 60));
    layer->addChild(title);

    // Stays null for an interstitial; the touch listener below uses that to tell the two kinds
    // apart.
    eng::Node* closeButton = nullptr;
    if (video) {
        mCountdown = makeLabel(countdownText(session.getCountdown()), 36, eng::Color3B::WHITE);
        mCountdown->setName(COUNTDOWN_NAME);
        mCountdown->setPosition(eng::Vec2(centreX, visible.height / 2 - 40));
        layer->addChild(mCountdown);
        // Remembers the number just drawn, so updateAd() leaves the label alone until it changes.
        mShownCountdown = session.getCountdown();

        closeButton = eng::LayerColor::create(eng::Color4B(70, 70, 80, 255), 150, 70);
        closeButton->setName(CLOSE_BUTTON_NAME);
        // Leaves a margin of 24 at the right and top for a button of 150 by 70: a visible area 720
        // wide puts its left edge at 546. The size here must match the one given to create().
        closeButton->setPosition(eng::Vec2(visible.width - 24 - 150, visible.height - 24 - 70));
        eng::Label* close = makeLabel("Close", 30, eng::Color3B::WHITE);
        close->setPosition(eng::Vec2(75, 35));
        closeButton->addChild(close);
        layer->addChild(closeButton);
    } else {
        eng::Label* hint = makeLabel("Tap to close", 30, eng::Color3B(200, 200, 210));
        hint->setPosition(eng::Vec2(centreX, visible.height / 2 - 40));
        layer->addChild(hint);
    }

    // The overlay takes every touch; an interstitial closes on any tap, a video only on its button.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims a touch wherever it starts, so that those outside the close button do not reach the
    // game underneath either.
    listener->onTouchBegan = [](eng::Touch*) { return true; };
    listener->onTouchEnded = [closeButton, onClose](eng::Touch* touch) {
        // The button's box is in its parent's coordinates, so the touch is converted to that space
        // before the test. Only the point of release counts; a touch that began elsewhere and ends
        // on the button closes the video.
        if (closeButton && !closeButton->getBoundingBox().containsPoint(
                               closeButton->getParent()->convertToNodeSpace(touch->getLocation())))
            return;
        onClose();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    overlayParent()->addChild(layer, kOverlayZ);
    // Keeps the layer valid for hideAd() even if something else detaches it from the notification
    // node. The matching release is there.
    layer->retain();
    mAd = layer;
}

void SceneOverlay::updateAd(const AdSession& session) {
    // An interstitial has no countdown label, so this returns at once. For a video the text is
    // rebuilt only when the number differs from the one shown.
    if (!mCountdown || session.getCountdown() == mShownCountdown) return;
    mShownCountdown = session.getCountdown();
    mCountdown->setString(countdownText(mShownCountdown));
}

void SceneOverlay::hideAd() {
    // Makes repeated calls harmless, as showAd() and the destructor both call this without knowing
    // whether an ad is up.
    if (!mAd) return;
    mAd->removeFromParent();
    mAd->release();
    mAd = nullptr;
    // The label belongs to the layer and was not retained separately, so the pointer must not
    // survive it.
    mCountdown = nullptr;
    mShownCountdown = -1;
}

void SceneOverlay::showNotice(const std::string& text) {
    eng::Node* parent = overlayParent();
    // A new notice replaces the old one instead of stacking on it. It sits one level above the ad,
    // so it stays readable while an ad shows.
    if (eng::Node* old = parent->getChildByName(NOTICE_NAME)) old->removeFromParent();
    parent->addChild(NoticeNode::create(text), kOverlayZ + 1);
}
