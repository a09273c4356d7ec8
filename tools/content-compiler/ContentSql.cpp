// Writing rows as SQL.
#include "ContentSql.h"

#include <sqlite3.h>

#include <cstdarg>

namespace content {

namespace {

// Renders one version's rows as five SQL scripts, held as text; nothing is run or written to disk
// here. Script collects the statements of one script under a header comment, and versionScripts
// fills one Script per subject, one statement to a row. The inserts name no columns, so the order
// of the values must match the order of the table's columns, and a change to a table has to be
// made here too. Message keys known from earlier versions decide between insert and update.
class Script {
public:
    // Both texts land inside an SQL comment, so neither may contain the characters that close one.
    Script(const std::string& version, const std::string& what) {
        mText = "/* Data version " + version + ": " + what +
                ". Written by the content compiler from content/" + version +
                "; edit the content, not this file. */\n";
    }
    // One statement; %Q quotes a text, %d formats an integer.
    void add(const char* format, ...) {
        // The compiler does not check these arguments against the format: a %d needs an int and a
        // %Q a C string, hence the c_str() calls below. Passing a std::string itself would break
        // the call.
        va_list args;
        va_start(args, format);
        // SQLite's own formatter is used for the sake of %Q, which adds the quotes and doubles
        // those inside: it's becomes 'it''s'. The result is allocated by SQLite and must go back
        // through sqlite3_free.
        char* statement = sqlite3_vmprintf(format, args);
        va_end(args);
        mText += statement ? statement : "";
        mText += "\n";
        sqlite3_free(statement);
    }
    std::string text() const { return mText; }

private:
    std::string mText;
};

}  // namespace

// A version without rows for a subject still yields that script, holding just its header, so the
// numbering is the same for all versions.
std::vector<std::string> versionScripts(const VersionContent& v,
                                        const std::set<std::string>& earlierMessageKeys) {
    Script stages(v.version, "stages, their squares, obstacles and stored solutions");
    // The stage row comes first, then its squares, obstacles and hints, each repeating the stage
    // id as the link back to it.
    for (const stagetool::StageRecord& r : v.stages) {
        const Stage& s = r.stage;
        stages.add("insert into stage values (%d, %d, %d, %d, %d, %d, %d);", s.stage_id, s.width, s.height,
                   s.start_x, s.start_y, s.step_count, s.perfect_count);
        for (const StageSquare& q : r.squares) {
            // An empty parameter is written as '' and not as NULL, because c_str() never gives a
            // null pointer.
            stages.add("insert into stage_square values (%d, %d, %d, %d, %Q);", s.stage_id, q.x, q.y,
                       q.square_type, q.param.c_str());
        }
        for (const StageBarricade& b : r.barricades) {
            stages.add("insert into stage_barricade values (%d, %d, %d, %d, %Q);", s.stage_id, b.x, b.y,
                       b.barricade_type, b.param.c_str());
        }
        for (const StageHint& h : r.hints) {
            stages.add("insert into stage_hint values (%d, %d, %d);", s.stage_id, h.move_no, h.direction);
        }
    }

    Script areas(v.version, "areas, their openings, first rewards, locks, stages and residents");
    for (const auto& r : v.areas) {
        const Area& a = r.row;
        // Flags are stored as 1 or 0, here and in the tables below.
        areas.add("insert into area values (%d, %d, %Q, %d, %d, %d, %d);", a.area_id, a.area_no,
                  a.area_text.c_str(), a.bg_column_count, a.bg_row_count, a.area_flag ? 1 : 0, a.area_value);
    }
    // An area may lack this row, so these are written from a list of their own and not along with
    // the areas.
    for (const auto& r : v.areaOpens) {
        areas.add("insert into area_open values (%d, %d, %Q);", r.row.area_id, r.row.open_type,
                  r.row.open_param.c_str());
    }
    for (const auto& r : v.firstRewards) {
        areas.add("insert into area_first_reward values (%d, %d, %Q, %d);", r.row.area_id, r.row.reward_type,
                  r.row.reward_param.c_str(), r.row.reward_value);
    }
    for (const auto& r : v.locks) {
        areas.add("insert into area_lock values (%d, %d, %d, %Q, %d);", r.row.area_id, r.row.lock_no,
                  r.row.open_star_count, r.row.open_chara_ids.c_str(), r.row.stage_no_from);
    }
    for (const auto& r : v.areaStages) {
        areas.add("insert into area_stage values (%d, %d, %d);", r.row.area_id, r.row.stage_no,
                  r.row.stage_id);
    }
    for (const auto& r : v.areaCharas) {
        areas.add("insert into area_chara values (%d, %d, %d);", r.row.area_id, r.row.chara_id,
                  r.row.action_group_no);
    }

    Script charas(v.version,
                  "characters, their actions, action groups, animations and talks (rows in speaking order)");
    for (const auto& r : v.charas) {
        const Chara& c = r.row;
        charas.add("insert into chara values (%d, %Q, %Q, %d, %d);", c.chara_id, c.name_key.c_str(),
                   c.profile_key.c_str(), c.chara_flag ? 1 : 0, c.chara_value);
    }
    for (const auto& r : v.actions) {
        const CharaAction& a = r.row;
        charas.add("insert into chara_action values (%d, %d, %d, %d, %d, %d, %Q);", a.chara_id, a.action_no,
                   a.action_type, a.target_id, a.partner_chara_id, a.action_open_type,
                   a.action_open_param.c_str());
    }
    for (const auto& r : v.groups) {
        charas.add("insert into chara_action_group values (%d, %d, %d, %d);", r.row.chara_id,
                   r.row.action_group_no, r.row.action_no, r.row.group_value);
    }
    for (const auto& r : v.animeSteps) {
        charas.add("insert into chara_action_anime values (%d, %d, %d, %Q);", r.row.anime_id,
                   r.row.anime_value, r.row.step_type, r.row.image_path.c_str());
    }
    // Talk by talk and row by row in file order, as the script's header promises. Sorting or
    // grouping these statements would mix up the conversation.
    for (const Talk& t : v.talks) {
        for (const auto& r : t.rows) {
            const CharaActionTalk& x = r.row;
            charas.add("insert into chara_action_talk values (%d, %d, %d, %d, %d, %Q, %Q);", x.talk_id,
                       x.talk_value, x.target_type, x.talk_action_type, x.frame_type, x.option_bits.c_str(),
                       x.talk_text.c_str());
        }
        for (const auto& r : t.first) {
            charas.add("insert into chara_action_talk_first values (%d, %d, %d);", r.row.talk_id,
                       r.row.enter_side, r.row.first_action_type);
        }
    }

    Script texts(v.version, "messages, items and the capsule machine's common items");
    for (const Message& m : v.messages) {
        // Keeps the table at one row per key: if version 1 gives "title" it is inserted, and when
        // version 2 gives it again that row is updated. The set covers earlier versions and is not
        // changed here, so the caller has to add this version's keys afterwards. The update takes
        // the text first and the key second, the reverse of the insert.
        if (earlierMessageKeys.count(m.key))
            texts.add("update msg set msg_text = %Q where msg_key = %Q;", m.text.c_str(), m.key.c_str());
        else
            texts.add("insert into msg values (%Q, %Q);", m.key.c_str(), m.text.c_str());
    }
    for (const auto& r : v.items) {
        texts.add("insert into item values (%d, %d, %Q);", r.row.item_id, r.row.item_value,
                  r.row.item_text.c_str());
    }
    for (const auto& r : v.gachaItems) {
        texts.add("insert into gacha_item_common values (%d, %d);", r.row.gacha_value1, r.row.gacha_value2);
    }

    Script users(v.version, "the player's first rows");
    for (const auto& r : v.areaUsers) {
        users.add("insert into area_user values (%d, %d, %d, %d);", r.row.area_id, r.row.open_lock_no,
                  r.row.star_count, r.row.is_non_first ? 1 : 0);
    }
    for (const auto& r : v.areaStageUsers) {
        users.add("insert into area_stage_user values (%d, %d, %d);", r.row.area_id, r.row.stage_no,
                  r.row.star_count);
    }
    for (const auto& r : v.areaCharaUsers) {
        users.add("insert into area_chara_user values (%d, %d);", r.row.area_id, r.row.chara_id);
    }
    for (const auto& r : v.charaUsers) {
        users.add("insert into chara_user values (%d, %d);", r.row.chara_id, r.row.is_new ? 1 : 0);
    }
    for (const auto& r : v.charaTalkUsers) {
        users.add("insert into chara_talk_user values (%d, %d, %d);", r.row.chara_id, r.row.talk_id,
                  r.row.is_shown ? 1 : 0);
    }
    // The row is a bare id here, not a record with fields.
    for (const auto& r : v.mainCharas) users.add("insert into chara_main_user values (%d);", r.row);
    for (const auto& r : v.itemUsers)
        users.add("insert into item_user values (%d, %d);", r.row.id, r.row.qty);

    // The place in this list becomes the number in the script's file name, from 0 for stages to 4
    // for user rows. A new script belongs at the end, or the existing ones change their numbers.
    return {stages.text(), areas.text(), charas.text(), texts.text(), users.text()};
}

}  // namespace content
