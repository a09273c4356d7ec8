// The talk's node tree, its states and the taps and buttons that move it on.
#include "talk/TalkController.h"

#include <stdexcept>

#include "audio/AudioManager.h"
#include "bridge/AnalyzeManager.h"
#include "data/UserDefaultManager.h"
#include "display/Mask.h"
#include "display/Util.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Label.h"
#include "talk/EffectTalkNode.h"
#include "talk/MyCharacterTalkNode.h"
#include "talk/OtherCharacterTalkNode.h"
#include "talk/TalkDataCheck.h"
#include "talk/TalkScrollViewNode.h"
#include "talk/TalkUtil.h"
#include "text/MsgManager.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace {
// Builds the talk's node tree once, then drives it as a state machine. A start method loads and
// checks the rows, resets the scene and sets STATE_ENTER; after that update hands out one line
// group after another until the rows run out. Taps, skip and the answer buttons test the state
// first, so a press at the wrong moment does nothing. A normal talk, a skip and a "no" leave
// through STATE_EXIT to finish, which runs the callback, while "yes" runs its callback at once and
// does not itself leave STATE_CONFIRM.
constexpr float kDesignHeight = 1334.0f;
const eng::Size kScrollViewSize(750, 700);
constexpr float kTapLabelY = 290.0f;
// Low enough to leave clear space under the tail of the newest speech frame (whose picture ends 25
// above the scroll view's bottom edge at 634).
constexpr float kAnswerButtonY = 585.0f;
constexpr float kAnswerButtonDx = 180.0f;

// Nodes named in neither list keep their visibility, and a node named in both ends up hidden
// because hiding runs last.
void showOnly(std::initializer_list<eng::Node*> shown, std::initializer_list<eng::Node*> hidden) {
    for (eng::Node* node : shown) node->setVisible(true);
    for (eng::Node* node : hidden) node->setVisible(false);
}
}  // namespace

TalkController::TalkController() {
    const eng::Vec2 center = Util::getDisplayCenterPos();
    const eng::Size visible = Util::getDisplayVisibleSize();

    mRootNode = eng::Node::create();
    mRootNode->setVisible(false);
    eng::Node* root = mRootNode.get();

    // The dim mask keeps touches from the owner's nodes; the touch layer after it sees each touch first.
    root->addChild(Mask::create(0, 0, 0, 200));
    mTouchLayer = TouchLayer::create(visible, eng::Vec2(0.5f, 0.5f), false);
    mTouchLayer->setPosition(center);
    // The layer stays silent because touchOnTalk plays the button sound itself, and only for a tap
    // that moves the talk on.
    mTouchLayer->setClickSound(false);
    mTouchLayer->setClickEvent([this] { touchOnTalk(); });
    root->addChild(mTouchLayer);

    mScrollView = TalkScrollViewNode::create(kScrollViewSize);
    mScrollView->setPosition(center.x, kDesignHeight - kScrollViewSize.height / 2);
    root->addChild(mScrollView);

    mMyNode = MyCharacterTalkNode::create(mScrollView);
    mMyNode->setCascadeOpacityEnabled(true);
    root->addChild(mMyNode, kSpeakerZOrder);
    mOtherNode = OtherCharacterTalkNode::create(mScrollView);
    mOtherNode->setCascadeOpacityEnabled(true);
    root->addChild(mOtherNode, kSpeakerZOrder);

    mEffectNode = EffectTalkNode::create(mMyNode, mOtherNode);
    root->addChild(mEffectNode, EffectTalkNode::kBackZOrder);

    mTapLabel =
        eng::Label::createWithTTF(MsgManager::getInstance()->getMsg("talk_tap"), "fonts/uzura.ttf", 40);
    mTapLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
    mTapLabel->setPosition(center.x, kTapLabelY);
    mTapLabel->setVisible(false);
    root->addChild(mTapLabel, kControlZOrder);
    // The blink never stops: fade in, hold and fade out take 0.4 + 0.8 + 0.4 = 1.6 per round, so
    // the other methods only switch the label's visibility.
    mTapLabel->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeIn::create(0.4f), eng::DelayTime::create(0.8f), eng::FadeOut::create(0.4f))));

    mSkipButton = TouchSprite::create("image/common/talk/button_skip.png");
    mSkipButton->setPosition(visible.width - 100, 200);
    mSkipButton->setVisible(false);
    mSkipButton->setClickEvent([this] { goEndTalkForce(); });
    root->addChild(mSkipButton, kControlZOrder);

    mYesButton = TouchSprite::create("image/common/dialog/btn_dialog_yes.png");
    mYesButton->setPosition(center.x + kAnswerButtonDx, kAnswerButtonY);
    mYesButton->setVisible(false);
    mYesButton->setClickEvent([this] { answerYes(); });
    root->addChild(mYesButton, kControlZOrder);

    mNoButton = TouchSprite::create("image/common/dialog/btn_dialog_no_2.png");
    mNoButton->setPosition(center.x - kAnswerButtonDx, kAnswerButtonY);
    mNoButton->setVisible(false);
    mNoButton->setClickEvent([this] { answerNo(); });
    root->addChild(mNoButton, kControlZOrder);
}

TalkController::~TalkController() {
    // The root may outlive the controller in the owner's tree: its touches must not reach a dead object.
    for (TouchNode* node : std::initializer_list<TouchNode*>{mTouchLayer, mSkipButton, mYesButton, mNoButton})
        node->setClickEvent(nullptr);
}

// Both start methods call this before storing the callback or changing the scene, so a talk that
// fails the check leaves a running one as it was.
std::vector<CharaActionTalk> TalkController::loadTalk(int talkId, int otherCharaId, int myCharaId) {
    std::vector<CharaActionTalk> rows = CharaData::selectCharaActionTalkList(talkId);
    TalkDataCheck::check(talkId, rows, myCharaId, otherCharaId);
    return rows;
}

void TalkController::startNormal(int talkId, int otherCharaId, int myCharaId, bool canSkip,
                                 std::function<void()> onEnd) {
    if (!onEnd)
        throw std::invalid_argument("TalkController::startNormal: talk " + std::to_string(talkId) +
                                    " needs an end callback");
    std::vector<CharaActionTalk> rows = loadTalk(talkId, otherCharaId, myCharaId);
    mOnNormalEnd = std::move(onEnd);
    auto* settings = UserDefaultManager::getInstance();
    // The stored count covers the talks begun so far: 0, 1 and 2 report 1, 2 and 3, and from 3 on
    // nothing is sent or written. A talk refused by loadTalk does not get here, so it is not
    // counted.
    const int shown = settings->getInt(UserDefaultManager::TALK_SHOW_COUNT);
    if (shown < kReportedTalks) {
        AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::TALK_SHOW, "count", shown + 1);
        settings->setInt(UserDefaultManager::TALK_SHOW_COUNT, shown + 1);
    }
    prepareTalk(TALK_NORMAL, canSkip, talkId, otherCharaId, myCharaId, std::move(rows));
}

void TalkController::startConfirm(int talkId, int otherCharaId, int myCharaId,
                                  std::function<void(bool)> onAnswer) {
    if (!onAnswer)
        throw std::invalid_argument("TalkController::startConfirm: talk " + std::to_string(talkId) +
                                    " needs an answer callback");
    std::vector<CharaActionTalk> rows = loadTalk(talkId, otherCharaId, myCharaId);
    mOnConfirmEnd = std::move(onAnswer);
    prepareTalk(TALK_CONFIRM, false, talkId, otherCharaId, myCharaId, std::move(rows));
}

void TalkController::prepareTalk(eTALK_TYPE type, bool canSkip, int talkId, int otherCharaId, int myCharaId,
                                 std::vector<CharaActionTalk> rows) {
    mScrollView->clearView();
    mTalks = std::move(rows);
    mTalkType = type;
    mCanSkip = canSkip;
    mAnswered = false;
    // One before the first row, since goNextTalk increments before it reads.
    mTalkIndex = -1;
    // A group the previous talk left unfinished must not go on playing in this one.
    mEffectNode->stopGroup();

    int myEntry = CharaActionTalkFirst::FIRST_POP_IN;
    int otherEntry = CharaActionTalkFirst::FIRST_POP_IN;
    // A side without a row pops in. Side 0 sets only the player's entry, side 1 only the other's,
    // and any other value sets both; when rows repeat a side, the last one wins.
    for (const CharaActionTalkFirst& first : CharaData::selectCharaActionTalkFirstList(talkId)) {
        if (first.enter_side != 1) myEntry = first.first_action_type;
        if (first.enter_side != 0) otherEntry = first.first_action_type;
    }
    mMyNode->prepareEnter(myCharaId, CharaActionTalkFirst::eTALK_FIRST_ACTION_TYPE(myEntry));
    mOtherNode->prepareEnter(otherCharaId, CharaActionTalkFirst::eTALK_FIRST_ACTION_TYPE(otherEntry));

    mRootNode->setVisible(true);
    // After a "yes" the answer buttons are still showing, so a new talk has to hide the controls
    // itself.
    showOnly({}, {mTapLabel, mSkipButton, mYesButton, mNoButton});
    changeState(STATE_ENTER);
}

// Restarting the count here gives each STATE_WAIT its full pause, whatever state came before.
void TalkController::changeState(eSTATE state) {
    mState = state;
    mFrameCount = 0;
}

// Copies the next group out and leaves mTalkIndex on its last row. With mTalkIndex at 1 and a
// group ending at index 4, rows 2 to 4 are handed out and the next call starts at 5. A talk with
// no rows ends on the first call, as 0 >= 0.
void TalkController::goNextTalk() {
    ++mTalkIndex;
    if (mTalkIndex >= int(mTalks.size())) {
        talkEnd(mTalkType);
        return;
    }
    const size_t first = size_t(mTalkIndex);
    const size_t last = TalkUtil::findGroupEnd(mTalks, first);
    const std::vector<CharaActionTalk> group(mTalks.begin() + long(first), mTalks.begin() + long(last) + 1);
    mTalkIndex = int(last);

    // The first row's target decides for the whole group. A speaker left out of the line is
    // darkened, except in TARGET_ME_WITH_OTHER, which keeps the silent one lit, and in an effect
    // group, which leaves both speakers as they are.
    switch (group.front().target_type) {
        case CharaActionTalk::TARGET_ME:
            mMyNode->setTalkData(group);
            mOtherNode->setDark();
            mEffectNode->setDark();
            break;
        case CharaActionTalk::TARGET_OTHER:
            mOtherNode->setTalkData(group);
            mMyNode->setDark();
            mEffectNode->setDark();
            break;
        case CharaActionTalk::TARGET_BOTH:
            mMyNode->setTalkData(group);
            mOtherNode->setTalkData(group);
            mEffectNode->setWhite();
            break;
        case CharaActionTalk::TARGET_EFFECT:
            mEffectNode->startEffect(group);
            break;
        case CharaActionTalk::TARGET_ME_WITH_OTHER:
            mMyNode->setTalkData(group);
            mOtherNode->setWhite();
            mEffectNode->setWhite();
            break;
        default:
            break;  // nobody plays it; the talk waits for a tap
    }
    changeState(STATE_TALK);
}

void TalkController::update() {
    switch (mState) {
        case STATE_ENTER:
            mMyNode->update();
            mOtherNode->update();
            if (mMyNode->getState() != BaseCharacterTalkNode::ENTER &&
                mOtherNode->getState() != BaseCharacterTalkNode::ENTER) {
                mSkipButton->setVisible(mTalkType == TALK_NORMAL && mCanSkip);
                changeState(STATE_WAIT);
            }
            break;
        case STATE_WAIT:
            // Counting starts at 0 and is raised before the test, so the group starts on the
            // fifteenth step.
            if (++mFrameCount >= kWaitSteps) goNextTalk();
            break;
        case STATE_TALK:
            mMyNode->update();
            mOtherNode->update();
            mEffectNode->update();
            if (mMyNode->isTalkEnd() && mOtherNode->isTalkEnd() && !mEffectNode->isEffectRunning()) {
                // mTalkIndex is the group's last row, so that row's option decides. Auto-next goes
                // directly to the next group, without the STATE_WAIT pause or the resetTalk calls
                // of a tap.
                if (TalkUtil::isOption(mTalks[size_t(mTalkIndex)], CharaActionTalk::OPTION_AUTO_NEXT)) {
                    goNextTalk();
                } else {
                    mTapLabel->setVisible(true);
                }
            }
            break;
        case STATE_EXIT:
            mMyNode->update();
            mOtherNode->update();
            if (mMyNode->getState() != BaseCharacterTalkNode::EXIT &&
                mOtherNode->getState() != BaseCharacterTalkNode::EXIT) {
                finish();
            }
            break;
        case STATE_CONFIRM:
        case STATE_END:
            break;
    }
}

void TalkController::finish() {
    mRootNode->setVisible(false);
    changeState(STATE_END);
    // The callback may start the next talk on this controller, so the state is final before it runs.
    if (mTalkType == TALK_NORMAL) {
        // The copy keeps the running callback alive when it starts another talk, which assigns a
        // new function to the member.
        std::function<void()> onEnd = mOnNormalEnd;
        onEnd();
    } else {
        std::function<void(bool)> onAnswer = mOnConfirmEnd;
        onAnswer(false);
    }
}

void TalkController::touchOnTalk() {
    if (mState != STATE_TALK) return;
    auto isActing = [](const BaseCharacterTalkNode* n) {
        return n->getState() == BaseCharacterTalkNode::ACTION;
    };
    // A tap cannot cut an action short, so while either speaker is acting it is dropped for both.
    if (isActing(mMyNode) || isActing(mOtherNode)) return;
    if (mMyNode->isTalkEnd() && mOtherNode->isTalkEnd()) {
        mMyNode->resetTalk();
        mOtherNode->resetTalk();
        changeState(STATE_WAIT);
        mTapLabel->setVisible(false);
        AudioManager::getInstance()->playSe(AudioManager::SE_BUTTON);
        return;
    }
    // This tap completes a line still being spoken; a later tap, with both speakers at their end,
    // moves the talk on.
    for (BaseCharacterTalkNode* speaker : {mMyNode, mOtherNode}) {
        if (speaker->getState() == BaseCharacterTalkNode::TALK) speaker->goToTalkEnd();
    }
}

// A skipped talk still goes through talkEnd, STATE_EXIT and finish, so its end callback runs as it
// does after the last row.
void TalkController::goEndTalkForce() {
    if (mTalkType != TALK_NORMAL || (mState != STATE_WAIT && mState != STATE_TALK)) return;
    mMyNode->cleanAction();
    mOtherNode->cleanAction();
    mEffectNode->clean();
    talkEnd(TALK_NORMAL);
}

void TalkController::answerYes() {
    if (mState != STATE_CONFIRM || mAnswered) return;
    // Set before the callback runs, so a second press of either button is ignored although the
    // state stays STATE_CONFIRM.
    mAnswered = true;
    std::function<void(bool)> onAnswer = mOnConfirmEnd;
    onAnswer(true);
}

void TalkController::answerNo() {
    if (mState != STATE_CONFIRM || mAnswered) return;
    mAnswered = true;
    // TALK_NORMAL only picks the leaving branch of talkEnd. mTalkType stays TALK_CONFIRM, so
    // finish still calls the answer callback, with false.
    talkEnd(TALK_NORMAL);
}

void TalkController::talkEnd(eTALK_TYPE type) {
    if (type == TALK_NORMAL) {
        showOnly({}, {mSkipButton, mTapLabel, mYesButton, mNoButton});
        mMyNode->goToExit();
        mOtherNode->goToExit();
        mEffectNode->clean();
        changeState(STATE_EXIT);
    } else {
        showOnly({mYesButton, mNoButton}, {mSkipButton, mTapLabel});
        // update does nothing in this state; the talk rests here until one of the answer buttons
        // is pressed.
        changeState(STATE_CONFIRM);
    }
}
