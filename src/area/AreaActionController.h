// Decides what the area characters do when they are not walking: for every resident it keeps the talk
// the character gives on its next tap (and whether that talk earns the exclamation mark), starts that
// talk on a tap through the talk controller it owns, and starts the small map animations that idle
// characters ask for through the animation controller it owns. Running animations pause while a talk
// plays.
//
// A talk is open to the player when there is a talk row for it, and new while that row is not shown.
// One choice in twenty may turn into a puzzle-challenge invitation, offered only to a player who has
// already heard one of the character's talks and only while a challenge is left unwon.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/CharaData.h"
#include "data/CharaUserData.h"

class TalkController;

namespace area {

struct AreaParam;
class AreaAnimeController;
class AreaCharacterNode;

class AreaActionController {
public:
    enum eSTATE {
        TALKING = 0,
        AREA_ACTION = 1,
    };
    // The talk id of a character's puzzle invitation is this plus its chara_value.
    static constexpr int kInvitationTalkBase = 90000;
    static constexpr int kTalkZOrder = 2;

    struct Events {
        // A plain talk ended: whether it counted as new, the character, the talk.
        std::function<void(bool wasNew, int charaId, int talkId)> onNormalTalkEnd;
        // A puzzle invitation was answered: the answer, the character, the challenge talk, its stage.
        std::function<void(bool accepted, int charaId, int talkId, int stageId)> onPuzzleTalkEnd;
    };
    struct NextTalkData {
        int talkId = 0;
        // The mark shows; the talk counts as new when it ends and cannot be skipped.
        bool isAttention = false;
    };

    AreaActionController(AreaParam* param, Events events);
    ~AreaActionController();
    AreaActionController(const AreaActionController&) = delete;
    AreaActionController& operator=(const AreaActionController&) = delete;

    // One fixed step: the talk while one runs, the animations otherwise.
    void update();
    void changeState(eSTATE state) { mState = state; }

    // The character's actions of one type in its action group of the shown area, in table order.
    std::vector<CharaAction> getCharaActionVlist(int charaId, CharaAction::eACTION_TYPE type);
    // The same by target id; the first row wins when two share one.
    std::map<int, CharaAction> getCharaActionIdDataMap(int charaId, CharaAction::eACTION_TYPE type);

    // Chooses the character's next talk (the preferred one when the player has it, -1 for none);
    // answers whether the mark should show.
    bool chooseTalk(int charaId, int preferredTalkId);
    // A puzzle challenge of the character that the player has not won yet.
    bool choosePuzzleTalk(int charaId, int& talkId);
    // Starts the chosen talk; false when it is not among the character's talks or cannot be played.
    bool startTalkAction(int charaId);
    // Serves a character's animation request.
    void startAreaAction(AreaCharacterNode* node);

    eSTATE getState() const { return mState; }
    TalkController* getTalkController() const { return mTalkController.get(); }
    AreaAnimeController* getAnimeController() const { return mAnimeController.get(); }
    const std::map<int, NextTalkData>& getNextTalkMap() const { return mNextTalkMap; }

private:
    // The player's rows of the character's talks; none when no talk of it is open yet.
    const std::vector<CharaTalkUser>& talkRowsOf(int charaId) const;

    AreaParam* mParam;
    Events mEvents;
    std::unique_ptr<AreaAnimeController> mAnimeController;
    std::unique_ptr<TalkController> mTalkController;
    eSTATE mState = AREA_ACTION;
    std::map<int, std::vector<CharaAction>> mActionCache;  // read once per character and scene
    std::map<int, NextTalkData> mNextTalkMap;
};

}  // namespace area
