// The shipped texts against what the game asks for and where it shows them: every key the game requests
// (content/message_requests.txt, which the code's own requests must not outgrow) is in the message table
// with the conversions for the arguments the game passes, and every text, formatted with the longest
// arguments it can get, fits the dialog, page or label that draws it in the game's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "ContentPackage.h"
#include "data/AreaData.h"
#include "data/CharaData.h"
#include "data/MsgData.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "stagelib/MessageRequests.h"
#include "support/TestPaths.h"
#include "talk/TalkUtil.h"
#include "text/MsgManager.h"
#include "text/StringUtil.h"

namespace {

using namespace contenttest;

class ShippedTexts : public ::testing::Test {
protected:
    void SetUp() override {
        installVersions(mDir, shippedVersions());
        bootstrap();
        mMessages = MsgData::selectMsgMap();
        for (const Area& a : AreaData::selectAreaList()) mAreaIds.push_back(a.area_id);
        SqliteManager::getInstance()->select("select chara_id from chara;", [&](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) mCharaIds.push_back(sqlite3_column_int(s, 0));
        });
    }

    std::vector<stagetool::MessageRequest> listed() const {
        const std::string list = contentSource() + "message_requests.txt";
        return stagetool::parseMessageRequests(readText(list), list);
    }

    // The longest of the texts under a key pattern ("area_%d") over the given ids.
    std::string longest(const std::string& pattern, const std::vector<int>& ids) const {
        std::string best;
        for (int id : ids) {
            const std::string key = StringUtil::replace(pattern, "%d", std::to_string(id));
            if (mMessages.count(key) && mMessages.at(key).size() > best.size()) best = mMessages.at(key);
        }
        return best;
    }

    qptest::TempDataDir mDir;
    std::map<std::string, std::string> mMessages;
    std::vector<int> mAreaIds, mCharaIds;
};

TEST_F(ShippedTexts, EveryRequestedKeyIsThereWithTheArgumentsTheGamePasses) {
    std::set<MsgManager::Request> requests;
    for (const stagetool::MessageRequest& r : listed()) {
        if (r.perId.empty()) {
            requests.insert({r.key, r.signature});
            continue;
        }
        for (int id : r.perId == "area" ? mAreaIds : mCharaIds)
            requests.insert({StringUtil::replace(r.key, "%d", std::to_string(id)), r.signature});
    }
    for (const Area& a : AreaData::selectAreaList()) requests.insert({a.area_text, ""});
    for (int id : mCharaIds) {
        const Chara c = CharaData::selectChara(id);
        requests.insert({c.name_key, ""});
        requests.insert({c.profile_key, ""});
    }
    ASSERT_GE(requests.size(), listed().size());
    for (const std::string& problem : MsgManager::checkRequests(mMessages, requests))
        ADD_FAILURE() << problem;
}

TEST_F(ShippedTexts, TheCodeAsksOnlyForListedKeys) {
    std::set<std::string> keys;
    for (const stagetool::MessageRequest& r : listed()) keys.insert(r.key);
    // A literal followed by "+" starts a per-id key: getMsg("area_" + id) asks for "area_%d".
    const std::regex call(R"(getMsg\(\s*"([^"]+)\"(\s*\+)?)");
    int seen = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(QP_SOURCE_ASSETS) + "../src")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string code = readText(entry.path().string());
        for (auto m = std::sregex_iterator(code.begin(), code.end(), call); m != std::sregex_iterator();
             ++m) {
            ++seen;
            const std::string key = (*m)[1].str() + ((*m)[2].matched ? "%d" : "");
            EXPECT_TRUE(keys.count(key)) << entry.path().filename() << " asks for \"" << key
                                         << "\", which content/message_requests.txt does not list";
        }
    }
    EXPECT_GT(seen, 20);
}

// Where a text is drawn: its font size, the widest a line may be, and the most lines that fit.
struct Place {
    const char* key;
    float size;
    float width;
    int lines;
};

// Dialog labels are drawn in a 620-unit frame; the guide pages are 550 (puzzle) and 520 (map) wide;
// the rows of the guide's list leave 330 units between the picture and the detail button.
const Place kPlaces[] = {
    {"video_error", 36, 560, 4},
    {"recovery_stamina_video_confirm", 36, 560, 4},
    {"recovery_stamina_video_thank", 36, 560, 4},
    {"not_enough_stamina", 36, 560, 4},
    {"hint_video_confirm", 36, 560, 3},
    {"hint_video_confirm_sub", 24, 560, 3},
    {"hint_video_thank", 36, 560, 4},
    {"gacha_video_thank", 36, 560, 4},
    {"clear_msg", 36, 560, 4},
    {"area_play_stage", 36, 560, 4},
    {"area_not_go_area", 36, 560, 5},
    {"area_lock_open", 36, 560, 4},
    {"area_lock_not_enough", 36, 560, 3},
    {"area_lock_not_enough_sub", 24, 560, 2},
    {"area_enter_talk_open", 36, 560, 4},
    {"talk_open_hint_get", 36, 560, 4},
    {"talk_open_hint_area_stage", 36, 560, 4},
    {"talk_open_hint_puzzle", 36, 560, 4},
    {"tutorial_area_1", 36, 560, 4},
    {"tutorial_area_no_back", 36, 560, 4},
    {"game_dialog_stage", 36, 560, 1},
    {"talk_puzzle_challenge_menu", 36, 560, 1},
    {"hint_explain", 26, 590, 1},
    {"hint_msg", 46, 590, 1},
    {"talk_tap", 40, 700, 1},
    {"tutorial_square_new", 30, 530, 1},
    {"tutorial_puzzle_title_slide_rule", 40, 530, 1},
    {"tutorial_puzzle_title_collide_rule", 40, 530, 1},
    {"tutorial_puzzle_title_clear_rule", 40, 530, 1},
    {"tutorial_puzzle_title_square_rule", 40, 530, 1},
    {"tutorial_puzzle_title_slip_count_rule", 40, 530, 1},
    {"tutorial_puzzle_title_perfect_rule", 40, 530, 1},
    {"tutorial_puzzle_slide_rule", 28, 530, 3},
    {"tutorial_puzzle_collide_rule", 28, 530, 3},
    {"tutorial_puzzle_clear_rule", 28, 530, 3},
    {"tutorial_puzzle_square_rule", 28, 530, 3},
    {"tutorial_puzzle_slip_count_rule", 28, 530, 3},
    {"tutorial_puzzle_perfect_rule", 28, 530, 3},
    {"tutorial_area_base", 40, 500, 1},
    {"tutorial_area_stage", 40, 500, 1},
    {"tutorial_area_lock", 40, 500, 1},
    {"tutorial_area_stamina", 40, 500, 1},
    {"tutorial_area_chara", 40, 500, 1},
    {"tutorial_area_collection", 40, 500, 1},
    {"tutorial_area_base_detail", 28, 500, 3},
    {"tutorial_area_stage_detail", 28, 500, 3},
    {"tutorial_area_lock_detail", 28, 500, 3},
    {"tutorial_area_stamina_detail", 28, 500, 3},
    {"tutorial_area_chara_detail", 28, 500, 3},
    {"tutorial_area_collection_detail", 28, 500, 3},
    {"square_ground", 34, 530, 1},
    {"square_rock", 34, 530, 1},
    {"square_crack_whole", 34, 530, 1},
    {"square_jump", 34, 530, 1},
    {"barricade_crap", 34, 530, 1},
    {"barricade_animal", 34, 530, 1},
    {"tutorial_square_ground_detail", 26, 530, 3},
    {"tutorial_square_rock_detail", 26, 530, 3},
    {"tutorial_square_crack_detail", 26, 530, 3},
    {"tutorial_square_jump_detail", 26, 530, 3},
    {"tutorial_square_crap_detail", 26, 530, 3},
    {"tutorial_square_animal_detail", 26, 530, 3},
};

// Expects `text` at font size `size` to keep within `lines` lines of at most `width` units.
void checkFits(const std::string& what, const std::string& text, float size, float width, int lines) {
    eng::Font& font = *eng::FontCache::getInstance()->getFont(qptest::kTestFontPath, size);
    const eng::TextLayout layout = eng::layoutText(font, text, eng::TextStyle{});
    EXPECT_LE(int(layout.lines.size()), lines) << what << ": " << text;
    for (const eng::TextLine& line : layout.lines) {
        EXPECT_LE(line.width, width) << what << " at size " << size << ": the line \""
                                     << text.substr(line.byteBegin, line.byteEnd - line.byteBegin) << "\" is "
                                     << line.width << " units wide";
    }
}

// A list row: the kind's name, then on the next line its short text.
const std::pair<const char*, const char*> kListRows[] = {
    {"square_rock", "tutorial_square_rock_short"},        {"square_ground", "tutorial_square_ground_short"},
    {"square_jump", "tutorial_square_jump_short"},        {"square_crack", "tutorial_square_crack_short"},
    {"square_hole", "tutorial_square_hole_short"},        {"barricade_crap", "tutorial_square_crap_short"},
    {"barricade_animal", "tutorial_square_animal_short"},
};

TEST_F(ShippedTexts, EveryTextFitsWhereItIsShown) {
    // The longest arguments each kind of placeholder can receive.
    const std::string area = longest("area_%d", mAreaIds);
    const std::string chara = longest("chara_%d", mCharaIds);
    std::string direction;
    for (const char* key :
         {"game_direction_up", "game_direction_down", "game_direction_right", "game_direction_left"}) {
        if (mMessages.at(key).size() > direction.size()) direction = mMessages.at(key);
    }
    auto* msg = MsgManager::getInstance();
    msg->setMessages(mMessages);
    const std::string stage = msg->getMsg("game_dialog_stage", 30);
    auto shown = [&](const std::string& key) -> std::string {
        if (key == "hint_msg") return msg->getMsg(key, direction);
        if (key == "clear_msg") return msg->getMsg(key, area);
        if (key == "area_play_stage" || key == "game_dialog_stage") return msg->getMsg(key, 30);
        if (key == "area_not_go_area") return msg->getMsg(key, area, area, 60);
        if (key == "area_lock_open" || key == "area_enter_talk_open") return msg->getMsg(key, chara);
        if (key == "area_lock_not_enough" || key == "area_lock_not_enough_sub") return msg->getMsg(key, 60);
        if (key == "talk_open_hint_area_stage") return msg->getMsg(key, area, stage);
        if (key == "talk_open_hint_get" || key == "talk_open_hint_puzzle")
            return msg->getMsg(key, area, chara);
        return msg->getMsg(key);
    };
    const auto check = checkFits;
    for (const Place& p : kPlaces) check(p.key, shown(p.key), p.size, p.width, p.lines);
    for (const auto& [name, shortText] : kListRows) {
        check(std::string(name) + " row", msg->getMsg(name) + "\r\n" + msg->getMsg(shortText), 24, 330, 2);
    }
    for (int id : mAreaIds)
        check("area_" + std::to_string(id), shown("area_" + std::to_string(id)), 40, 300, 1);
}

// The speech frames are 580 wide with caps of 30 on each side, so a line keeps within 520 at the size its
// row's options give (a frame grows to hold more lines). The character detail panel writes the name and
// the profile at size 45 from x 88 on a plate that ends at x 683, its profile above the talk buttons.
TEST_F(ShippedTexts, EveryTalkLineFitsItsFrameAndEveryProfileItsPanel) {
    std::vector<int> talkIds;
    SqliteManager::getInstance()->select("select distinct talk_id from chara_action_talk;",
                                         [&](sqlite3_stmt* s) {
                                             while (sqlite3_step(s) == SQLITE_ROW)
                                                 talkIds.push_back(sqlite3_column_int(s, 0));
                                         });
    ASSERT_FALSE(talkIds.empty());
    int lines = 0;
    for (int talkId : talkIds) {
        for (const CharaActionTalk& row : CharaData::selectCharaActionTalkList(talkId)) {
            if (!TalkUtil::isTalkRow(row) || row.target_type == CharaActionTalk::TARGET_EFFECT) continue;
            const bool small = TalkUtil::isOption(row, CharaActionTalk::OPTION_SMALL_TEXT);
            const bool large = TalkUtil::isOption(row, CharaActionTalk::OPTION_LARGE_TEXT);
            checkFits("talk " + std::to_string(talkId), row.talk_text,
                      small   ? 20.0f
                      : large ? 45.0f
                              : 30.0f,
                      520, 3);
            ++lines;
        }
    }
    EXPECT_GT(lines, int(talkIds.size()));
    for (int id : mCharaIds) {
        const Chara c = CharaData::selectChara(id);
        checkFits(c.name_key, MsgManager::getInstance()->getMsg(c.name_key), 45, 590, 1);
        checkFits(c.profile_key, MsgManager::getInstance()->getMsg(c.profile_key), 45, 590, 4);
    }
}

}  // namespace
