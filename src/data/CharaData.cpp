// Readers of the character master tables.
#include "data/CharaData.h"

#include <stdexcept>

#include "data/SqliteQuery.h"
#include "text/StringUtil.h"

using namespace SqliteQuery;

namespace {

// Reads character master rows and turns them into structs, holding no state and writing nothing.
// Data is meant to be followed from table to table: group rows give action numbers,
// selectCharaActionList turns those into actions, and an action's target_id then selects either
// animation steps or talk rows. The make functions read columns by position, so the struct members
// and the table columns must stay in the same order.
Chara makeChara(sqlite3_stmt* s) {
    return Chara{columnInt(s, 0), columnText(s, 1), columnText(s, 2), columnInt(s, 3) != 0, columnInt(s, 4)};
}

CharaAction makeCharaAction(sqlite3_stmt* s) {
    return CharaAction{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3),
                       columnInt(s, 4), columnInt(s, 5), columnText(s, 6)};
}

CharaActionGroup makeCharaActionGroup(sqlite3_stmt* s) {
    return CharaActionGroup{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3)};
}

CharaActionAnime makeCharaActionAnime(sqlite3_stmt* s) {
    return CharaActionAnime{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnText(s, 3)};
}

CharaActionTalk makeCharaActionTalk(sqlite3_stmt* s) {
    return CharaActionTalk{columnInt(s, 0),
                           columnInt(s, 1),
                           columnInt(s, 2),
                           columnInt(s, 3),
                           columnInt(s, 4),
                           columnText(s, 5),
                           StringUtil::replaceNewLine(columnText(s, 6))};
}

CharaActionTalkFirst makeCharaActionTalkFirst(sqlite3_stmt* s) {
    return CharaActionTalkFirst{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2)};
}

}  // namespace

Chara CharaData::selectChara(int charaId) {
    Chara absent;
    // Only chara_id tells an absent character apart; the other fields keep their defaults.
    // Character 45 is not filtered here, so it can still be read singly.
    absent.chara_id = -1;
    return selectSingle(format("select * from chara where chara_id = %d;", charaId), absent, makeChara);
}

std::vector<Chara> CharaData::selectCharaVlist() {
    return selectList<Chara>("select * from chara where chara_id <> 45 order by chara_id;", makeChara);
}

std::vector<Chara> CharaData::selectCharaVlist(const std::vector<int>& charaIds) {
    if (charaIds.empty()) return {};
    // Rows come back by ascending id, not in the order of charaIds, and unknown or repeated ids
    // add nothing. The list 7, 3, 45, 3 gives at most characters 3 and 7, so never pair the result
    // with the input by index.
    return selectList<Chara>(
        format("select * from chara where chara_id in (%s) and chara_id <> 45 order by chara_id;",
               joinIds(charaIds).c_str()),
        makeChara);
}

std::map<int, Chara> CharaData::selectCharaMap(const std::vector<int>& charaIds) {
    std::map<int, Chara> map;
    // The key survives the move because moving a Chara only copies its integer id.
    for (Chara& chara : selectCharaVlist(charaIds)) map.emplace(chara.chara_id, std::move(chara));
    return map;
}

std::vector<CharaAction> CharaData::selectCharaActionList(int charaId, const std::vector<int>& actionNos) {
    if (actionNos.empty()) return {};
    return selectList<CharaAction>(
        format("select * from chara_action where chara_id = %d and action_no in (%s);", charaId,
               joinIds(actionNos).c_str()),
        makeCharaAction);
}

std::vector<CharaAction> CharaData::selectCharaActionList(CharaAction::eACTION_TYPE actionType,
                                                          CharaAction::eACTION_OPEN_TYPE openType) {
    // There is no character condition, so the result mixes the actions of different characters;
    // use chara_id to tell them apart.
    return selectList<CharaAction>(
        format("select * from chara_action where action_type = %d and action_open_type = %d;",
               int(actionType), int(openType)),
        makeCharaAction);
}

std::vector<CharaAction> CharaData::selectCharaActionList(int charaId,
                                                          const std::vector<CharaActionGroup>& groups) {
    std::vector<int> actionNos;
    for (const CharaActionGroup& group : groups) {
        // Action numbers are only meaningful together with their character, so rows of others are
        // skipped. For character 3, rows (3, action 1), (5, action 2) and (3, action 4) leave 1
        // and 4. If none match, the call below answers an empty list without a query.
        if (group.chara_id == charaId) actionNos.push_back(group.action_no);
    }
    return selectCharaActionList(charaId, actionNos);
}

std::vector<CharaActionGroup> CharaData::selectCharaActionGroupList(int charaId, int actionGroupNo) {
    return selectList<CharaActionGroup>(format("select * from chara_action_group where chara_id = %d and "
                                               "action_group_no = %d order by action_no;",
                                               charaId, actionGroupNo),
                                        makeCharaActionGroup);
}

std::map<int, CharaData::ActionGroupMap> CharaData::selectCharaActionGroupMap(
    const std::vector<int>& charaIds) {
    std::map<int, ActionGroupMap> map;
    if (charaIds.empty()) return map;
    for (CharaActionGroup& row : selectList<CharaActionGroup>(
             format("select * from chara_action_group where chara_id in (%s);", joinIds(charaIds).c_str()),
             makeCharaActionGroup)) {
        // Indexing creates both map levels on demand. Two rows of group 1 and one of group 2 for
        // character 3 give map[3][1] with two entries and map[3][2] with one; a character without
        // rows gets no key.
        map[row.chara_id][row.action_group_no].push_back(row);
    }
    return map;
}

CharaData::ActionGroupMap CharaData::selectCharaActionGroupMap(int charaId) {
    std::map<int, ActionGroupMap> map = selectCharaActionGroupMap(std::vector<int>{charaId});
    auto it = map.find(charaId);
    // The map version reports a missing character only by leaving out its key, which is turned
    // into an exception here.
    if (it == map.end())
        throw std::out_of_range("character " + std::to_string(charaId) + " has no action group");
    // The explicit move is needed because it->second is not itself a local variable, so a plain
    // return would copy the nested map.
    return std::move(it->second);
}

std::vector<CharaActionAnime> CharaData::selectCharaActionAnimeList(int animeId) {
    return selectList<CharaActionAnime>(
        format("select * from chara_action_anime where anime_id = %d;", animeId), makeCharaActionAnime);
}

std::vector<CharaActionTalk> CharaData::selectCharaActionTalkList(int talkId) {
    // The id comes from the target_id of a TALK action, or is 90000 + chara_value for a puzzle
    // invitation, so a chara_value of 12 reads talk 90012.
    return selectList<CharaActionTalk>(format("select * from chara_action_talk where talk_id = %d;", talkId),
                                       makeCharaActionTalk);
}

std::vector<CharaActionTalkFirst> CharaData::selectCharaActionTalkFirstList(int talkId) {
    return selectList<CharaActionTalkFirst>(
        format("select * from chara_action_talk_first where talk_id = %d;", talkId),
        makeCharaActionTalkFirst);
}
