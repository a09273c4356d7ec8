// The checker: a shipping stage passes; each fault is reported at the line that holds it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "stagelib/Checker.h"
#include "stagelib/Generator.h"
#include "stagelib/StageJson.h"
#include "stagelib/StageText.h"

namespace {

using namespace stagetool;

// The walking obstacle blocks the way up until it has stepped aside: L, R, U clears in 3.
const char* kBoard = "board\n  .  .  .  R\n  .  R  G  .\n  .  .  aL .\n  .  .  @  R\n";

std::string stage(const std::string& counts, const std::string& board = kBoard) {
    return "stage 7\n" + counts + board;
}

// Rows of four empty cells. The callers add one row above and one below, so plainRows(6) makes a
// board 8 high.
std::string plainRows(int n) {
    std::string rows;
    for (int i = 0; i < n; ++i) rows += "  .  .  .  .\n";
    return rows;
}

// Joins position and message into the form "s:3:9: text", so one comparison checks both what is
// reported and where.
std::vector<std::string> lines(const std::vector<CheckIssue>& issues) {
    std::vector<std::string> out;
    for (const CheckIssue& i : issues) out.push_back(i.pos.describe() + ": " + i.message);
    return out;
}

// rfind with a start of 0 can only match at the very beginning, so a prefix found later in a
// message does not count. An empty list gives false.
bool anyStartsWith(const std::vector<std::string>& list, const std::string& prefix) {
    for (const std::string& s : list) {
        if (s.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The stored solution L,R,U has three flicks and perfect is 3, so the checker's own search must
// find the same optimum. No warning may remain either.
TEST(CheckerTest, AShippingStagePasses) {
    const CheckReport report =
        checkStage(parseStageText(stage("steps 6\nperfect 3\nsolution L,R,U\n"), "s").front());
    EXPECT_TRUE(report.ok()) << formatReport(report);
    EXPECT_TRUE(report.warnings.empty()) << formatReport(report);
    EXPECT_EQ(report.optimal, 3);
}

TEST(CheckerTest, FaultsAreReportedWhereTheyAreWritten) {
    const struct {
        std::string text;
        const char* error;  // the start of one of the errors
    } cases[] = {
        {stage("steps 6\nperfect 4\nsolution L,R,U\n"),
         "s:3:9: perfect_count 4 is not the optimum 3 (for example L,R,U)"},
        {stage("steps 2\nperfect 3\nsolution L,R,U\n"), "s:2:7: step_count 2 is below perfect_count 3"},
        {stage("steps 2\nperfect 2\nsolution L,R,U\n"),
         "s:2:7: the stage cannot be cleared within its step count 2"},
        {stage("steps 6\nperfect 3\nsolution L,U\n"), "s:4:1: the stored solution does not reach the goal"},
        {stage("steps 6\nperfect 2\nsolution R,L,U,R\n", "board\n  .  .  .  G\n  .  .  .  .\n  @  .  .  .\n"),
         "s:4:1: the stored solution clears with 4 counted moves, not perfectly"},
        {stage("steps 6\nperfect 3\n"),
         "s:1:1: there is no stored solution (the hint shows it; an optimal one is L,R,U)"},
        {stage("steps 6\nperfect 3\nsolution L,R,U\n",
               "board\n  .  .  .  R\n  .  R  .  .\n  .  .  aL .\n  .  .  @  R\n"),
         "s:5:1: the board has no goal"},
        {stage("steps 4\nperfect 1\nsolution U,U,U\n",
               "board\n  G  R  .  .\n  N  R  .  .\n  N  R  .  .\n  N@ .  .  .\n"),
         "s:5:1: no optimal solution clears perfectly in the hint replay"},
        {stage("steps 4\nperfect 1\nsolution U,U,U\n",
               "board\n  G  R  .  .\n  N  R  .  .\n  N  R  .  .\n  N@ .  .  .\n"),
         "s:4:1: hint page 1 has no flick to show"},
        {stage("steps 9\nperfect 1\nsolution U\n", "board\n  G  .  .  .\n" + plainRows(6) + "  @  .  .  .\n"),
         "s:5:1: a board 4 wide takes 3 to 7 rows, not 8: row 7 (0 = bottom) would reach above 1130.8, under the "
         "move counters and outside the hint pages"},
        {stage("steps 9\nperfect 1\nsolution U\n", "board\n  G  .  .  .\n" + plainRows(7) + "  @  .  .  .\n"),
         "s:5:1: a board 4 wide takes 3 to 7 rows, not 9: rows 7 to 8 (0 = bottom)"},
    };
    for (const auto& c : cases) {
        const CheckReport report = checkStage(parseStageText(c.text, "s").front());
        // One fault often brings others with it, so it is enough that one of the errors begins
        // with the expected text. Two cases use the same stage to look for two different errors in
        // it.
        EXPECT_TRUE(anyStartsWith(lines(report.errors), c.error)) << c.text << formatReport(report);
    }
}

TEST(CheckerTest, TheGeneratorRefusesABoardTheScreenCannotShow) {
    GenerateOptions options;
    options.board.width = 4;
    // Rows are counted from 0 at the bottom, so a height of 8 has a row 7, and that is the first
    // one too high at width 4.
    options.board.height = 8;
    options.target = 3;
    try {
        generate(options);
        ADD_FAILURE() << "a 4 x 8 board reaches under the move counters";
    } catch (const std::invalid_argument& e) {
        // Here the whole message is compared, not just its start, so the row and the limit of 7
        // are checked along with the wording.
        EXPECT_EQ(std::string(e.what()),
                  "a board of 4 x 8 does not fit the puzzle screen: row 7 (0 = bottom) would lie under the move "
                  "counters; at most 7 rows at this width");
    }
}

TEST(CheckerTest, RecordsTheTextFormatCannotHoldAreJudgedToo) {
    // The shared start of each record ends in a comma, so a case continues it directly. Its length
    // is part of the expected columns: changing it moves 107 and 165.
    const std::string base =
        R"("stage_id": 8, "width": 4, "height": 3, "step_count": 6, "perfect_count": 2, "hints": [2, 0],)";
    // Each position is that of the faulty entry, such as the opening brace of the second square at
    // column 165. The barricade cases run on to a second line, where the leading spaces inside the
    // raw string count towards column 27.
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {"{" + base +
             R"( "start_x": 0, "start_y": 0, "squares": [{"x": 3, "y": 2, "type": 0}, {"x": 4, "y": 0, "type": 2}]})",
         "j:1:165: the square at (4, 0) lies off the board"},
        {"{" + base +
             R"( "start_x": 0, "start_y": 0, "squares": [{"x": 3, "y": 2, "type": 0}, {"x": 1, "y": 1, "type": 9}]})",
         "j:1:165: square type 9 is not a kind"},
        {"{" + base + R"( "start_x": 0, "start_y": 0, "squares": [{"x": 3, "y": 2, "type": 0}],
           "barricades": [{"x": 1, "y": 1, "type": 1, "param": "0,7"}]})",
         "j:2:27: the walking obstacle at (1, 1) needs a list of directions 0 to 3"},
        {"{" + base + R"( "start_x": 0, "start_y": 0, "squares": [{"x": 3, "y": 2, "type": 0}],
           "barricades": [{"x": 1, "y": 1, "type": 1, "param": ""}]})",
         "j:2:27: the walking obstacle at (1, 1) needs"},
        {"{" + base +
             R"( "start_x": 1, "start_y": 1, "squares": [{"x": 3, "y": 2, "type": 0}, {"x": 1, "y": 1, "type": 2}]})",
         "j:1:107: the start (1, 1) is a rock"},
        {R"({"stage_id": 8, "width": 3, "height": 3, "start_x": 0, "start_y": 0})",
         "j:1:26: the width 3 cannot be laid out (widths 4 to 8)"},
    };
    for (const auto& c : cases) {
        const CheckReport report = checkStage(parseStageJson(c.json, "j").front());
        EXPECT_TRUE(anyStartsWith(lines(report.errors), c.error)) << c.json << "\n" << formatReport(report);
    }
}

TEST(CheckerTest, FlicksAfterTheGoalAndRepeatedIdsAreReported) {
    const auto stages = parseStageText(stage("steps 6\nperfect 3\nsolution L,R,U,D\n") + "\n" +
                                           stage("steps 6\nperfect 3\nsolution L,R,U\n"),
                                       "s");
    // Repeated ids can only be seen by looking at all the stages together, which is why the whole
    // list is checked in one call.
    const std::vector<CheckReport> reports = checkStages(stages);
    ASSERT_EQ(reports.size(), 2u);
    // A flick after the goal is only a warning, so the report stays ok. The repeated id is held
    // against the later stage and not against this one.
    EXPECT_TRUE(reports[0].ok()) << formatReport(reports[0]);
    // In "solution L,R,U,D" the fourth flick stands in column 16, and that is where the warning
    // points.
    EXPECT_TRUE(anyStartsWith(lines(reports[0].warnings), "s:4:16: the flicks from 4 on come after the goal"))
        << formatReport(reports[0]);
    EXPECT_TRUE(anyStartsWith(lines(reports[1].errors), "s:11:7: the stage id 7 is also used at s:1:1"))
        << formatReport(reports[1]);
}

}  // namespace
