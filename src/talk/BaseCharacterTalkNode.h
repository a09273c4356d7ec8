// A speaker of a talk: enters, plays the action rows of the line groups it is handed one after another,
// types its lines into speech frames, and leaves. The talk controller steps it once per frame step; it
// never schedules itself. The two sides differ only in where they stand and which way they face.
#pragma once

#include <vector>

#include "data/CharaData.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"
#include "talk/TalkFrameNode.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng
class TalkScrollViewNode;

class BaseCharacterTalkNode : public eng::Node {
public:
    enum eSTATE {
        ENTER = 0,     // entrance running
        ACTION = 1,    // an action row is being performed
        TALK = 3,      // a line is being typed
        TALK_END = 4,  // every row of the group is done
        EXIT = 5,      // leaving
        IDLE = 6,      // standing, nothing to do
    };
    // Tags of the actions run on the node.
    static constexpr int kTagEnter = 100;
    static constexpr int kTagAction = 105;
    static constexpr int kTagLoopAction = 108;
    static constexpr int kTagExit = 110;
    // Frame steps a line whose action loops stays up after its text is complete.
    static constexpr int kLoopLineSteps = 121;
    // Frame steps per typed character.
    static constexpr int kTypeStepsNormal = 6;
    static constexpr int kTypeStepsFast = 2;
    static constexpr int kTypeStepsSlow = 30;
    // Standing height: 0.33 of the design height.
    static constexpr float kBaseY = 440.22f;

    ~BaseCharacterTalkNode() override;
    using eng::Node::init;
    virtual bool init(TalkScrollViewNode* scrollView);
    // Where the speaker stands.
    virtual eng::Vec2 getBasePosition() const = 0;
    // The picture's horizontal flip when the speaker faces the middle of the screen.
    virtual bool getFlipFrontValue() const = 0;
    virtual bool isMe() const = 0;
    // An x off the screen behind the speaker.
    virtual int getBackwardX() const = 0;

    // Places the speaker for a new talk and starts its entrance.
    void prepareEnter(int charaId, CharaActionTalkFirst::eTALK_FIRST_ACTION_TYPE entryType);
    // Starts playing a line group (copied).
    void setTalkData(const std::vector<CharaActionTalk>& group);
    using eng::Node::update;
    // One frame step.
    void update();
    // True when no group is held or the held one is done.
    bool isTalkEnd() const { return !mHasTalk || mState == TALK_END; }
    // Shows the whole line at once; a looping action then holds it one more frame step only.
    void goToTalkEnd();
    // Lets go of the group: no line, no frame, the row's action stopped (a looping one keeps going).
    void resetTalk();
    void goToExit();
    // Stops every running action of the node.
    void cleanAction() { stopAllActions(); }
    void setWhite();
    void setDark();
    void setCharaNormalTexture();

    eSTATE getState() const { return mState; }
    bool hasTalk() const { return mHasTalk; }
    int getCharaId() const { return mCharaId; }
    eng::Sprite* getSprite() const { return mSprite; }
    TalkFrameNode* getCurrentFrame() const { return mCurrentFrame.get(); }

protected:
    BaseCharacterTalkNode() = default;

private:
    void changeState(eSTATE state);
    // Plays the row at mRowIndex (and the rows after it that cost no frame step).
    void prepareTalkAction();
    // Performs the row's action: changes that happen at once are made here; a timed part is returned
    // (not yet run), or nullptr.
    eng::FiniteTimeAction* performAction(const CharaActionTalk& row);
    // Opens a speech frame for the current row.
    void prepareTalk();
    // The line of the group: the text of its last row.
    const std::string& getAllTalkString() const;
    // A point written in a data row: display centre x + dx, standing y + dy; the standing point when empty.
    eng::Vec2 pointOf(const std::string& text) const;
    void faceFront(bool front);
    void typeNextCharacter();

    int mTypeCounter = 0;
    eSTATE mState = IDLE;
    bool mHasTalk = false;
    TalkScrollViewNode* mScrollView = nullptr;
    int mCharaId = 0;
    eng::Sprite* mSprite = nullptr;
    eng::RefPtr<TalkFrameNode> mCurrentFrame;  // kept alive even if the view is cleared first
    size_t mRowIndex = 0;
    std::vector<CharaActionTalk> mRows;
    int mLoopCounter = 0;
};
