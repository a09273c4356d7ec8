// The player's characters and talks: owned characters with their "new" mark, opened talks with their
// "shown" mark, and the main character. Rows are only added with "insert or ignore" and changed with
// "update". Character 45 is left out of the character maps.
#pragma once

#include <map>
#include <vector>

#include "data/CharaData.h"

// One row of table chara_user: an owned character.
struct CharaUser {
    int chara_id = 0;
    bool is_new = false;  // not yet seen in the collection
};

// One row of table chara_talk_user: a talk open for the player.
struct CharaTalkUser {
    int chara_id = 0;
    int talk_id = 0;
    bool is_shown = false;
};

class CharaUserData {
public:
    static bool isExistsNew();
    static CharaUser selectCharaUser(int charaId);  // chara_id -1 when absent
    static int selectCharaMainUser();               // -1 without a row
    static std::map<int, CharaUser> selectCharaUserMap();
    static std::map<int, CharaUser> selectCharaUserMap(const std::vector<int>& charaIds);
    static std::map<int, CharaUser> selectCharaUserMap(const std::vector<Chara>& charas);
    // New rows are marked new; owned characters keep their mark.
    static void insertIgnoreCharaUserList(const std::vector<int>& charaIds);
    static void updateCharaUserIsNewAll();
    static void updateCharaUserIsNewChara(const std::vector<int>& charaIds);

    // chara_id -> its opened talks.
    static std::map<int, std::vector<CharaTalkUser>> selectCharaTalkUserMap(const std::vector<int>& charaIds);
    // Throws std::out_of_range naming the character when it has no opened talk.
    static std::vector<CharaTalkUser> selectCharaTalkUserList(int charaId);
    static void insertIgnoreCharaTalkUser(int charaId, int talkId);
    // Every talk of every character (ascending character) in one statement, not yet shown.
    static void insertIgnoreCharaTalkUser(const std::map<int, std::vector<int>>& talkIdsByChara);
    static void updateCharaUserTalkUserIsShown(int charaId, int talkId);
};
