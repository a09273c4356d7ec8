// The packaged schema, bootstrapped from the real package files: every table with its columns in the
// order the readers read them, texts never NULL, and a sound file.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/AppDataMaker.h"

namespace {

// Builds a database with AppDataMaker from the source assets and compares the schema SQLite
// reports with a list written out here. The maker has to succeed and its own check has to pass
// before any table is looked at. For each listed table, columnsOf reads the columns in definition
// order, and the test compares their names and checks the text columns. A final count of tables
// catches one that was added to the schema but not to the list.
struct Column {
    std::string name, type;
    bool notNull;
    // The default as SQL source text, so an empty string default is held as two quote characters.
    std::string defaultValue;
};

std::vector<Column> columnsOf(const std::string& table) {
    return SqliteQuery::selectList<Column>("pragma table_info(" + table + ");", [](sqlite3_stmt* s) {
        return Column{SqliteQuery::columnText(s, 1), SqliteQuery::columnText(s, 2),
                      sqlite3_column_int(s, 3) != 0, SqliteQuery::columnText(s, 4)};
    });
}

TEST(PackagedSchema, BootstrapsEveryTableWithItsColumnOrder) {
    qptest::TempDataDir dir;
    // Has to come before make, which then finds the package files in the source tree.
    eng::FileUtils::getInstance()->setSearchPaths({QP_SOURCE_ASSETS});
    AppDataMaker::Result result = AppDataMaker::make(nullptr, nullptr);
    // ASSERT ends the test here, since the checks below would only repeat the same failure for
    // each table.
    ASSERT_TRUE(result.ok) << result.failure;
    ASSERT_TRUE(AppDataMaker::check());
    EXPECT_EQ(qptest::queryText("pragma integrity_check;"), "ok");

    const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
        {"stage", {"stage_id", "width", "height", "start_x", "start_y", "step_count", "perfect_count"}},
        {"stage_square", {"stage_id", "x", "y", "square_type", "param"}},
        {"stage_barricade", {"stage_id", "x", "y", "barricade_type", "param"}},
        {"stage_hint", {"stage_id", "move_no", "direction"}},
        {"area",
         {"area_id", "area_no", "area_text", "bg_column_count", "bg_row_count", "area_flag", "area_value"}},
        {"area_open", {"area_id", "open_type", "open_param"}},
        {"area_first_reward", {"area_id", "reward_type", "reward_param", "reward_value"}},
        {"area_lock", {"area_id", "lock_no", "open_star_count", "open_chara_ids", "stage_no_from"}},
        {"area_stage", {"area_id", "stage_no", "stage_id"}},
        {"area_chara", {"area_id", "chara_id", "action_group_no"}},
        {"chara", {"chara_id", "name_key", "profile_key", "chara_flag", "chara_value"}},
        {"chara_action",
         {"chara_id", "action_no", "action_type", "target_id", "partner_chara_id", "action_open_type",
          "action_open_param"}},
        {"chara_action_group", {"chara_id", "action_group_no", "action_no", "group_value"}},
        {"chara_action_anime", {"anime_id", "anime_value", "step_type", "image_path"}},
        {"chara_action_talk",
         {"talk_id", "talk_value", "target_type", "talk_action_type", "frame_type", "option_bits",
          "talk_text"}},
        {"chara_action_talk_first", {"talk_id", "enter_side", "first_action_type"}},
        {"msg", {"msg_key", "msg_text"}},
        {"item", {"item_id", "item_value", "item_text"}},
        {"gacha_item_common", {"gacha_value1", "gacha_value2"}},
        {"area_user", {"area_id", "open_lock_no", "star_count", "is_non_first"}},
        {"area_stage_user", {"area_id", "stage_no", "star_count"}},
        {"area_chara_user", {"area_id", "chara_id"}},
        {"chara_user", {"chara_id", "is_new"}},
        {"chara_talk_user", {"chara_id", "talk_id", "is_shown"}},
        {"chara_main_user", {"main_chara_id"}},
        {"item_user", {"id", "qty"}},
    };
    for (const auto& [table, expected] : tables) {
        std::vector<std::string> names;
        for (const Column& column : columnsOf(table)) {
            names.push_back(column.name);
            // SQLite reports the type as it was spelled in the definition, so both spellings are
            // matched.
            if (column.type == "TEXT" || column.type == "text") {
                EXPECT_TRUE(column.notNull && column.defaultValue == "''") << table << "." << column.name;
            }
        }
        // Comparing whole vectors makes a missing, extra or moved column fail alike.
        EXPECT_EQ(names, expected) << table;
    }
    // With 26 tables listed the count must be 28. A new table therefore needs its entry in the
    // list above, or this fails.
    EXPECT_EQ(qptest::queryInt("select count(1) from sqlite_master where type = 'table';"),
              int(tables.size()) + 2)
        << "the tables above, the version record and the settings journal (the fresh install's settings "
           "commit with the first version)";
}

}  // namespace
