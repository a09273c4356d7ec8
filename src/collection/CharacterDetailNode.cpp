// The character detail panel: layout, the two show variants, talk buttons and their hints.
#include "collection/CharacterDetailNode.h"

#include <cstdio>
#include <stdexcept>

#include "display/Mask.h"
#include "display/ShaderManager.h"
#include "display/Util.h"
#include "engine/render/Font.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "talk/TalkController.h"
#include "talk/TalkDataError.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/DialogUtil.h"
#include "ui/TouchSprite.h"

namespace {

// Shows one character with picture, name, profile, area icons and talk buttons, and plays an
// opened talk over the panel. init builds the nodes once and leaves them hidden; each show()
// refills the same nodes, so whatever an earlier character set has to be overwritten or hidden.
// For characters other than kMyCharaId, both public show() variants fill mAreaCharasOfChara and
// then call makeTalkBtns, which reads it to learn the area of each talk and sets the button
// handlers. Those handlers lead to startTalk or showTalkOpenHint. hide() ends the display and
// reports to the owner through the close callback.
const eng::Vec2 kPlatePosition(375, 737);
constexpr float kPlateHeight = 840;
const eng::Vec2 kCharaPicturePosition(375, 955);
constexpr float kCharaPictureScale = 2.5f;
const eng::Vec2 kNewIconPosition(170, 1100);
constexpr float kAreaIconRight = 655;
constexpr float kAreaIconStep = 60;
constexpr float kAreaIconY = 693;
const eng::Vec2 kNamePosition(88, 740);
const eng::Vec2 kDescriptionPosition(88, 665);
constexpr float kTextFontSize = 45;
constexpr float kDescriptionLineHeight = 50;
constexpr float kTalkButtonX = 118;
constexpr float kTalkButtonStep = 102;
constexpr float kTalkButtonY = 400;
const eng::Vec2 kCloseButtonPosition(375, 210);
const char* kFontFile = "fonts/uzura.ttf";

// The pattern must hold exactly one int conversion. snprintf cuts the result to 159 characters
// instead of overrunning the buffer.
std::string format(const char* pattern, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string charaPicturePath(int charaId) {
    char text[160];
    std::snprintf(text, sizeof text, CharacterDetailNode::kCharaPictureFormat, charaId, charaId);
    return text;
}

// The label's lines `height` apart.
void setLineHeight(eng::Label* label, float height) {
    // The label takes the gap between lines, not their distance, so the font's own height is
    // subtracted: with a line height of 45, a distance of 50 gives a spacing of 5.
    label->setLineSpacing(height - label->getFont().getLineHeight());
}

struct StageRef {
    int areaId;
    int stageNo;
};

// action_open_param of a stage-clear talk: "area id,stage number".
StageRef parseStageParam(const CharaAction& action) {
    const std::string& param = action.action_open_param;
    int areaId = 0;
    int stageNo = 0;
    char rest = 0;
    // The extra %c catches trailing text. "2,15" converts two items and passes; "2,15x" converts
    // three and "2" only one, and both throw.
    if (std::sscanf(param.c_str(), "%d,%d%c", &areaId, &stageNo, &rest) != 2) {
        throw std::invalid_argument("chara_action of character " + std::to_string(action.chara_id) +
                                    ", action " + std::to_string(action.action_no) +
                                    ": action_open_param \"" + param + "\" is not \"area id,stage number\"");
    }
    return {areaId, stageNo};
}

}  // namespace

CharacterDetailNode* CharacterDetailNode::create(const Data& data, CloseEvent onClose) {
    return eng::createAutoreleased<CharacterDetailNode>(data, std::move(onClose));
}

bool CharacterDetailNode::init(const Data& data, CloseEvent onClose) {
    if (!eng::Node::init()) return false;
    mDim = data.dim;
    mHideSelf = data.hideSelf;
    mAnimate = data.animate;
    mOnClose = std::move(onClose);
    mAreas = AreaData::selectAreaListExcludeTutorial();

    // Either way the mask keeps touches from what lies beneath.
    addChild(mDim ? Mask::create(0, 0, 0, 200) : Mask::create(255, 255, 255, 0));

    const eng::Vec2 center = Util::getDisplayCenterPos();
    mContentNode = eng::Node::create();
    mContentNode->setPosition(center);
    addChild(mContentNode);
    // The inner node cancels the centring, so the children below are placed in design coordinates.
    eng::Node* inner = eng::Node::create();
    // The two offsets add up to (getResolution0X(), 0). With a centre of (375, 667) and an origin
    // x of 0, this node sits at (-375, -667), and a child at x 88 appears at 88. Scaling
    // mContentNode still works about the centre of the display.
    inner->setPosition(float(Util::getResolution0X()) - center.x, -center.y);
    mContentNode->addChild(inner);

    eng::Scale9Sprite* plate = eng::Scale9Sprite::create(kPlateFile);
    const float plateWidth = plate->getOriginalSize().width;
    // Only the 10-unit-high strip starting at 20 stretches, so the plate grows in height while its
    // edges keep their shape; the width stays that of the picture.
    plate->setCapInsets(eng::Rect(0, 20, plateWidth, 10));
    plate->setPreferredSize(eng::Size(plateWidth, kPlateHeight));
    plate->setPosition(kPlatePosition);
    inner->addChild(plate);

    mCharaPicture = eng::Sprite::create();
    mCharaPicture->setPosition(kCharaPicturePosition);
    mCharaPicture->setScale(kCharaPictureScale);
    inner->addChild(mCharaPicture);

    mNewIcon = eng::Sprite::create(kNewIconFile);
    mNewIcon->setPosition(kNewIconPosition);
    inner->addChild(mNewIcon);

    const int areaCount = int(mAreas.size());
    // Icon i belongs to mAreas[i], and both show() variants rely on the shared index. Three areas
    // give x 535, 595 and 655.
    for (int i = 0; i < areaCount; ++i) {
        eng::Sprite* icon = eng::Sprite::create(format(kAreaIconFormat, mAreas[size_t(i)].area_id));
        // A right-aligned row ending at x 655.
        icon->setPosition(kAreaIconRight - kAreaIconStep * float(areaCount - 1 - i), kAreaIconY);
        inner->addChild(icon);
        mAreaIcons.push_back(icon);
    }

    mNameLabel = eng::Label::createWithTTF("", kFontFile, kTextFontSize, eng::Size(),
                                           eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    mNameLabel->setTextColor(eng::Color4B(208, 127, 73, 255));
    mNameLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    mNameLabel->setPosition(kNamePosition);
    inner->addChild(mNameLabel);

    mDescriptionLabel = eng::Label::createWithTTF("", kFontFile, kTextFontSize, eng::Size(),
                                                  eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    setLineHeight(mDescriptionLabel, kDescriptionLineHeight);
    mDescriptionLabel->setTextColor(eng::Color4B(116, 84, 62, 255));
    mDescriptionLabel->setAnchorPoint(eng::Vec2(0, 1));
    mDescriptionLabel->setPosition(kDescriptionPosition);
    inner->addChild(mDescriptionLabel);

    // Pictures are numbered from 1, like the action numbers that makeTalkBtns assigns to these
    // buttons; the buttons lie at x 118, 220, 322 and so on.
    for (int i = 0; i < kTalkButtonCount; ++i) {
        TouchSprite* button =
            TouchSprite::create(format(kTalkButtonFormat, i + 1), format(kTalkButtonClosedFormat, i + 1));
        button->setPosition(kTalkButtonX + kTalkButtonStep * float(i), kTalkButtonY);
        inner->addChild(button);
        mTalkButtons.push_back(button);
    }

    mCloseButton = TouchSprite::create(kCloseButtonFile);
    mCloseButton->setPosition(kCloseButtonPosition);
    mCloseButton->setClickEvent([this] { hide(); });
    inner->addChild(mCloseButton);

    // The replay covers the panel, and its mask takes the touches while it runs.
    mTalkController = std::make_unique<TalkController>();
    addChild(mTalkController->getRootNode());

    setVisible(false);
    // Needed for the per-frame update(), through which this panel drives the talk controller
    // during a replay.
    scheduleUpdate();
    return true;
}

CharacterDetailNode::~CharacterDetailNode() = default;

void CharacterDetailNode::update(float) {
    mTalkController->update();
}

void CharacterDetailNode::makeCharaBaseInfo(const Chara& chara) {
    mCharaPicture->setTexture(charaPicturePath(chara.chara_id));
    MsgManager* msg = MsgManager::getInstance();
    mNameLabel->setString(msg->getMsg(chara.name_key));
    mDescriptionLabel->setString(msg->getMsg(chara.profile_key));
}

// This character has no areas or talks to show, so the parts left over from the previous show()
// are hidden, the new mark among them whatever isNew says.
void CharacterDetailNode::makeMyChara(const Chara& chara) {
    makeCharaBaseInfo(chara);
    for (eng::Sprite* icon : mAreaIcons) icon->setVisible(false);
    for (TouchSprite* button : mTalkButtons) button->setVisible(false);
    mNewIcon->setVisible(false);
}

// Both branches set opacity and shader because the icons are reused: an area grey for one
// character must return to normal for the next.
void CharacterDetailNode::setOwnedLook(eng::Sprite* icon, bool owned) {
    icon->setOpacity(owned ? 255 : kNotOwnedOpacity);
    ShaderManager::getInstance()->setShader(owned ? ShaderManager::NORMAL : ShaderManager::GRAYSCALE, icon);
}

// The owned rows are part of the interface for the callers; what the panel shows is read afresh.
void CharacterDetailNode::show(const Chara& chara, const CharaUser& /*charaUser*/, bool isNew) {
    if (chara.chara_id == kMyCharaId) {
        makeMyChara(chara);
        show();
        return;
    }
    makeCharaBaseInfo(chara);
    mAreaCharasOfChara = AreaData::selectAreaCharaMapByChara(chara.chara_id);
    const std::map<int, AreaCharaUser> ownedIn = AreaUserData::selectAreaCharaUserMapByChara(chara.chara_id);
    const CharaData::ActionGroupMap groups = CharaData::selectCharaActionGroupMap(chara.chara_id);

    std::vector<CharaActionGroup> talkGroups;
    for (size_t i = 0; i < mAreas.size(); ++i) {
        const int areaId = mAreas[i].area_id;
        auto lives = mAreaCharasOfChara.find(areaId);
        mAreaIcons[i]->setVisible(lives != mAreaCharasOfChara.end());
        if (lives == mAreaCharasOfChara.end()) continue;
        setOwnedLook(mAreaIcons[i], ownedIn.count(areaId) > 0);
        // Collects the action rows of every listed area the character lives in, owned or not, so
        // the buttons cover the talks of all of them; an action group without rows adds nothing.
        auto group = groups.find(lives->second.action_group_no);
        if (group != groups.end())
            talkGroups.insert(talkGroups.end(), group->second.begin(), group->second.end());
    }
    makeTalkBtns(chara.chara_id, talkGroups);
    mNewIcon->setVisible(isNew);
    show();
}

void CharacterDetailNode::show(const Chara& chara, const CharaUser& /*charaUser*/, const AreaChara& areaChara,
                               const AreaCharaUser& /*areaCharaUser*/, bool isNew) {
    if (chara.chara_id == kMyCharaId) {
        makeMyChara(chara);
        show();
        return;
    }
    // One entry only, so makeTalkBtns ties each talk to this area alone, even when the character
    // also lives elsewhere.
    mAreaCharasOfChara = {{areaChara.area_id, areaChara}};
    makeCharaBaseInfo(chara);
    for (size_t i = 0; i < mAreas.size(); ++i) {
        const bool here = mAreas[i].area_id == areaChara.area_id;
        mAreaIcons[i]->setVisible(here);
        if (here) setOwnedLook(mAreaIcons[i], true);
    }
    makeTalkBtns(chara.chara_id,
                 CharaData::selectCharaActionGroupList(chara.chara_id, areaChara.action_group_no));
    mNewIcon->setVisible(isNew);
    show();
}

// Needs mAreaCharasOfChara to be set for the same character beforehand. Button i stands for the
// talk with action number i, and a talk numbered above kTalkButtonCount gets no button.
void CharacterDetailNode::makeTalkBtns(int charaId, const std::vector<CharaActionGroup>& groups) {
    const std::vector<CharaAction> actions = CharaData::selectCharaActionList(charaId, groups);
    mTalkUsers.clear();
    // A character without an opened talk has none to list.
    std::map<int, std::vector<CharaTalkUser>> opened = CharaUserData::selectCharaTalkUserMap({charaId});
    for (const CharaTalkUser& talk : opened[charaId]) mTalkUsers.emplace(talk.talk_id, talk);

    mTalkArea.clear();
    for (const auto& [areaId, areaChara] : mAreaCharasOfChara) {
        for (const CharaActionGroup& row : groups) {
            // emplace keeps the first entry, so an action number that occurs in the groups of two
            // areas stays with the area visited first; its hint then names that area.
            if (row.action_group_no == areaChara.action_group_no) mTalkArea.emplace(row.action_no, areaId);
        }
    }

    std::map<int, CharaAction> talks;
    for (const CharaAction& action : actions) {
        if (action.action_type == CharaAction::TALK) talks.emplace(action.action_no, action);
    }

    for (int i = 1; i <= kTalkButtonCount; ++i) {
        TouchSprite* button = mTalkButtons[size_t(i - 1)];
        auto found = talks.find(i);
        if (found == talks.end()) {
            button->setVisible(false);
            // The handler is dropped along with the picture, so that no talk of the previous
            // character stays attached.
            button->setClickEvent(nullptr);
            continue;
        }
        const CharaAction action = found->second;
        const bool open = mTalkUsers.count(action.target_id) > 0;
        button->setVisible(true);
        button->setEnable(true);
        // A closed talk shows its closed picture but still answers with its hint.
        button->setViewEnable(open);
        if (open) {
            // The handlers hold their own copy of the action, as the talks map is gone once this
            // method returns.
            button->setClickEvent([this, action] { startTalk(action); });
        } else {
            button->setClickEvent([this, action] { showTalkOpenHint(action); });
        }
    }
}

void CharacterDetailNode::startTalk(const CharaAction& action) {
    auto talk = mTalkUsers.find(action.target_id);
    if (talk == mTalkUsers.end()) return;
    // Read before the replay starts: the finish callback needs the state from before this viewing
    // to decide whether to write it.
    const bool wasShown = talk->second.is_shown;
    const int charaId = action.chara_id;
    const int talkId = action.target_id;
    // Skippable only from the second viewing on; the first one, watched to the end, marks it shown.
    try {
        // The callback takes plain ids and looks the talk up again at the end, because mTalkUsers
        // may be rebuilt by a show() meanwhile, which would leave the iterator invalid.
        mTalkController->startNormal(talkId, charaId, action.partner_chara_id, wasShown,
                                     [this, wasShown, charaId, talkId] {
                                         if (wasShown) return;
                                         CharaUserData::updateCharaUserTalkUserIsShown(charaId, talkId);
                                         // A second replay without reopening the panel may be skipped too.
                                         auto seen = mTalkUsers.find(talkId);
                                         if (seen != mTalkUsers.end()) seen->second.is_shown = true;
                                     });
    } catch (const TalkDataError& error) {
        // A talk whose rows cannot be played starts nothing; the collection or capsule result goes on.
        warnTalkRefused(charaId, error);
    }
}

void CharacterDetailNode::showTalkOpenHint(const CharaAction& action) {
    MsgManager* msg = MsgManager::getInstance();
    auto areaName = [msg](int areaId) { return msg->getMsg("area_" + std::to_string(areaId)); };
    const std::string charaName = msg->getMsg("chara_" + std::to_string(action.chara_id));
    auto talkArea = mTalkArea.find(action.action_no);
    std::string text;
    // Each type takes another message; a missing talk area or an open type not listed leaves the
    // text empty, and then no dialog appears.
    switch (action.action_open_type) {
        case CharaAction::OPEN_ON_OBTAIN:
            if (talkArea != mTalkArea.end())
                text = msg->getMsg("talk_open_hint_get", areaName(talkArea->second), charaName);
            break;
        case CharaAction::OPEN_ON_STAGE_CLEAR: {
            // Throws std::invalid_argument when the parameter is malformed. The stage number is
            // first formatted by "game_dialog_stage", and that text is then inserted next to the
            // area's name.
            const StageRef stage = parseStageParam(action);
            text = msg->getMsg("talk_open_hint_area_stage", areaName(stage.areaId),
                               msg->getMsg("game_dialog_stage", stage.stageNo));
            break;
        }
        case CharaAction::OPEN_ON_PUZZLE_CHALLENGE:
            if (talkArea != mTalkArea.end())
                text = msg->getMsg("talk_open_hint_puzzle", areaName(talkArea->second), charaName);
            break;
        default:
            break;
    }
    if (text.empty()) return;
    AlertDialog* alert = AlertDialog::create(text, "", nullptr, true);
    alert->show();
    addChild(alert);
}

void CharacterDetailNode::show() {
    setVisible(true);
    if (mAnimate) {
        // A hide still running would otherwise finish later, make the panel invisible again and
        // report a close.
        mContentNode->stopAllActions();
        DialogUtil::applyShowAction(mContentNode, [] {});
    } else {
        mContentNode->setScale(1);
    }
}

void CharacterDetailNode::hide() {
    // The panel stays visible here, and what happens to it is left to the callback.
    if (!mHideSelf) {
        dispatchOnClose();
        return;
    }
    if (!mAnimate) {
        setVisible(false);
        dispatchOnClose();
        return;
    }
    mContentNode->stopAllActions();
    // The close is reported only once the action has ended. Hiding comes before the callback, as
    // in the branch without animation, so a callback that shows another character at once is not
    // undone.
    DialogUtil::applyHideAction(mContentNode, [this] {
        setVisible(false);
        dispatchOnClose();
    });
}

void CharacterDetailNode::dispatchOnClose() {
    if (mOnClose) mOnClose();
}
