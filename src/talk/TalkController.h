// Plays a talk: a script of rows between the player's character (left) and another character (right),
// on top of whatever scene owns it. It darkens the screen, brings both speakers in, hands the rows out
// in line groups, waits for taps, lets the player skip a normal talk, asks yes or no at the end of a
// confirm talk, takes the speakers out and reports the end through a callback.
//
// A plain object: the owner adds getRootNode() to its own tree, calls update() once per fixed frame
// step (the controller never schedules itself) and learns from getState() when the talk is over. The
// controller keeps a reference to its root node; destroying the controller leaves the root where the
// owner put it, with its touch handlers disconnected.
#pragma once

#include <functional>
#include <vector>

#include "data/CharaData.h"
#include "engine/base/Ref.h"

namespace eng {
class Label;
class Node;
}  // namespace eng
class BaseCharacterTalkNode;
class EffectTalkNode;
class TalkScrollViewNode;
class TouchLayer;
class TouchSprite;

class TalkController {
public:
    enum eSTATE {
        STATE_ENTER = 0,    // the speakers are entering
        STATE_WAIT = 1,     // a pause before the next line group
        STATE_TALK = 2,     // a line group is being played
        STATE_CONFIRM = 3,  // the yes and no buttons are shown
        STATE_EXIT = 4,     // the speakers are leaving
        STATE_END = 5,      // no talk is running
    };
    enum eTALK_TYPE {
        TALK_NORMAL = 0,   // ends by itself; may be skipped
        TALK_CONFIRM = 1,  // ends with a yes/no question; cannot be skipped
    };
    // The pause before each line group, in frame steps.
    static constexpr int kWaitSteps = 15;
    // Only the first normal talks ever started are reported to analytics, this many.
    static constexpr int kReportedTalks = 3;
    // Draw orders in the root.
    static constexpr int kSpeakerZOrder = 2;
    static constexpr int kControlZOrder = 5;

    TalkController();
    ~TalkController();
    TalkController(const TalkController&) = delete;
    TalkController& operator=(const TalkController&) = delete;

    // Starts a normal talk; `onEnd` runs once the speakers have left. Throws TalkDataError naming the talk
    // and row when its rows cannot be played (nothing is started then), std::invalid_argument for an empty
    // callback.
    void startNormal(int talkId, int otherCharaId, int myCharaId, bool canSkip, std::function<void()> onEnd);
    // Starts a confirm talk; `onAnswer(true)` runs as soon as "yes" is pressed, `onAnswer(false)` once the
    // speakers have left after "no". Only the first answer counts. Throws like startNormal.
    void startConfirm(int talkId, int otherCharaId, int myCharaId, std::function<void(bool)> onAnswer);
    // One frame step.
    void update();

    eSTATE getState() const { return mState; }
    eng::Node* getRootNode() const { return mRootNode.get(); }
    int getFrameCount() const { return mFrameCount; }
    eTALK_TYPE getTalkType() const { return mTalkType; }
    // The index in getTalks() of the last row handed out; -1 before the first group.
    int getTalkIndex() const { return mTalkIndex; }
    const std::vector<CharaActionTalk>& getTalks() const { return mTalks; }

    eng::Label* getTapLabel() const { return mTapLabel; }
    TouchSprite* getSkipButton() const { return mSkipButton; }
    TouchSprite* getYesButton() const { return mYesButton; }
    TouchSprite* getNoButton() const { return mNoButton; }
    BaseCharacterTalkNode* getMyNode() const { return mMyNode; }
    BaseCharacterTalkNode* getOtherNode() const { return mOtherNode; }
    EffectTalkNode* getEffectNode() const { return mEffectNode; }
    TalkScrollViewNode* getScrollView() const { return mScrollView; }

private:
    // Reads and checks the rows of a talk; throws TalkDataError.
    static std::vector<CharaActionTalk> loadTalk(int talkId, int otherCharaId, int myCharaId);
    void prepareTalk(eTALK_TYPE type, bool canSkip, int talkId, int otherCharaId, int myCharaId,
                     std::vector<CharaActionTalk> rows);
    void goNextTalk();
    void touchOnTalk();
    void goEndTalkForce();
    void answerYes();
    void answerNo();
    void talkEnd(eTALK_TYPE type);
    void changeState(eSTATE state);
    void finish();

    eSTATE mState = STATE_END;
    int mFrameCount = 0;
    std::function<void()> mOnNormalEnd;
    std::function<void(bool)> mOnConfirmEnd;
    eng::Label* mTapLabel = nullptr;
    TouchSprite* mSkipButton = nullptr;
    TouchSprite* mYesButton = nullptr;
    TouchSprite* mNoButton = nullptr;
    TouchLayer* mTouchLayer = nullptr;
    eng::RefPtr<eng::Node> mRootNode;
    BaseCharacterTalkNode* mMyNode = nullptr;
    BaseCharacterTalkNode* mOtherNode = nullptr;
    EffectTalkNode* mEffectNode = nullptr;
    TalkScrollViewNode* mScrollView = nullptr;
    eTALK_TYPE mTalkType = TALK_NORMAL;
    bool mCanSkip = false;
    bool mAnswered = false;  // a confirm talk's answer has been given
    int mTalkIndex = -1;
    std::vector<CharaActionTalk> mTalks;
};
