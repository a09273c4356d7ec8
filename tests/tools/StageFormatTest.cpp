// The two stage formats: both read into the same records, each writes what it reads, and every error
// names the file, line and column.
#include <gtest/gtest.h>

#include "stagelib/SourceError.h"
#include "stagelib/StageJson.h"
#include "stagelib/StageText.h"

namespace {

using namespace stagetool;

const char* kStage = R"(# The example of the format description
stage 1001
steps 12
perfect 8
solution R,U,L
board
  .   .   .   G   .
  .   R   .   c   .
  N   .   C   .   aUL
  @   J   .   Nc  .
)";

TEST(StageFormatTest, TextAndJsonReadIntoTheSameRecords) {
    const StageRecord text = parseStageText(kStage, "a.stage").front();
    EXPECT_EQ(text.stage.stage_id, 1001);
    EXPECT_EQ(text.stage.width, 5);
    EXPECT_EQ(text.stage.height, 4);
    EXPECT_EQ(text.startCell(), 0);
    EXPECT_EQ(text.stage.step_count, 12);
    EXPECT_EQ(text.stage.perfect_count, 8);
    // R,U,L reads as 2,0,3, the same direction numbers that the walking obstacle's param holds.
    EXPECT_EQ(text.hintDirections(), (std::vector<int>{2, 0, 3}));
    // Records in scan order from the bottom row: the jump (1,0), ground (0,1), crack (2,1), rock (1,2),
    // goal (3,3); obstacles on the ground (3,0), the walking one (4,1), the pushed one (3,2).
    ASSERT_EQ(text.squares.size(), 6u);
    EXPECT_EQ(text.squares[0].square_type, StageSquare::JUMP);
    EXPECT_EQ(text.squares[1].square_type, StageSquare::GROUND);
    // Nc gives two records, a ground here and an obstacle in barricades. The bottom row is scanned
    // first, so this ground at x = 3 comes before the one at (0,1).
    EXPECT_EQ(text.squares[1].x, 3);
    ASSERT_EQ(text.barricades.size(), 3u);
    EXPECT_EQ(text.barricades[1].barricade_type, StageBarricade::ANIMAL);
    EXPECT_EQ(text.barricades[1].param, "0,3");
    // The position is that of the value, not the statement: in "perfect 8" the 8 is at column 9.
    EXPECT_EQ(text.posOf("perfect_count").describe(), "a.stage:4:9");
    EXPECT_EQ(text.posOf("barricades/1").describe(), "a.stage:9:19");

    const std::string json = stageToJson(text).dump(2);
    const StageRecord back = parseStageJson(json, "a.json").front();
    // The two records carry positions from different sources, so they are compared by what is
    // written from them, once as JSON and once as text.
    EXPECT_EQ(stageToJson(back), stageToJson(text));
    EXPECT_EQ(formatStageText(back), formatStageText(text));
    // The text written reads back as the same stage.
    EXPECT_EQ(stageToJson(parseStageText(formatStageText(text), "b").front()), stageToJson(text));
}

TEST(StageFormatTest, AFileHoldsSeveralStages) {
    const auto stages = parseStageText("stage 1\nboard\n  @ G .\n\nstage 2\nboard\n  G\n  @\n", "two.stage");
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].stage.stage_id, 2);
    EXPECT_EQ(stages[1].stage.height, 2);
    EXPECT_EQ(stages[1].origin.describe(), "two.stage:5:1");
    // The top level may be an array of stages, and the step count, squares and obstacles may be
    // left out.
    const auto json = parseStageJson(R"([{"stage_id": 5, "width": 4, "height": 3, "start_x": 0, "start_y": 0},
        {"stage_id": 6, "width": 4, "height": 3, "start_x": 1, "start_y": 2, "hints": [1, 2]}])",
                                     "two.json");
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[1].hintDirections(), (std::vector<int>{1, 2}));
}

// Turns a parse into its error message. Only SourceError is caught; another exception leaves the
// helper and fails the test.
std::string errorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const SourceError& e) {
        return e.what();
    }
    // Matches none of the expected messages, so input that parses by mistake shows up as a
    // mismatch.
    return "no error";
}

// An error points at the offending part, even inside a cell: in "  @  Rc" it is the c at column 7.
// A short row is reported just past its last cell, a long one at its first extra cell, and a
// missing start at the board statement.
TEST(StageFormatTest, TextErrorsNameLineAndColumn) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"board\n  @ G\n", "s:1:1: a stage begins with \"stage <id>\" before its board"},
        {"stage x1\n", "s:1:7: the stage id \"x1\" is not a whole number"},
        {"stage 1\nsteps 5\nsteps 6\n", "s:3:1: steps is given twice (first at line 2)"},
        {"stage 1\nstep 5\n", "s:2:1: unknown statement \"step\""},
        {"stage 1\nsolution R, U,X\nboard\n  @ G\n", "s:2:15: \"X\" is not a direction"},
        {"stage 1\nboard\n  @  G\n  .  Q\n", "s:4:6: unknown square \"Q\""},
        {"stage 1\nboard\n  @  Rc\n", "s:3:7: nothing can stand on a rock"},
        {"stage 1\nboard\n  @  a\n", "s:3:6: a walking obstacle needs its directions after the a"},
        {"stage 1\nboard\n  @  .c@\n", "s:3:8: unexpected \"@\" after the cell"},
        {"stage 1\nboard\n  @  G  .\n  .  .\n", "s:4:7: this row has 2 cells, the first row 3"},
        {"stage 1\nboard\n  @  G\n  .  .  .\n", "s:4:9: this row has 3 cells, the first row 2"},
        {"stage 1\nboard\n  @  G\n  .  @\n", "s:4:6: a second start @ (the first is at line 3)"},
        {"stage 1\nboard\n  .  G\n", "s:2:1: the board has no start @"},
        {"stage 1\nsteps 4\n", "s:1:1: stage 1 has no board"},
        {"", "s:1:1: no stage"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf([&] { parseStageText(c.text, "s"); });
        // Only the beginning is compared, so a message may go on after the expected text. A
        // shorter message is taken whole and fails.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

// Wrong values are reported at the value, unknown or repeated keys at the key, and a missing key
// at the start of its object. Comments are skipped but still count towards the column.
TEST(StageFormatTest, JsonErrorsNameLineAndColumn) {
    const char* good = "{\"stage_id\": 1, \"width\": 4, \"height\": 3, \"start_x\": 0, \"start_y\": 0";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {std::string(good) + ",\n \"squares\": [{\"x\": 1, \"y\": \"2\", \"type\": 0}]}",
         "j:2:28: squares[0].y: expected an integer, found string \"2\""},
        {std::string(good) + ",\n  \"hints\": [0, 2.5]}", "j:2:16: hints[1]: expected an integer"},
        {std::string(good) + ",\n  \"perfect\": 3}", "j:2:3: perfect: unknown key"},
        {std::string(good) + ",\n  \"width\": 5}", "j:2:3: the key \"width\" occurs twice"},
        {"{\"stage_id\": 1,\n  \"width\": 4 \"height\": 3}", "j:2:14: JSON syntax:"},
        {"{\"stage_id\": 1, \"width\": 4, \"height\": 3, \"start_x\": 0}",
         "j:1:1: the document: the key \"start_y\" is missing"},
        {std::string(good) +
             ", /* a comment */\n  \"barricades\": [{\"x\": 1, \"y\": 1, \"type\": 1, \"param\": 7}]}",
         "j:2:55: barricades[0].param: expected a text"},
        {std::string(good) + ", \"step_count\": 99999999999}",
         "j:1:84: step_count: the number 99999999999 does not fit"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf([&] { parseStageJson(c.text, "j"); });
        // The syntax case relies on the prefix match: it fixes the position and "JSON syntax:" but
        // not the wording that follows.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

}  // namespace
