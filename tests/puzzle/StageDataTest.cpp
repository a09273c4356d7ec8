// The stage readers against a small database built with the game's own schema.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/SqliteManager.h"
#include "puzzle/StageData.h"
#include "support/TempDataDir.h"

namespace {

// Fills a small database with three stages and checks what the StageData select functions return
// for them. The table definitions come from the source assets: init/version.txt names a folder,
// and the ddl_0.sql inside it is run as it stands. SetUp does this before each test, and the tests
// then read through StageData or change tables through the same SqliteManager singleton. The
// inserts name no columns, so a change in the schema's column order or count also needs a change
// to the rows here.
std::string readSchema() {
    std::ifstream versionFile(std::string(QP_SOURCE_ASSETS) + "init/version.txt");
    std::string version;
    // Reads up to the first semicolon, line breaks included, so the version must be the very first
    // text in the file.
    std::getline(versionFile, version, ';');
    std::ifstream ddl(std::string(QP_SOURCE_ASSETS) + "init/" + version + "/ddl_0.sql");
    std::stringstream text;
    text << ddl.rdbuf();
    return text.str();
}

class StageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string schema = readSchema();
        // A file that cannot be opened raises no error in readSchema and just yields empty text;
        // stopping here shows the cause before any SQL runs.
        ASSERT_FALSE(schema.empty());
        auto* db = SqliteManager::getInstance();
        db->startTransactionWithOpen();  // one commit for the whole fixture
        db->create(schema);
        // Stage 1 gets its hints as moves 3, 1, 2, so a reader that did not sort would be noticed.
        // Stage 3 gets no squares, barricades or hints, for the test of empty lists.
        db->insertOrUpdate(
            "insert into stage values (1, 5, 7, 2, 0, 12, 8), (2, 4, 4, 0, 0, 3, 3), (3, 4, 4, 0, 0, 1, 1);"
            "insert into stage_square values (1, 4, 6, 0, ''), (1, 0, 0, 3, 'p'), (1, 2, 3, 4, ''), (2, 1, "
            "1, 2, '');"
            "insert into stage_barricade values (1, 1, 2, 1, '0,3,1'), (1, 3, 3, 0, '');"
            "insert into stage_hint values (1, 3, 1), (1, 1, 2), (1, 2, 0), (2, 1, 3);");
        db->commitTransactionWithClose();
    }
    // Constructed with the fixture object, before SetUp runs, so the temporary folder is in place
    // when the database is opened.
    qptest::TempDataDir mData;
};

TEST_F(StageDataTest, ReadsEveryColumnByPosition) {
    // The seven values of this row all differ, so two swapped columns cannot go unnoticed.
    const Stage stage = StageData::selectStage(1);
    EXPECT_EQ(stage.stage_id, 1);
    EXPECT_EQ(stage.width, 5);
    EXPECT_EQ(stage.height, 7);
    EXPECT_EQ(stage.start_x, 2);
    EXPECT_EQ(stage.start_y, 0);
    EXPECT_EQ(stage.step_count, 12);
    EXPECT_EQ(stage.perfect_count, 8);

    const auto squares = StageData::selectStageSquareList(1);
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares[1].x, 0);
    EXPECT_EQ(squares[1].y, 0);
    EXPECT_EQ(squares[1].square_type, StageSquare::CRACK);
    EXPECT_EQ(squares[1].param, "p");
    EXPECT_EQ(squares[0].square_type, StageSquare::GOAL);  // database order

    const auto barricades = StageData::selectStageBarricadeList(1);
    ASSERT_EQ(barricades.size(), 2u);
    EXPECT_EQ(barricades[0].barricade_type, StageBarricade::ANIMAL);
    EXPECT_EQ(barricades[0].x, 1);
    EXPECT_EQ(barricades[0].y, 2);
    EXPECT_EQ(barricades[0].param, "0,3,1");

    const auto hints = StageData::selectStageHintList(1);
    ASSERT_EQ(hints.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(hints[k].move_no, k + 1);  // ordered by move_no
    EXPECT_EQ(hints[0].direction, 2);
    EXPECT_EQ(hints[2].direction, 1);
}

// Having no squares, barricades or hints is a normal result, unlike a missing stage row, which
// throws.
TEST_F(StageDataTest, StageWithoutRowsHasEmptyLists) {
    EXPECT_EQ(StageData::selectStage(3).width, 4);
    EXPECT_TRUE(StageData::selectStageSquareList(3).empty());
    EXPECT_TRUE(StageData::selectStageBarricadeList(3).empty());
    EXPECT_TRUE(StageData::selectStageHintList(3).empty());
}

TEST_F(StageDataTest, MissingOrDuplicateStageIsAnError) {
    try {
        StageData::selectStage(42);
        FAIL() << "no error for a missing stage";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("stage_id = 42"), std::string::npos) << e.what();
    }
    // The schema keys stages by id; a copy of the table without the key shows the duplicate check.
    SqliteManager::getInstance()->create(
        "drop table stage; create table stage (stage_id, width, height, start_x, start_y, step_count, "
        "perfect_count); insert into stage values (5, 4, 4, 0, 0, 1, 1), (5, 6, 6, 0, 0, 1, 1);");
    // Both rows have id 5 but different sizes, so returning either one would hide the conflict;
    // the reader has to throw.
    EXPECT_THROW(StageData::selectStage(5), SqliteError);
}

}  // namespace
