// The speaker's states: entrance, rows of a line group, typing, and exit.
#include "talk/BaseCharacterTalkNode.h"

#include <algorithm>

#include "display/Util.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "talk/TalkFrameNode.h"
#include "talk/TalkScrollViewNode.h"
#include "talk/TalkText.h"
#include "talk/TalkUtil.h"

namespace {
// Drives one speaker through a small state machine that update() advances once per call.
// prepareEnter starts the entrance, setTalkData hands over a group of rows, and prepareTalkAction
// performs rows until one needs a frame step. Progress is read from the tags of the running
// actions: ENTER, ACTION and EXIT each end when no action with their own tag is left, and TALK
// ends when the line is complete and its action allows it. mRowIndex, mRows and mCurrentFrame
// describe the group being played, and resetTalk drops the group without changing the state.
constexpr float kScale = 2.0f;
constexpr float kPopDuration = 0.25f;
constexpr float kPopRise = 75.0f;
constexpr float kWalkDuration = 2.5f;
constexpr float kExitDuration = 0.25f;
constexpr float kExitDrop = 100.0f;
const eng::Color3B kDark(180, 180, 180);

// How many bytes the UTF-8 character led by this byte takes.
size_t characterBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    // A continuation byte (0x80 to 0xBF) would land here too, so the caller has to pass the first
    // byte of a character.
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}
}  // namespace

BaseCharacterTalkNode::~BaseCharacterTalkNode() = default;

bool BaseCharacterTalkNode::init(TalkScrollViewNode* scrollView) {
    if (!eng::Node::init()) return false;
    mScrollView = scrollView;
    mSprite = eng::Sprite::create();
    addChild(mSprite);
    setScale(kScale);
    return true;
}

void BaseCharacterTalkNode::changeState(eSTATE state) {
    mState = state;
    // A partly counted typing interval must not carry over and bring the next line's first
    // character early.
    mTypeCounter = 0;
}

void BaseCharacterTalkNode::faceFront(bool front) {
    mSprite->setFlippedX(front ? getFlipFrontValue() : !getFlipFrontValue());
}

void BaseCharacterTalkNode::setWhite() {
    mSprite->setColor(eng::Color3B::WHITE);
}

void BaseCharacterTalkNode::setDark() {
    mSprite->setColor(kDark);
}

void BaseCharacterTalkNode::setCharaNormalTexture() {
    mSprite->setTexture(TalkText::normalPicturePath(mCharaId));
}

void BaseCharacterTalkNode::prepareEnter(int charaId,
                                         CharaActionTalkFirst::eTALK_FIRST_ACTION_TYPE entryType) {
    // A talk may start again while the previous one still moves this speaker.
    cleanAction();
    mCharaId = charaId;
    setCharaNormalTexture();
    // The default look of an arriving speaker; the walk-in and stand-back entries switch to white
    // below, and setTalkData does so when a group starts.
    setDark();
    faceFront(true);
    setScale(kScale);
    // An earlier exit or hide may have left the speaker faded out.
    setOpacity(255);
    eng::Vec2 base = getBasePosition();
    const eng::Vec2 behind(float(getBackwardX()), base.y);

    auto popIn = [this](eng::Vec2 to) {
        setOpacity(0);
        // Starts 75 units below the target, so the move makes the speaker rise while it fades in.
        setPosition(to + eng::Vec2(0, -kPopRise));
        auto* entrance =
            eng::Spawn::create(eng::FadeIn::create(kPopDuration), eng::MoveTo::create(kPopDuration, to));
        entrance->setTag(kTagEnter);
        runAction(entrance);
    };
    switch (entryType) {
        case CharaActionTalkFirst::FIRST_WALK_IN: {
            setWhite();
            setPosition(behind);
            auto* entrance = eng::MoveTo::create(kWalkDuration, base);
            entrance->setTag(kTagEnter);
            runAction(entrance);
            break;
        }
        case CharaActionTalkFirst::FIRST_POP_IN_BACKWARD:
            faceFront(false);
            popIn(base);
            break;
        // No entrance action runs here, so the next update() finds nothing tagged kTagEnter and
        // goes straight to IDLE.
        case CharaActionTalkFirst::FIRST_HIDDEN:
            setPosition(base);
            setOpacity(0);
            break;
        case CharaActionTalkFirst::FIRST_STAND_BACK:
            setWhite();
            setPosition(behind);
            break;
        case CharaActionTalkFirst::FIRST_POP_IN_CENTER:
            // Only x changes: the speaker rises in the middle at its usual standing height.
            base.x = Util::getDisplayCenterPos().x;
            popIn(base);
            break;
        default:
            popIn(base);
            break;
    }
    // Drops a group left from the previous talk; otherwise its frame and mHasTalk would survive
    // into the new one.
    resetTalk();
    changeState(ENTER);
}

void BaseCharacterTalkNode::setTalkData(const std::vector<CharaActionTalk>& group) {
    mTypeCounter = 0;
    mHasTalk = true;
    mRowIndex = 0;
    // Replacing the rows ends the life of strings returned by getAllTalkString, so no reference to
    // one may be kept across this call.
    mRows = group;
    setWhite();
    prepareTalkAction();
}

void BaseCharacterTalkNode::prepareTalkAction() {
    while (true) {
        // Also the way out for an empty group, which is done at once. For a turn without text
        // followed by a jump, the loop flips the picture, moves mRowIndex to 1 and starts the
        // jump, all in one call.
        if (mRowIndex >= mRows.size()) {
            changeState(TALK_END);
            return;
        }
        const CharaActionTalk& row = mRows[mRowIndex];
        eng::FiniteTimeAction* timed = performAction(row);
        // A turn without a line costs no frame step: the next row plays at once.
        if (row.talk_action_type == CharaActionTalk::ACT_TURN && row.talk_text.empty()) {
            ++mRowIndex;
            continue;
        }
        if (timed) {
            if (TalkUtil::isOption(row, CharaActionTalk::OPTION_LOOP_ACTION)) {
                // Two loops on one node would add their moves up; the newer one replaces the older.
                stopAllActionsByTag(kTagLoopAction);
                auto* loop = eng::RepeatForever::create(timed);
                loop->setTag(kTagLoopAction);
                runAction(loop);
                // Counting restarts with the loop and not with the line, so a loop carried over
                // from an earlier line keeps its count.
                mLoopCounter = 0;
            } else {
                timed->setTag(kTagAction);
                runAction(timed);
            }
        }
        // A row with a line starts its action and opens its frame together. TALK leads to TALK_END
        // and not to a next row, so playing stops at this row.
        if (TalkUtil::isTalkRow(row)) {
            prepareTalk();
            changeState(TALK);
        } else {
            // Rows that returned no action, or whose action loops, come here as well: nothing
            // tagged kTagAction runs, so the next update() moves on.
            changeState(ACTION);
        }
        return;
    }
}

void BaseCharacterTalkNode::prepareTalk() {
    const CharaActionTalk& row = mRows[mRowIndex];
    TalkFrameNode::TalkLabelData label;
    label.text = getAllTalkString();
    const bool small = TalkUtil::isOption(row, CharaActionTalk::OPTION_SMALL_TEXT);
    // Small wins when a row carries both size options.
    label.fontSize = small ? 20 : TalkUtil::isOption(row, CharaActionTalk::OPTION_LARGE_TEXT) ? 45 : 30;
    label.opacity = small ? 178 : 255;
    mCurrentFrame = TalkFrameNode::create(row.frame_type, row.target_type, label);
    mScrollView->addTalkFrame(mCurrentFrame.get());
}

const std::string& BaseCharacterTalkNode::getAllTalkString() const {
    // Gives the empty case something that outlives the call, since the result is a reference.
    static const std::string kNone;
    return mRows.empty() ? kNone : mRows.back().talk_text;
}

eng::Vec2 BaseCharacterTalkNode::pointOf(const std::string& text) const {
    const eng::Vec2 base = getBasePosition();
    if (text.empty()) return base;
    const eng::Vec2 offset = TalkText::readIntPair(text);
    // x counts from the display centre and not from the speaker's own place, so the same text
    // means the same x on both sides.
    return eng::Vec2(Util::getDisplayCenterPos().x + offset.x, base.y + offset.y);
}

void BaseCharacterTalkNode::update() {
    switch (mState) {
        case ENTER:
            if (getNumberOfRunningActionsByTag(kTagEnter) == 0) changeState(IDLE);
            break;
        case ACTION:
            // A looping action (tag 108) does not hold the group back.
            if (getNumberOfRunningActionsByTag(kTagAction) == 0) {
                ++mRowIndex;
                prepareTalkAction();
            }
            break;
        case TALK: {
            // resetTalk can drop the frame while the state is still TALK; without this check the
            // lines below would use a null frame.
            if (!mHasTalk || !mCurrentFrame) break;
            const std::string& line = getAllTalkString();
            // Sizes are in bytes, which works because the frame shows a prefix of the line.
            if (mCurrentFrame->getString().size() < line.size()) {
                const CharaActionTalk& row = mRows[mRowIndex];
                int interval = TalkUtil::isOption(row, CharaActionTalk::OPTION_SLOW_TEXT) ? kTypeStepsSlow
                               : TalkUtil::isOption(row, CharaActionTalk::OPTION_FAST_TEXT)
                                   ? kTypeStepsFast
                                   : kTypeStepsNormal;
                // At the normal interval of 6 the first character appears on the sixth step, and
                // ten characters take 60 steps.
                if (++mTypeCounter >= interval) {
                    mTypeCounter = 0;
                    typeNextCharacter();
                }
            } else if (getNumberOfRunningActionsByTag(kTagAction) > 0) {
                // The line waits for its action.
            } else if (getNumberOfRunningActionsByTag(kTagLoopAction) > 0) {
                // At least, not exactly: a loop that outlived an earlier line has counted past the mark.
                if (++mLoopCounter >= kLoopLineSteps) changeState(TALK_END);
            } else {
                changeState(TALK_END);
            }
            break;
        }
        case EXIT:
            if (getNumberOfRunningActionsByTag(kTagExit) == 0) changeState(IDLE);
            break;
        case TALK_END:
        case IDLE:
            break;
    }
}

void BaseCharacterTalkNode::typeNextCharacter() {
    const std::string& line = getAllTalkString();
    const size_t shown = mCurrentFrame->getString().size();
    const size_t next =
        std::min(line.size(), shown + characterBytes(static_cast<unsigned char>(line[shown])));
    mCurrentFrame->updateString(line.substr(0, next));
}

// Completes the text but leaves the state to update(), so a timed action of the row still holds
// the line until it finishes.
void BaseCharacterTalkNode::goToTalkEnd() {
    if (!mHasTalk) return;
    if (mCurrentFrame) mCurrentFrame->setString(getAllTalkString());
    mLoopCounter = kLoopLineSteps - 1;
}

// The state stays as it is; isTalkEnd() turns true through mHasTalk.
void BaseCharacterTalkNode::resetTalk() {
    mHasTalk = false;
    mCurrentFrame.reset();
    stopAllActionsByTag(kTagAction);
}

void BaseCharacterTalkNode::goToExit() {
    auto* exit =
        eng::Spawn::create(eng::FadeOut::create(kExitDuration),
                           eng::MoveTo::create(kExitDuration, getPosition() + eng::Vec2(0, -kExitDrop)));
    exit->setTag(kTagExit);
    runAction(exit);
    // A repeating move never ends by itself and would pull against the drop of the exit.
    stopAllActionsByTag(kTagLoopAction);
    changeState(EXIT);
}
