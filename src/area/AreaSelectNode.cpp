// The area selector's buttons, star footers and the dialog for an area not yet open.
#include "area/AreaSelectNode.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "area/AreaParam.h"
#include "data/AreaData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "text/StringUtil.h"
#include "ui/AlertDialog.h"
#include "ui/TouchSprite.h"

namespace area {

namespace {

// Lays out one button for each area of param->areaList, with a badge or a star count near it, and
// reacts to taps. init() decides from areaUserMap whether an area is open and fixes that answer in
// the button's click handler, so a later change of the map does not show in an existing node. A
// tap arrives in onClickArea, which reports an open area to the owner. For a closed one it has
// notOpenText put the opening rule into words and shows them in a shared dialog.
const eng::Vec2 kBasePosition(141, 140);
constexpr float kFirstButtonX = 10;
constexpr float kButtonStepX = 132;
constexpr float kButtonY = 165;
constexpr float kBadgeY = 102;
constexpr float kFooterY = 100;
constexpr float kStarOffsetX = -40;
constexpr float kLabelOffsetX = 15;
constexpr float kLabelFontSize = 28;

// The format must take exactly one int. A path longer than 95 characters would be cut off at the
// buffer's end.
std::string areaFile(const char* format, int areaId) {
    char path[96];
    std::snprintf(path, sizeof path, format, areaId);
    return path;
}

void addSprite(eng::Node* parent, const char* file, float x, float y) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
}

// Accepts only a text that is a number from first to last character: "12" passes, while "", " 12",
// "12a" and a number too large for int fail. On failure `value` may still have been changed, as
// "12a" leaves 12 in it, so it counts only when the result is true.
bool parseDecimal(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

AreaSelectNode* AreaSelectNode::create(AreaParam* param, const Events& events) {
    auto* node = new AreaSelectNode();
    node->mEvents = events;
    bool ok = false;
    try {
        // The node is not yet in the autorelease pool while init() runs, so both failure paths, an
        // exception and a false result, must delete it here.
        ok = node->init(param);
    } catch (...) {
        delete node;
        throw;
    }
    if (!ok) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool AreaSelectNode::init(AreaParam* param) {
    if (!eng::Node::init()) return false;
    addSprite(this, kBaseFile, kBasePosition.x, kBasePosition.y);

    for (size_t i = 0; i < param->areaList.size(); ++i) {
        // A copy, because the click handler captures it and must not depend on areaList staying
        // unchanged.
        const Area area = param->areaList[i];
        const auto user = param->areaUserMap.find(area.area_id);
        // Having a row in areaUserMap is what makes an area open; its star count plays no part in
        // that.
        const bool opened = user != param->areaUserMap.end();
        // The buttons run to the right from x = 10 in steps of 132, so the third one stands at
        // 274.
        const float x = kButtonStepX * float(i) + kFirstButtonX;

        auto* button = eng::createAutoreleased<TouchSprite>(
            areaFile(kAreaFileFormat, area.area_id), areaFile(kAreaDisableFileFormat, area.area_id), true);
        button->setPosition(x, kButtonY);
        // A closed area only looks disabled: a tap still says what opens it.
        button->setViewEnable(opened);
        button->setClickEvent([this, opened, area] { onClickArea(opened, area); });
        addChild(button);
        mAreaButtons.push_back(button);

        eng::Label* label = nullptr;
        if (!opened) {
            addSprite(this, kStarCloseFile, x, kBadgeY);
        } else if (user->second.star_count == kCompleteStars) {
            addSprite(this, kStarCompleteFile, x, kBadgeY);
        } else {
            // Any count other than exactly kCompleteStars ends up here and is written out as
            // count/total, with the star left of the button's centre and the label right of it.
            addSprite(this, kStarFile, x + kStarOffsetX, kFooterY);
            label = eng::Label::createWithTTF(
                std::to_string(user->second.star_count) + "/" + std::to_string(kCompleteStars),
                "fonts/uzura.ttf", kLabelFontSize);
            label->setTextColor(eng::Color4B(255, 255, 255, 255));
            label->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
            label->setPosition(x + kLabelOffsetX, kFooterY);
            addChild(label);
        }
        // Null is stored for closed and completed areas too, so that an index means the same area
        // here and in mAreaButtons. Readers must check for null.
        mStarLabels.push_back(label);
    }

    // One dialog serves every closed area; its text is set when it is shown.
    mNotOpenDialog = AlertDialog::create(
        "", "", [](AlertDialog* dialog) { dialog->hide(); }, false);
    mNotOpenDialog->setVisible(false);
    // The dialog hangs on the interface layer and not on this node, so it is drawn by its own z
    // order there and does not move with the selector. mNotOpenDialog is a plain pointer that
    // relies on that layer keeping it.
    param->uiLayer->addChild(mNotOpenDialog, kDialogZOrder);
    return true;
}

// Gives an empty text when there is no rule for the area or the rule is not about stars. An
// open_param of "1,60" names area 1 and 60 stars, and both go into the message with the name of
// the closed area. The rule is read at each call, so a malformed one throws at the tap and not
// while the selector is built.
std::string AreaSelectNode::notOpenText(int areaId) {
    const AreaOpen rule = AreaData::selectAreaOpen(areaId);
    if (rule.area_id < 0 || rule.open_type != AreaOpen::AREA_STAR) return "";
    const std::vector<std::string> parts = StringUtil::split(rule.open_param, ',');
    int sourceAreaId = 0, stars = 0;
    // The count is tested first, which keeps parts[0] and parts[1] from being read when they do
    // not exist.
    if (parts.size() != 2 || !parseDecimal(parts[0], sourceAreaId) || !parseDecimal(parts[1], stars))
        throw std::invalid_argument("area_open of area " + std::to_string(areaId) + ": open_param \"" +
                                    rule.open_param + "\" is not \"area id,star count\"");
    MsgManager* msg = MsgManager::getInstance();
    return msg->getMsg("area_not_go_area", msg->getMsg("area_" + std::to_string(areaId)),
                       msg->getMsg("area_" + std::to_string(sourceAreaId)), stars);
}

void AreaSelectNode::onClickArea(bool opened, const Area& area) {
    if (opened) {
        if (mEvents.selectArea) mEvents.selectArea(area.area_id);
        return;
    }
    const std::string text = notOpenText(area.area_id);
    // Without a star rule there is nothing to explain, so the tap has no effect.
    if (text.empty()) return;
    // The dialog still holds the text of the area tapped before, so it is replaced before showing.
    mNotOpenDialog->changeMsg(text);
    mNotOpenDialog->show();
}

}  // namespace area
