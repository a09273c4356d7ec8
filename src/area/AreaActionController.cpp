// The choice of talks and the start of talks and map animations for the area characters.
#include "area/AreaActionController.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "area/AreaAnimeController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaParam.h"
#include "engine/scene/Node.h"
#include "random/RandomUtil.h"
#include "talk/TalkController.h"
#include "talk/TalkDataError.h"

namespace area {

namespace {

// The stage id of a puzzle challenge action, as its action_open_param writes it.
int challengeStageId(const CharaAction& action) {
    // std::stoi accepts trailing text, so the number of characters used is compared with the
    // length: "12" gives 12, while "12a" uses 2 of 3 and is refused. Its own exceptions for no
    // number and for overflow are both logic_errors; they are swallowed here so that the one
    // thrown below can name the row.
    try {
        size_t used = 0;
        const int id = std::stoi(action.action_open_param, &used);
        if (used == action.action_open_param.size()) return id;
    } catch (const std::logic_error&) {
    }
    throw std::invalid_argument("chara_action " + std::to_string(action.chara_id) + "/" +
                                std::to_string(action.action_no) + ": action_open_param \"" +
                                action.action_open_param + "\" is not a stage id");
}

// Gives talkRowsOf() something lasting to refer to when a character has no rows.
const std::vector<CharaTalkUser> kNoTalks;

}  // namespace

// param must not be null: its uiLayer receives the talk's root node here, so talks are drawn in
// that layer at kTalkZOrder.
AreaActionController::AreaActionController(AreaParam* param, Events events)
    : mParam(param), mEvents(std::move(events)) {
    mAnimeController = std::make_unique<AreaAnimeController>(param);
    mTalkController = std::make_unique<TalkController>();
    mParam->uiLayer->addChild(mTalkController->getRootNode(), kTalkZOrder);
}

AreaActionController::~AreaActionController() = default;

// Talk and map take turns: while a talk runs, the map animations get no updates. In the call that
// sees the talk end they are resumed, and their updates begin again with the next call.
void AreaActionController::update() {
    if (mState == TALKING) {
        mTalkController->update();
        if (mTalkController->getState() == TalkController::STATE_END) {
            mAnimeController->resumeAll();
            mState = AREA_ACTION;
        }
        return;
    }
    mAnimeController->update();
}

// Actions of every type are cached per character and filtered on each call, so the database is
// asked once per character. The result is a copy the caller may keep. A character not placed in
// this area throws out_of_range.
std::vector<CharaAction> AreaActionController::getCharaActionVlist(int charaId,
                                                                   CharaAction::eACTION_TYPE type) {
    auto placement = mParam->areaCharaDataMap.find(charaId);
    if (placement == mParam->areaCharaDataMap.end())
        throw std::out_of_range("character " + std::to_string(charaId) + " has no area_chara row in area " +
                                std::to_string(mParam->area.area_id));
    auto cached = mActionCache.find(charaId);
    if (cached == mActionCache.end()) {
        const std::vector<CharaActionGroup> groups =
            CharaData::selectCharaActionGroupList(charaId, placement->second.action_group_no);
        std::vector<int> actionNos;
        for (const CharaActionGroup& group : groups) actionNos.push_back(group.action_no);
        cached = mActionCache.emplace(charaId, CharaData::selectCharaActionList(charaId, actionNos)).first;
    }
    std::vector<CharaAction> kept;
    for (const CharaAction& action : cached->second)
        if (action.action_type == type) kept.push_back(action);
    return kept;
}

std::map<int, CharaAction> AreaActionController::getCharaActionIdDataMap(int charaId,
                                                                         CharaAction::eACTION_TYPE type) {
    std::map<int, CharaAction> byTarget;
    // emplace keeps the first action when two share a target, which agrees with startTalkAction(),
    // where the first match is taken too.
    for (const CharaAction& action : getCharaActionVlist(charaId, type))
        byTarget.emplace(action.target_id, action);
    return byTarget;
}

const std::vector<CharaTalkUser>& AreaActionController::talkRowsOf(int charaId) const {
    auto rows = mParam->charaTalkUserMap.find(charaId);
    return rows == mParam->charaTalkUserMap.end() ? kNoTalks : rows->second;
}

// Tries the reserved talk, then rarely a puzzle challenge, then a random talk the player has. The
// choice is stored in mNextTalkMap for startTalkAction(); the return value tells whether the
// character should show the attention mark.
bool AreaActionController::chooseTalk(int charaId, int preferredTalkId) {
    NextTalkData& next = mNextTalkMap[charaId];
    const std::vector<CharaTalkUser>& rows = talkRowsOf(charaId);

    // The reserved talk, new or heard, as long as the player has it.
    if (preferredTalkId != -1) {
        // A reserved talk the player has no row for is passed over, and the choice goes on below
        // as if none were reserved.
        for (const CharaTalkUser& row : rows) {
            if (row.talk_id != preferredTalkId) continue;
            next = NextTalkData{preferredTalkId, true};
            return true;
        }
    }

    // About one call in twenty offers a challenge, and then just to a player who has already heard
    // one of this character's talks. If no challenge is left, the ordinary choice follows.
    if (RandomUtil::mt() % 20 == 0) {
        const std::map<int, CharaAction> talks = getCharaActionIdDataMap(charaId, CharaAction::TALK);
        bool heardOne = false;
        for (const CharaTalkUser& row : rows) {
            if (talks.count(row.talk_id) && row.is_shown) {
                heardOne = true;
                break;
            }
        }
        int challengeTalkId = 0;
        if (heardOne && choosePuzzleTalk(charaId, challengeTalkId)) {
            next = NextTalkData{challengeTalkId, true};
            return true;
        }
    }

    const std::map<int, CharaAction> talks = getCharaActionIdDataMap(charaId, CharaAction::TALK);
    std::vector<const CharaTalkUser*> candidates;
    for (const CharaTalkUser& row : rows)
        if (talks.count(row.talk_id)) candidates.push_back(&row);
    // Talk rows that match none of the character's talks leave nothing to say: no mark, and a tap
    // starts nothing.
    if (candidates.empty()) {
        // Overwrites the earlier choice too, so a stale talk cannot be started by a tap.
        next = NextTalkData{};
        return false;
    }
    // The empty case has returned above, so the remainder is never taken by zero. A talk not yet
    // shown gets the mark; one already heard is repeated without it.
    const CharaTalkUser& pick = *candidates[RandomUtil::mt() % uint32_t(candidates.size())];
    next = NextTalkData{pick.talk_id, !pick.is_shown};
    return next.isAttention;
}

// Collects the challenge talks the player has no row for: with challenges 5, 6 and 7 and a row for
// 6, the pick is 5 or 7. talkId is written just when the result is true.
bool AreaActionController::choosePuzzleTalk(int charaId, int& talkId) {
    std::set<int> known;
    for (const CharaTalkUser& row : talkRowsOf(charaId)) known.insert(row.talk_id);
    std::vector<int> candidates;
    for (const CharaAction& action : getCharaActionVlist(charaId, CharaAction::TALK))
        if (action.action_open_type == CharaAction::OPEN_ON_PUZZLE_CHALLENGE &&
            !known.count(action.target_id))
            candidates.push_back(action.target_id);
    if (candidates.empty()) return false;
    talkId = candidates[RandomUtil::mt() % uint32_t(candidates.size())];
    return true;
}

bool AreaActionController::startTalkAction(int charaId) {
    // One talk at a time.
    if (mState == TALKING) return false;
    // chooseTalk() must have run for this character, as at() throws without an entry. The copy
    // also goes into the callbacks, which then report the talk that was started even if a new
    // choice has been stored since.
    const NextTalkData next = mNextTalkMap.at(charaId);
    const std::vector<CharaAction> talks = getCharaActionVlist(charaId, CharaAction::TALK);
    const CharaAction* action = nullptr;
    for (const CharaAction& candidate : talks) {
        if (candidate.target_id != next.talkId) continue;
        action = &candidate;
        break;
    }
    if (!action) return false;

    // A row for the challenge's talk is what marks the challenge as won.
    bool won = false;
    for (const CharaTalkUser& row : talkRowsOf(charaId))
        if (row.talk_id == action->target_id) won = true;
    try {
        if (action->action_open_type == CharaAction::OPEN_ON_PUZZLE_CHALLENGE && !won) {
            // Read before the talk opens, so a malformed stage id throws while nothing is on the
            // screen yet.
            const int stageId = challengeStageId(*action);
            // Each character's invitation is found by offset: a chara_value of 3 gives
            // kInvitationTalkBase + 3.
            const int invitation = kInvitationTalkBase + mParam->charaMap.at(charaId).chara_value;
            mTalkController->startConfirm(invitation, action->chara_id, mParam->mainCharaId,
                                          [this, charaId, next, stageId](bool accepted) {
                                              if (mEvents.onPuzzleTalkEnd)
                                                  mEvents.onPuzzleTalkEnd(accepted, charaId, next.talkId,
                                                                          stageId);
                                          });
        } else {
            // A challenge already won is told as a plain talk.
            mTalkController->startNormal(action->target_id, action->chara_id, action->partner_chara_id,
                                         !next.isAttention, [this, charaId, next] {
                                             if (mEvents.onNormalTalkEnd)
                                                 mEvents.onNormalTalkEnd(next.isAttention, charaId,
                                                                         next.talkId);
                                         });
        }
    } catch (const TalkDataError& error) {
        // Content that cannot be played leaves the character standing; the map goes on.
        warnTalkRefused(charaId, error);
        return false;
    }
    // Done after the talk has started, so a refused one leaves the map animations running and the
    // state as it was.
    mAnimeController->pauseAll();
    changeState(TALKING);
    return true;
}

// A character that is already being animated, or has no animation to play, gets its request
// cancelled on the node. Otherwise one of its animations is picked at random and handed over with
// the node.
void AreaActionController::startAreaAction(AreaCharacterNode* node) {
    const int charaId = node->getCharaId();
    if (mAnimeController->getAnimeMap().count(charaId)) {
        node->cancelAnimeAction();
        return;
    }
    const std::vector<CharaAction> animations = getCharaActionVlist(charaId, CharaAction::ANIME);
    if (animations.empty()) {
        node->cancelAnimeAction();
        return;
    }
    const CharaAction& pick = animations[RandomUtil::mt() % uint32_t(animations.size())];
    mAnimeController->add(pick.target_id, node);
}

}  // namespace area
