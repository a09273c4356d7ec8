// Dialog animations and standard button areas.
#include "ui/DialogUtil.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Label.h"
#include "ui/TouchSprite.h"

namespace {
constexpr const char* kFontFile = "fonts/uzura.ttf";
constexpr float kMainFontSize = 36.0f;
constexpr float kSubFontSize = 24.0f;
constexpr float kMessageGap = 25.0f;

// The click handler wraps the callback because calling an empty std::function throws.
// ConfirmDialog hands over its yes callback unchecked and relies on this test.
TouchSprite* makeButton(const char* file, const eng::Vec2& position, std::function<void()> callback) {
    TouchSprite* button = TouchSprite::create(file);
    button->setPosition(position);
    button->setClickEvent([callback = std::move(callback)] {
        if (callback) callback();
    });
    return button;
}
}  // namespace

void DialogUtil::applyShowAction(eng::Node* node, std::function<void()> callback) {
    AudioManager::getInstance()->playSe(AudioManager::SE_ROCK_MOVE);
    // Set before the action starts, so the node is not seen at full size first, and a node left at
    // scale 0 by applyHideAction grows again from 0.1.
    node->setScale(0.1f);
    // The callback is the last step of the sequence, so stopping the node's actions earlier means
    // it does not run. Dialog::hide uses this to drop a pending character hop.
    node->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.25f, 1.05f), eng::ScaleTo::create(0.2f, 1.0f), eng::DelayTime::create(0.15f),
        eng::DelayTime::create(0.15f), eng::CallFunc::create(std::move(callback))));
}

void DialogUtil::applyHideAction(eng::Node* node, std::function<void()> callback) {
    // Here too the callback hangs on the sequence finishing: Dialog::show stops the body's
    // actions, and the interrupted hide then neither hides the dialog nor reports back.
    node->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.25f, 0.0f), eng::CallFunc::create(std::move(callback))));
}

DialogArea DialogUtil::getOnlyCloseBtnArea(std::function<void()> callback, TouchSprite** button) {
    eng::Node* area = eng::Node::create();
    TouchSprite* close = makeButton(kCloseButtonFile, eng::Vec2(0, 50), std::move(callback));
    area->addChild(close);
    if (button) *button = close;
    return DialogArea{area, close->getSpriteSize(), false};
}

DialogArea DialogUtil::getOnlyYesNoBtnArea(std::function<void()> yes, std::function<void()> no) {
    eng::Node* area = eng::Node::create();
    // Positions are relative to the area's own origin, which Dialog::init places on the screen;
    // the two button centres end up 140 units apart.
    TouchSprite* yesButton = makeButton(kYesButtonFile, eng::Vec2(0, 70), std::move(yes));
    TouchSprite* noButton = makeButton(kNoButtonFile, eng::Vec2(0, -70), std::move(no));
    area->addChild(yesButton);
    area->addChild(noButton);
    return DialogArea{area, eng::Size(yesButton->getSpriteSize().width, 200), false};
}

// Stacks the two labels around the area's origin, so the area is centred wherever the dialog puts
// it. With label heights of 40 and 24 the area is 40 + 25 + 24 = 89 high; the main label sits at
// 44.5 - 20 = 24.5 and the sub label at 12 - 44.5 = -32.5, which leaves exactly 25 between their
// edges.
DialogArea DialogUtil::makeMessageArea(const std::string& msg, const std::string& subMsg, bool alwaysCountSub,
                                       eng::Label** mainLabel, eng::Label** subLabel) {
    eng::Label* main = makeCentredLabel(msg, kMainFontSize, eng::Color4B(0, 0, 0, 255));
    eng::Label* sub = makeCentredLabel(subMsg, kSubFontSize, eng::Color4B(51, 51, 51, 255));
    const eng::Size s1 = main->getContentSize();
    const eng::Size s2 = sub->getContentSize();
    // The choice moves the main label as well as changing the height: uncounted, it sits at 0;
    // counted, it moves up by half of the gap plus the sub label's height. Dialog::init also picks
    // the large or small frame from this height.
    const bool countSub = alwaysCountSub || !subMsg.empty();
    const eng::Size size(std::max(s1.width, s2.width),
                         countSub ? s1.height + kMessageGap + s2.height : s1.height);

    eng::Node* area = eng::Node::create();
    main->setPosition(0, size.height / 2 - s1.height / 2);
    sub->setPosition(0, s2.height / 2 - size.height / 2);
    area->addChild(main);
    // Added even when it is not counted, so the pointer handed back refers to a label in the area
    // in both cases.
    area->addChild(sub);
    if (mainLabel) *mainLabel = main;
    if (subLabel) *subLabel = sub;
    return DialogArea{area, size, false};
}

eng::Label* DialogUtil::makeCentredLabel(const std::string& text, float size, const eng::Color4B& color,
                                         const eng::Vec2& position) {
    eng::Label* label =
        eng::Label::createWithTTF(text, kFontFile, size, eng::Size(), eng::TextHAlignment::Center);
    // The middle anchor makes `position` the label's centre, which the half-height sums in
    // makeMessageArea depend on.
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setTextColor(color);
    label->setPosition(position);
    return label;
}

// Only the width of `size` is used: for a page 600 wide both texts are centred at x = 300, while
// their heights stay fixed whatever the page's height.
void DialogUtil::addGuidePageTexts(eng::Node* page, const eng::Size& size, const std::string& title,
                                   const std::string& text) {
    const eng::Color4B black(0, 0, 0, 255);
    page->addChild(makeCentredLabel(title, 40, black, eng::Vec2(size.width / 2, 420)));
    page->addChild(makeCentredLabel(text, 28, black, eng::Vec2(size.width / 2, 85)));
}
