// Records of the data tables as short texts ("1|2|area_text"), so tests can state whole results in a
// table of cases.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "data/GachaData.h"
#include "data/ItemData.h"
#include "data/ItemUserData.h"

namespace qptest {

// Takes whatever can be written to a stream: fields(1, 2, "a") gives "1|2|a". Nothing is escaped,
// so a "|" inside a text looks like one more field.
template <typename... F>
std::string fields(const F&... f) {
    std::ostringstream out;
    // The fold runs from left to right and i is 0 only for the first field, so no separator leads
    // the text. The inner parentheses are needed because << binds tighter than the conditional.
    int i = 0;
    ((out << (i++ ? "|" : "") << f), ...);
    return out.str();
}

// The order of the fields is part of what tests compare; a field added or moved in one of these
// overloads changes the expected text of its record.
inline std::string text(const Area& r) {
    return fields(r.area_id, r.area_no, r.area_text, r.bg_column_count, r.bg_row_count, r.area_flag,
                  r.area_value);
}
inline std::string text(const AreaOpen& r) {
    return fields(r.area_id, r.open_type, r.open_param);
}
inline std::string text(const AreaFirstReward& r) {
    return fields(r.area_id, r.reward_type, r.reward_param, r.reward_value);
}
inline std::string text(const AreaLock& r) {
    return fields(r.area_id, r.lock_no, r.open_star_count, r.open_chara_ids, r.stage_no_from);
}
inline std::string text(const AreaStage& r) {
    return fields(r.area_id, r.stage_no, r.stage_id);
}
inline std::string text(const AreaChara& r) {
    return fields(r.area_id, r.chara_id, r.action_group_no);
}
inline std::string text(const Chara& r) {
    return fields(r.chara_id, r.name_key, r.profile_key, r.chara_flag, r.chara_value);
}
// An empty last text still leaves its separator, so the result then ends in "|".
inline std::string text(const CharaAction& r) {
    return fields(r.chara_id, r.action_no, r.action_type, r.target_id, r.partner_chara_id, r.action_open_type,
                  r.action_open_param);
}
inline std::string text(const CharaActionGroup& r) {
    return fields(r.chara_id, r.action_group_no, r.action_no, r.group_value);
}
inline std::string text(const CharaActionAnime& r) {
    return fields(r.anime_id, r.anime_value, r.step_type, r.image_path);
}
inline std::string text(const CharaActionTalk& r) {
    return fields(r.talk_id, r.talk_value, r.target_type, r.talk_action_type, r.frame_type, r.option_bits,
                  r.talk_text);
}
inline std::string text(const CharaActionTalkFirst& r) {
    return fields(r.talk_id, r.enter_side, r.first_action_type);
}
inline std::string text(const Item& r) {
    return fields(r.item_id, r.item_value, r.item_text);
}
inline std::string text(const GachaItemCommon& r) {
    return fields(r.gacha_value1, r.gacha_value2);
}
// A bool field would print as 0 or 1, because fields sets no boolalpha.
inline std::string text(const AreaUser& r) {
    return fields(r.area_id, r.open_lock_no, r.star_count, r.is_non_first);
}
inline std::string text(const AreaStageUser& r) {
    return fields(r.area_id, r.stage_no, r.star_count);
}
inline std::string text(const AreaCharaUser& r) {
    return fields(r.area_id, r.chara_id);
}
inline std::string text(const CharaUser& r) {
    return fields(r.chara_id, r.is_new);
}
inline std::string text(const CharaTalkUser& r) {
    return fields(r.chara_id, r.talk_id, r.is_shown);
}
inline std::string text(const ItemUser& r) {
    return fields(r.id, r.qty);
}
// Lets lists and maps of plain numbers use the templates below. It has to stand above them: an int
// brings no namespace to search, so a template finds only the overloads declared before it.
inline std::string text(int value) {
    return std::to_string(value);
}

// Two ItemUser rows (1, 5) and (2, 3) become "1|5 ; 2|3", and an empty list becomes the empty
// text.
template <typename T>
std::string text(const std::vector<T>& list) {
    std::string out;
    for (const T& item : list) out += (out.empty() ? "" : " ; ") + text(item);
    return out;
}

// Maps show their keys: "2: ... ; 3: ...".
template <typename K, typename V>
std::string text(const std::map<K, V>& map) {
    // A value may itself be a list, whose items are then joined with the same " ; " as the map's
    // entries. Keys come in ascending order.
    std::ostringstream out;
    bool first = true;
    for (const auto& [key, value] : map) {
        out << (first ? "" : " ; ") << key << ": " << text(value);
        first = false;
    }
    return out.str();
}

}  // namespace qptest
