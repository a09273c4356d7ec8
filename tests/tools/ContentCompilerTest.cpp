// The content compiler: the shipped content compiles into scripts the game loads; a fault anywhere is
// reported at its file, line and column and nothing is written; the text formats' errors. The faults are
// made in a small content set of its own (tests/fixtures/content), so the shipped content may change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentCompiler.h"
#include "ContentReader.h"
#include "stagelib/SourceError.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they are, without changing line ends. A file that cannot be opened gives an
// empty string, so a comparison with the expected text then fails in the normal way.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the folders on the way, so a test can add a file to a version that does not exist yet.
// The stream is a temporary and closes within the statement, so the text is on disk before the
// compiler runs.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Works on a private copy of the example content, so a test may damage it freely. edit() makes the
// fault, compile() runs the compiler on the copy, and errors() turns its result into lines that
// can be compared.
class ContentCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        mDir = fs::temp_directory_path() / ("qp_content_test_" + std::to_string(getpid()));
        // Clears what an earlier run left behind. It also makes SetUp() repeatable, which the
        // table of faults relies on to start each case from clean content and without output.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        // The macro and "content" are joined into one string literal, so the macro must end with
        // the path separator.
        fs::copy(QP_TEST_FIXTURES "content", mDir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Replaces a text in one content file (which must hold it).
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = mDir / "content" / file;
        std::string text = readFile(path);
        const size_t at = text.find(from);
        // Without this check an edit that no longer matches the fixture would change nothing, and
        // the test would fail later for a reason hard to see. The assertion leaves only this
        // helper, not the calling test.
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        // Only the first place where the text occurs is replaced, so the texts in the tables must
        // be long enough to name the right one.
        writeFile(path, text.replace(at, from.size(), to));
    }

    // Uses the fixture's copy unless another folder is given, and writes to the same output folder
    // each time. Stages are only checked on request.
    content::CompileResult compile(bool stages = false, const std::string& contentDir = {}) {
        content::CompileOptions options;
        options.contentDir = contentDir.empty() ? (mDir / "content").string() : contentDir;
        options.outDir = (mDir / "out").string();
        options.checkStages = stages;
        return content::compileContent(options);
    }

    std::vector<std::string> errors(const content::CompileResult& r) const {
        std::vector<std::string> out;
        const std::string root = (mDir / "content").string() + "/";
        for (const content::Issue& i : r.issues) {
            // Warnings are left out, so a test that compares the whole list is not disturbed by
            // them.
            if (i.warning) continue;
            std::string line = content::formatIssue(i);
            // The temporary folder differs from run to run. Cutting it off leaves names such as
            // "1.0.1/areas.json" that the tables can spell out.
            if (line.rfind(root, 0) == 0) line.erase(0, root.size());
            out.push_back(line);
        }
        return out;
    }

    fs::path mDir;
};

TEST_F(ContentCompilerTest, TheShippedContentCompilesIntoScriptsTheGameLoads) {
    // Plants a script that no content stands for, to see that compiling clears the output folder
    // before filling it.
    writeFile(mDir / "out/init/1.0.1/dml_9.sql", "insert into stage values (1, 2, 3);");
    // The build itself checks every shipped stage as it compiles them; here the scripts and their publishing.
    const content::CompileResult shipped = compile(false, QP_CONTENT_DIR);
    ASSERT_TRUE(shipped.ok()) << ::testing::PrintToString(errors(shipped));
    // The list holds one version per line, each ended by a semicolon, in the order in which they
    // build on each other.
    EXPECT_EQ(readFile(mDir / "out/init/version.txt"), "1.0.1;\n1.0.2;\n1.0.3;\n");
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(fs::exists(mDir / ("out/init/1.0.1/dml_" + std::to_string(n) + ".sql")));
    EXPECT_TRUE(fs::exists(mDir / "out/init/1.0.2/dml_0.sql"));
    EXPECT_TRUE(fs::exists(mDir / "out/init/1.0.3/dml_1.sql"));   // the new residents' homes
    EXPECT_FALSE(fs::exists(mDir / "out/init/1.0.1/dml_9.sql"));  // left over: the loader would run it

    // Compiles the smaller example into the same output folder, this time with its stages checked.
    // What the first run published must not remain.
    const content::CompileResult example = compile(true);
    ASSERT_TRUE(example.ok()) << ::testing::PrintToString(errors(example));
    EXPECT_EQ(readFile(mDir / "out/init/version.txt"), "1.0.1;\n");
    // The example has a single version, so a folder for 1.0.2 could only come from the run before.
    EXPECT_FALSE(fs::exists(mDir / "out/init/1.0.2"));
    const std::string stages = readFile(mDir / "out/init/1.0.1/dml_0.sql");
    // The complete statement is searched for, so the order of the columns is checked together with
    // the values.
    EXPECT_NE(stages.find("insert into stage values (2001, 4, 4, 2, 0, 6, 3);"), std::string::npos);
    EXPECT_NE(stages.find("insert into stage_barricade values (2001, 2, 1, 1, '3');"), std::string::npos);
    // No statement spans lines, and no text carries a line break or a comment start.
    EXPECT_EQ(readFile(mDir / "out/init/1.0.1/dml_3.sql").find("--"), std::string::npos);
}

// Makes one fault at a time in otherwise valid content and expects an error at its place. Since no
// version list may appear, a failed build does not leave a half-made set behind.
TEST_F(ContentCompilerTest, FaultsAreReportedWhereTheyAreWrittenAndNothingIsWritten) {
    // An entry that is missing has no place of its own. A removed message is reported at the line
    // of message_requests.txt that asks for it, and a missing user row with the file name only.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"1.0.1/areas.json", "[1001, 1002, 1003, 1004]", "[1001, 1002, 1003, 1009]",
         "1.0.1/areas.json:7:36: error: area 1's stage 4: stage 1009 does not exist"},
        {"1.0.1/areas.json", "\"open_param\": \"1,6\"", "\"open_param\": \"7,6\"",
         "1.0.1/areas.json:13:15: error: area 2's opening: area 7 does not exist"},
        {"1.0.1/areas.json", "\"stage_no_from\": 4", "\"stage_no_from\": 5",
         "1.0.1/areas.json:8:17: error: area 1's lock 1: stage_no_from 5 is not a stage after the first"},
        {"1.0.1/areas.json", "\"action_group_no\": 1}", "\"action_group_no\": 2}",
         "1.0.1/areas.json:9:22: error: area 1's character 1: action group 2 does not exist for it"},
        {"1.0.1/areas.json", "\"bg_row_count\": 4,\n      \"stages\"", "\"bg_rows\": 4,\n      \"stages\"",
         "1.0.1/areas.json:6:85: error: areas[0].bg_rows: unknown key"},
        {"1.0.1/characters.json", "\"target_id\": 1,", "\"target_id\": 2,",
         "1.0.1/characters.json:6:9: error: character 1's action 1: talk 2 does not exist"},
        {"1.0.1/messages.txt", "hint_msg = %sにフリック！", "hint_msg = %dにフリック！",
         "1.0.1/messages.txt:33:1: error: the message hint_msg has the conversions \"i\" but the game passes "
         "\"s\""},
        {"1.0.1/messages.txt", "game_dialog_stage = ステージ %d\n", "",
         "message_requests.txt:21:1: error: the message \"game_dialog_stage\" is missing"},
        {"1.0.1/messages.txt", "talk_tap = タップしてね", "talk_tap = タップ--してね",
         "1.0.1/messages.txt:45:1: error: the message talk_tap holds \"--\""},
        {"1.0.1/messages.txt", "area_2 = まぐろの港\n", "",
         "message_requests.txt:9:1: error: the message \"area_2\" is missing"},
        {"1.0.1/user.json", "\"chara_main_user\": 1,", "",
         "1.0.1/user.json: error: the first version needs the chara_main_user row"},
        {"1.0.1/user.json", "{\"area_id\": 1, \"stage_no\": 3}", "{\"area_id\": 1, \"stage_no\": 7}",
         "1.0.1/user.json:6:67: error: area_stage_user of area 1 stage 7: there is no such stage"},
        {"1.0.1/talks/chara1.talk", "row me 0 1 100", "row me 0 1 102",
         "1.0.1/talks/chara1.talk:7:1: error: talk 1 row 2: options are binary digits"},
        {"1.0.1/areas.json", "\"areas\": [",
         "\"residents\": [{\"area_id\": 7, \"chara_id\": 1, \"action_group_no\": 1}],\n  \"areas\": [",
         "1.0.1/areas.json:4:17: error: area 7's character 1: area 7 does not exist"},
        {"1.0.1/stages/area2.stage", "stage 2001", "stage 1001",
         "1.0.1/stages/area2.stage:4:1: error: stage 1001 is also given at"},
    };
    for (const auto& c : cases) {
        // Called again for every case, so faults do not pile up. It also removes the output
        // folder, so the check at the end of the loop speaks of this case alone.
        SetUp();
        edit(c.file, c.from, c.to);
        const content::CompileResult result = compile();
        const std::vector<std::string> found = errors(result);
        bool matched = false;
        // One fault can cause several errors, so any of them may match, but it has to match from
        // its first character, which covers file, line and column.
        for (const std::string& e : found) matched = matched || e.rfind(c.error, 0) == 0;
        EXPECT_TRUE(matched) << c.error << "\nfound: " << ::testing::PrintToString(found);
        EXPECT_FALSE(fs::exists(mDir / "out/init/version.txt"));
    }
}

TEST_F(ContentCompilerTest, ALaterVersionCorrectsATextInPlace) {
    // A version folder is compiled only when it is listed here, so the second version needs both
    // this entry and its messages file.
    writeFile(mDir / "content/versions.txt", "1.0.1\n1.0.2\n");
    writeFile(mDir / "content/1.0.2/messages.txt", "talk_tap = タップしてね！\n");
    const content::CompileResult result = compile();
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(errors(result));
    const std::string texts = readFile(mDir / "out/init/1.0.2/dml_3.sql");
    // The key already exists from 1.0.1, so the later version has to change the row. A second
    // insert would leave two texts under one key or be refused.
    EXPECT_NE(texts.find("update msg set msg_text = 'タップしてね！' where msg_key = 'talk_tap';"),
              std::string::npos)
        << texts;
    EXPECT_EQ(texts.find("insert into msg"), std::string::npos);

    // Within one version a key is still given once.
    writeFile(mDir / "content/1.0.2/messages.txt", "talk_tap = a\ntalk_tap = b\n");
    const std::vector<std::string> found = errors(compile());
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().rfind("1.0.2/messages.txt:2:1: error: the message talk_tap is also given at", 0),
              0u)
        << found.front();
}

TEST_F(ContentCompilerTest, APictureTheDataNamesMustBeAmongTheAssets) {
    // One folder holds everything the example content names but the plain speech frame of the player's side.
    const fs::path assets = mDir / "assets";
    // The files are empty: the compiler looks for the name and does not open the picture, so no
    // real image is needed.
    for (const char* name :
         {"image/character/chara_001/chara_001_01.png", "image/character/chara_001/chara_001_02.png",
          "image/common/talk/frame/frame_01_1.png"})
        writeFile(assets / name, "");
    // Creates a field background for every size from 3 x 3 to 8 x 11, so no stage in the example
    // can add an error of its own.
    for (int w = 3; w <= 8; ++w)
        for (int h = 3; h <= 11; ++h)
            writeFile(assets / ("image/game_main/background/gamefield01_" + std::to_string(w) + "x" +
                                std::to_string(h) + ".png"),
                      "");
    // The options are filled in by hand because the fixture's compile() does not set any asset
    // folders.
    content::CompileOptions options;
    options.contentDir = (mDir / "content").string();
    options.outDir = (mDir / "out").string();
    options.assetDirs = {assets.string()};
    options.checkStages = false;
    // The whole list is compared, so this proves two things: the missing frame is reported, and
    // none of the pictures created above is.
    EXPECT_EQ(
        errors(content::compileContent(options)),
        (std::vector<std::string>{"1.0.1/talks/chara1.talk:7:1: error: talk 1 row 2's speech frame: the "
                                  "picture image/common/talk/frame/frame_01_0.png is not among the assets"}));
}

TEST_F(ContentCompilerTest, AStageThatFailsItsCheckStopsTheBuild) {
    // The stage needs three moves at best, so claiming 2 is a fault that only solving the stage
    // can reveal. That is why the stage checks are switched on in the next line.
    edit("1.0.1/stages/area2.stage", "perfect 3", "perfect 2");
    const std::vector<std::string> found = errors(compile(true));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().rfind(
                  "1.0.1/stages/area2.stage:6:9: error: stage 2001: perfect_count 2 is not the optimum 3", 0),
              0u)
        << found.front();
}

// Runs a parser and gives back its error text. When nothing is thrown the words "no error" take
// its place, so the comparison fails with a readable result. Exceptions of other types pass
// through to the test framework.
std::string errorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const stagetool::SourceError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ContentTextFormatTest, TalksAndMessagesReadWithTheirPositions) {
    const auto talks =
        content::parseTalks("talk 5\nfirst other 2\nrow both 3 1 101 | a | b\nrow 3 0 0 - |\n", "t");
    ASSERT_EQ(talks.size(), 1u);
    ASSERT_EQ(talks[0].rows.size(), 2u);
    // The file's words become numbers: the side "other" is stored as 1 and the target "both" as 2.
    // A number may also be written directly, as in the third row of the text.
    EXPECT_EQ(talks[0].first[0].row.enter_side, 1);
    EXPECT_EQ(talks[0].rows[0].row.target_type, 2);
    EXPECT_EQ(talks[0].rows[0].row.option_bits, "101");
    // Only the first bar ends the options. Later ones belong to the spoken text, so "a | b" keeps
    // its bar.
    EXPECT_EQ(talks[0].rows[0].row.talk_text, "a | b");
    // A dash stands for no options and is stored as an empty string, not as the dash itself.
    EXPECT_EQ(talks[0].rows[1].row.option_bits, "");
    EXPECT_EQ(talks[0].rows[1].pos.describe(), "t:4:1");

    const struct {
        std::function<void()> parse;
        // Only the start of each message is given. Positions point to the beginning of the
        // statement: the row indented by two spaces is reported at column 3, although the bad word
        // comes later in it.
        const char* error;
    } cases[] = {
        {[] { content::parseTalks("row me 0 1 - | hi\n", "t"); }, "t:1:1: a talk begins with \"talk <id>\""},
        {[] { content::parseTalks("talk 1\n  row me x 1 - | hi\n", "t"); },
         "t:2:3: the action type \"x\" is not a whole number"},
        {[] { content::parseTalks("talk 1\nrow me 0 1 | hi\n", "t"); },
         "t:2:1: write \"row <target> <action> <frame> <options>"},
        {[] { content::parseTalks("talk 1\nsay hi\n", "t"); }, "t:2:1: unknown statement \"say\""},
        {[] { content::parseMessages("# texts\nvideo_error\n", "m"); }, "m:2:1: write \"key = text\""},
        {[] { content::parseMessages("two words = x\n", "m"); }, "m:1:1: a message key is one word"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.parse);
        // The error is cut to the length of the expected text. A shorter one, such as "no error",
        // stays as it is and does not match.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
    // A line is split at its first equals sign, so "a = x = y" has the key "a" and the text "x =
    // y". Spaces around key and text are dropped, and it does not matter whether there are any
    // beside the sign.
    const auto messages = content::parseMessages("a = x = y\n  b=  z  \n", "m");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "x = y");
    EXPECT_EQ(messages[1].key, "b");
    EXPECT_EQ(messages[1].text, "z");
}

}  // namespace
