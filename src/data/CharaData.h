// The character master tables (characters, their actions, action groups, map animations, talk rows and
// talk entrances) and their readers. Id lists go into "in (%s)" as decimal numbers joined by ","; an empty
// list answers an empty result. Character 45 (the area-completion character) is left out of every list
// and map of characters.
#pragma once

#include <map>
#include <string>
#include <vector>

// One row of table chara.
struct Chara {
    int chara_id = 0;
    std::string name_key;     // message key of the detail view's first text
    std::string profile_key;  // message key of the detail view's second text
    bool chara_flag = false;  // wanders on the area map
    int chara_value = 0;      // its puzzle-invitation talk is 90000 + chara_value
};

// One row of table chara_action: one thing a character can do.
struct CharaAction {
    enum eACTION_TYPE {
        TALK = 0,
        ANIME = 1,  // a small animation on the area map
    };
    enum eACTION_OPEN_TYPE {
        OPEN_ON_OBTAIN = 0,            // as soon as the character is obtained in the area
        OPEN_ON_STAGE_CLEAR = 1,       // action_open_param "area id,stage number"
        OPEN_ON_PUZZLE_CHALLENGE = 2,  // action_open_param: the challenge stage id
    };
    int chara_id = 0;
    int action_no = 0;
    int action_type = TALK;
    int target_id = 0;         // talk id or animation id
    int partner_chara_id = 0;  // for a talk: the character on the player's side
    int action_open_type = OPEN_ON_OBTAIN;
    std::string action_open_param;
};

// One row of table chara_action_group: an action of a character's group.
struct CharaActionGroup {
    int chara_id = 0;
    int action_group_no = 0;
    int action_no = 0;
    int group_value = 0;
};

// One row of table chara_action_anime: a step of a map animation.
struct CharaActionAnime {
    int anime_id = 0;
    int anime_value = 0;
    int step_type = 0;       // 1 fade out, swap, fade in; 2 wait a second; 3 swap at once
    std::string image_path;  // "%03d" in it stands for the character id
};

// One row of table chara_action_talk: a row of a talk, in speaking order.
struct CharaActionTalk {
    enum eTARGET_TYPE {
        TARGET_ME = 0,
        TARGET_OTHER = 1,
        TARGET_BOTH = 2,
        TARGET_EFFECT = 3,
        TARGET_ME_WITH_OTHER = 4,
    };
    // Bits of option_bits, which is written in base-2 digits, most significant first.
    enum eTALK_OPTION {
        OPTION_SLOW_TEXT = 1,
        OPTION_AUTO_NEXT = 2,
        OPTION_GROUP_END = 4,
        OPTION_SMALL_TEXT = 8,
        OPTION_FAST_TEXT = 16,
        OPTION_LARGE_TEXT = 32,
        OPTION_LOOP_ACTION = 64,
    };
    // The speaker's action for the row. The data actions (7, 15, 16, 18, 19) carry a picture path or a
    // position in talk_text instead of a line.
    enum eTALK_ACTION_TYPE {
        ACT_NONE = 0,
        ACT_JUMP = 1,
        ACT_WAIT = 2,
        ACT_TURN = 3,
        ACT_SWAY = 4,
        ACT_WALK_IN = 5,
        ACT_HOP_BACK = 6,
        ACT_CHANGE_IMAGE = 7,
        ACT_NORMAL_IMAGE = 8,
        ACT_FADE_IN = 9,
        ACT_FADE_OUT = 10,
        ACT_HIDE = 11,
        ACT_WALK_OUT = 12,
        ACT_RUN_IN = 13,
        ACT_RUN_OUT = 14,
        ACT_PLACE = 15,
        ACT_CHANGE_IMAGE_FADE = 16,
        ACT_RUN_FORWARD = 17,
        ACT_MOVE_FAST = 18,
        ACT_MOVE_SLOW = 19,
        ACT_BOUNCE = 20,
        ACT_SHAKE = 21,
        ACT_SHAKE_VERTICAL = 22,
    };
    int talk_id = 0;
    int talk_value = 0;
    int target_type = TARGET_ME;
    int talk_action_type = 0;  // 0 to 22
    int frame_type = 0;
    std::string option_bits;
    std::string talk_text;  // the line (escaped line breaks already turned into real ones), or row data
};

// One row of table chara_action_talk_first: how one side enters when a talk starts.
struct CharaActionTalkFirst {
    // How a side comes on when the talk starts; any value outside 1..5 pops in like FIRST_POP_IN.
    enum eTALK_FIRST_ACTION_TYPE {
        FIRST_POP_IN = 0,
        FIRST_WALK_IN = 1,
        FIRST_POP_IN_BACKWARD = 2,
        FIRST_HIDDEN = 3,
        FIRST_STAND_BACK = 4,
        FIRST_POP_IN_CENTER = 5,
    };
    int talk_id = 0;
    int enter_side = 0;  // 0 the player's side, 1 the other character, otherwise both
    int first_action_type = 0;
};

class CharaData {
public:
    using ActionGroupMap = std::map<int, std::vector<CharaActionGroup>>;  // action_group_no -> rows

    static Chara selectChara(int charaId);  // chara_id -1 when absent
    static std::vector<Chara> selectCharaVlist();
    static std::vector<Chara> selectCharaVlist(const std::vector<int>& charaIds);
    static std::map<int, Chara> selectCharaMap(const std::vector<int>& charaIds);

    static std::vector<CharaAction> selectCharaActionList(int charaId, const std::vector<int>& actionNos);
    static std::vector<CharaAction> selectCharaActionList(CharaAction::eACTION_TYPE actionType,
                                                          CharaAction::eACTION_OPEN_TYPE openType);
    // The actions named by the character's rows among the group rows.
    static std::vector<CharaAction> selectCharaActionList(int charaId,
                                                          const std::vector<CharaActionGroup>& groups);

    static std::vector<CharaActionGroup> selectCharaActionGroupList(int charaId, int actionGroupNo);
    static std::map<int, ActionGroupMap> selectCharaActionGroupMap(const std::vector<int>& charaIds);
    // Throws std::out_of_range naming the character when it has no group.
    static ActionGroupMap selectCharaActionGroupMap(int charaId);

    static std::vector<CharaActionAnime> selectCharaActionAnimeList(int animeId);
    static std::vector<CharaActionTalk> selectCharaActionTalkList(int talkId);
    static std::vector<CharaActionTalkFirst> selectCharaActionTalkFirstList(int talkId);
};
