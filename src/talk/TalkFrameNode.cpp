// Speech frames: the stretched frame picture and the typed label.
#include "talk/TalkFrameNode.h"

#include <cmath>
#include <cstdio>

#include "data/CharaData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace {
constexpr const char* kFont = "fonts/uzura.ttf";
}

std::string TalkFrameNode::picturePath(int frameType, int targetType) {
    int side = targetType == CharaActionTalk::TARGET_OTHER ? 1 : 0;
    char path[96];
    std::snprintf(path, sizeof path, "image/common/talk/frame/frame_%02d_%d.png", frameType, side);
    return path;
}

TalkFrameNode* TalkFrameNode::create(int frameType, int targetType, const TalkLabelData& labelData) {
    return eng::createAutoreleased<TalkFrameNode>(frameType, targetType, labelData);
}

bool TalkFrameNode::init(int frameType, int targetType, const TalkLabelData& labelData) {
    if (!eng::Node::init()) return false;
    mFrameSprite = eng::Scale9Sprite::create(picturePath(frameType, targetType));
    const eng::Size picture = mFrameSprite->getOriginalSize();
    const float capHeight = picture.height - 2 * kCapInset;
    mFrameSprite->setCapInsets(eng::Rect(kCapInset, kCapInset, picture.width - 2 * kCapInset, capHeight));
    mFrameSprite->setContentSize(picture);
    addChild(mFrameSprite);

    const auto hAlign =
        frameType == kCenteredFrameType ? eng::TextHAlignment::Center : eng::TextHAlignment::Left;
    mLabel = eng::Label::createWithTTF(labelData.text, kFont, float(labelData.fontSize), eng::Size(), hAlign,
                                       eng::TextVAlignment::Top);
    mLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
    // The engine has no bold face: an outline in the text colour thickens the strokes.
    mLabel->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    mLabel->setOpacity(labelData.opacity);
    addChild(mLabel);

    // A text taller than the stretchable centre makes the frame grow so the text stays inside it.
    const eng::Size full = mLabel->getContentSize();
    const float labelHeight = mLabel->getBoundingBox().size.height;
    if (labelHeight > capHeight) mFrameSprite->setContentSize(eng::Size(picture.width, labelHeight + 60));
    // The label's box keeps the whole line's size while it is typed, so the text grows from where the
    // line starts instead of from its centre (a growing box would shift every typed glyph left and up).
    if (!labelData.text.empty()) mLabel->setDimensions(std::ceil(full.width) + 2, std::ceil(full.height));
    mLabel->setString("");
    return true;
}

void TalkFrameNode::setString(const std::string& text) {
    mLabel->setString(text);
}

const std::string& TalkFrameNode::getString() const {
    return mLabel->getString();
}

eng::Size TalkFrameNode::getFrameContentSize() const {
    return mFrameSprite->getContentSize();
}
