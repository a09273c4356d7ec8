// Reading the content files into rows.
#include "ContentReader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "stagelib/JsonSource.h"
#include "stagelib/SourceError.h"
#include "stagelib/StageFiles.h"

namespace content {

namespace fs = std::filesystem;
using stagetool::JsonCursor;
using stagetool::JsonDocument;
using stagetool::SourceError;

namespace {

// Turns the content folder into rows, version by version in the order of versions.txt. JSON files
// are walked with cursors that append to the version's row lists, while talks and messages are
// plain text read line by line through one shared helper. Rows keep the position they were written
// at, so later checks can point to it, and a malformed entry throws and ends the reading. Folder
// listings are sorted because directory order is not fixed, so the same files give the same row
// order on any machine; a missing folder counts as empty.
std::vector<std::string> filesIn(const std::string& folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() &&
            std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
            out.push_back(entry.path().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A missing key reads as an empty list, which lets the readers loop over optional parts without
// asking first.
std::vector<JsonCursor> listOf(const JsonCursor& object, const char* key) {
    return object.has(key) ? object.at(key).elements() : std::vector<JsonCursor>{};
}

bool flag(const JsonCursor& object, const char* key, bool fallback) {
    return object.has(key) ? object.at(key).asBool() : fallback;
}

// Flattens the nested areas into separate row lists, one per table. The nesting is lost on the
// way, so the area id is copied into each nested row to tie it to its area.
void readAreas(const JsonDocument& doc, VersionContent& out) {
    const JsonCursor root(doc);
    // Keep this list, and the ones like it below, in step with the keys the code reads: a new key
    // needs an entry here as well as a line that reads it.
    root.allowKeys({"areas", "residents"});
    // Residents of an area given whole here or in an earlier version: how a later version moves new
    // characters into the areas players already have.
    for (const JsonCursor& c : listOf(root, "residents")) {
        // A resident names its area itself, since it stands outside any area; it lands in the same
        // list as the "characters" entries of an area.
        c.allowKeys({"area_id", "chara_id", "action_group_no"});
        out.areaCharas.push_back(
            {AreaChara{c.at("area_id").asInt(), c.at("chara_id").asInt(), c.at("action_group_no").asInt()},
             c.pos()});
    }
    for (const JsonCursor& a : listOf(root, "areas")) {
        a.allowKeys({"area_id", "area_no", "area_text", "bg_column_count", "bg_row_count", "area_flag",
                     "area_value", "open", "first_rewards", "locks", "stages", "characters"});
        Area area;
        area.area_id = a.at("area_id").asInt();
        area.area_no = a.at("area_no").asInt();
        area.area_text = a.at("area_text").asString();
        area.bg_column_count = a.at("bg_column_count").asInt();
        area.bg_row_count = a.at("bg_row_count").asInt();
        area.area_flag = flag(a, "area_flag", false);
        area.area_value = a.getInt("area_value", 0);
        out.areas.push_back({area, a.pos()});
        const int id = area.area_id;
        // An area without "open" gets no opening row at all, rather than one with default values.
        if (a.has("open")) {
            const JsonCursor o = a.at("open");
            o.allowKeys({"open_type", "open_param"});
            // The type may be left out and then means opening by stars; the parameter has no
            // default.
            out.areaOpens.push_back(
                {AreaOpen{id, o.getInt("open_type", AreaOpen::AREA_STAR), o.at("open_param").asString()},
                 o.pos()});
        }
        for (const JsonCursor& r : listOf(a, "first_rewards")) {
            r.allowKeys({"reward_type", "reward_param", "reward_value"});
            out.firstRewards.push_back(
                {AreaFirstReward{id, r.getInt("reward_type", AreaFirstReward::CHARA),
                                 r.at("reward_param").asString(), r.getInt("reward_value", 0)},
                 r.pos()});
        }
        for (const JsonCursor& l : listOf(a, "locks")) {
            l.allowKeys({"lock_no", "open_star_count", "open_chara_ids", "stage_no_from"});
            out.locks.push_back({AreaLock{id, l.at("lock_no").asInt(), l.at("open_star_count").asInt(),
                                          l.getString("open_chara_ids", ""), l.at("stage_no_from").asInt()},
                                 l.pos()});
        }
        // Stage numbers come from the place in the list: [12, 7, 30] gives stage 12 number 1,
        // stage 7 number 2 and stage 30 number 3. Inserting a stage in the middle renumbers those
        // after it, so the locks' stage_no_from and the stage_no of the user rows have to be
        // adjusted with it.
        int stageNo = 0;
        for (const JsonCursor& s : listOf(a, "stages")) {
            out.areaStages.push_back({AreaStage{id, ++stageNo, s.asInt()}, s.pos()});
        }
        for (const JsonCursor& c : listOf(a, "characters")) {
            c.allowKeys({"chara_id", "action_group_no"});
            out.areaCharas.push_back(
                {AreaChara{id, c.at("chara_id").asInt(), c.at("action_group_no").asInt()}, c.pos()});
        }
    }
}

// Actions and groups sit inside their character and take its id from there. Animations stand
// beside the characters under ids of their own.
void readCharacters(const JsonDocument& doc, VersionContent& out) {
    const JsonCursor root(doc);
    root.allowKeys({"characters", "animations"});
    for (const JsonCursor& c : listOf(root, "characters")) {
        c.allowKeys(
            {"chara_id", "name_key", "profile_key", "chara_flag", "chara_value", "actions", "groups"});
        Chara chara;
        chara.chara_id = c.at("chara_id").asInt();
        chara.name_key = c.at("name_key").asString();
        chara.profile_key = c.at("profile_key").asString();
        chara.chara_flag = flag(c, "chara_flag", false);
        chara.chara_value = c.getInt("chara_value", 0);
        out.charas.push_back({chara, c.pos()});
        for (const JsonCursor& a : listOf(c, "actions")) {
            a.allowKeys({"action_no", "action_type", "target_id", "partner_chara_id", "action_open_type",
                         "action_open_param"});
            CharaAction action;
            action.chara_id = chara.chara_id;
            action.action_no = a.at("action_no").asInt();
            action.action_type = a.at("action_type").asInt();
            action.target_id = a.at("target_id").asInt();
            action.partner_chara_id = a.getInt("partner_chara_id", 0);
            // Without a type, the action opens when the character is obtained, and the parameter
            // then defaults to an empty text.
            action.action_open_type = a.getInt("action_open_type", CharaAction::OPEN_ON_OBTAIN);
            action.action_open_param = a.getString("action_open_param", "");
            out.actions.push_back({action, a.pos()});
        }
        for (const JsonCursor& g : listOf(c, "groups")) {
            g.allowKeys({"action_group_no", "action_no", "group_value"});
            out.groups.push_back({CharaActionGroup{chara.chara_id, g.at("action_group_no").asInt(),
                                                   g.at("action_no").asInt(), g.getInt("group_value", 0)},
                                  g.pos()});
        }
    }
    for (const JsonCursor& a : listOf(root, "animations")) {
        a.allowKeys({"anime_id", "steps"});
        const int id = a.at("anime_id").asInt();
        const std::vector<JsonCursor> steps = a.at("steps").elements();
        // Without this an empty animation would leave no row behind, and its id would vanish
        // without a word.
        if (steps.empty()) a.fail("an animation needs at least one step");
        for (const JsonCursor& s : steps) {
            s.allowKeys({"anime_value", "step_type", "image_path"});
            // Steps become rows in the order they are written, all under the same anime_id.
            out.animeSteps.push_back(
                {CharaActionAnime{id, s.getInt("anime_value", 0), s.at("step_type").asInt(),
                                  s.getString("image_path", "")},
                 s.pos()});
        }
    }
}

void readItems(const JsonDocument& doc, VersionContent& out) {
    const JsonCursor root(doc);
    root.allowKeys({"items", "gacha_item_common"});
    for (const JsonCursor& i : listOf(root, "items")) {
        i.allowKeys({"item_id", "item_value", "item_text"});
        out.items.push_back(
            {Item{i.at("item_id").asInt(), i.getInt("item_value", 0), i.getString("item_text", "")},
             i.pos()});
    }
    for (const JsonCursor& g : listOf(root, "gacha_item_common")) {
        g.allowKeys({"gacha_value1", "gacha_value2"});
        out.gachaItems.push_back(
            {GachaItemCommon{g.at("gacha_value1").asInt(), g.at("gacha_value2").asInt()}, g.pos()});
    }
}

// Reads the rows a player starts with. Ids are required, while counts and flags have defaults, so
// a short entry such as an area_id alone describes an area with no stars and no open lock.
void readUserRows(const JsonDocument& doc, VersionContent& out) {
    const JsonCursor root(doc);
    root.allowKeys({"area_user", "area_stage_user", "area_chara_user", "chara_user", "chara_talk_user",
                    "chara_main_user", "item_user"});
    for (const JsonCursor& r : listOf(root, "area_user")) {
        r.allowKeys({"area_id", "open_lock_no", "star_count", "is_non_first"});
        out.areaUsers.push_back({AreaUser{r.at("area_id").asInt(), r.getInt("open_lock_no", 0),
                                          r.getInt("star_count", 0), flag(r, "is_non_first", false)},
                                 r.pos()});
    }
    for (const JsonCursor& r : listOf(root, "area_stage_user")) {
        r.allowKeys({"area_id", "stage_no", "star_count"});
        out.areaStageUsers.push_back(
            {AreaStageUser{r.at("area_id").asInt(), r.at("stage_no").asInt(), r.getInt("star_count", 0)},
             r.pos()});
    }
    for (const JsonCursor& r : listOf(root, "area_chara_user")) {
        r.allowKeys({"area_id", "chara_id"});
        out.areaCharaUsers.push_back(
            {AreaCharaUser{r.at("area_id").asInt(), r.at("chara_id").asInt()}, r.pos()});
    }
    for (const JsonCursor& r : listOf(root, "chara_user")) {
        r.allowKeys({"chara_id", "is_new"});
        // The one flag here that defaults to true: a character given without it counts as new.
        out.charaUsers.push_back({CharaUser{r.at("chara_id").asInt(), flag(r, "is_new", true)}, r.pos()});
    }
    for (const JsonCursor& r : listOf(root, "chara_talk_user")) {
        r.allowKeys({"chara_id", "talk_id", "is_shown"});
        out.charaTalkUsers.push_back(
            {CharaTalkUser{r.at("chara_id").asInt(), r.at("talk_id").asInt(), flag(r, "is_shown", false)},
             r.pos()});
    }
    // A single number instead of a list, so a version adds at most one main character row.
    if (root.has("chara_main_user")) {
        const JsonCursor m = root.at("chara_main_user");
        out.mainCharas.push_back({m.asInt(), m.pos()});
    }
    for (const JsonCursor& r : listOf(root, "item_user")) {
        r.allowKeys({"id", "qty"});
        out.itemUsers.push_back({ItemUser{r.at("id").asInt(), r.getInt("qty", 0)}, r.pos()});
    }
}

// Strips blanks and tabs from both ends and keeps those inside: for "  a b " the first kept index
// is 2 and the last 4, so three characters, "a b", remain. Text made of nothing else gives an
// empty string.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// std::stoi accepts a number followed by other characters, so the count of characters used is
// compared with the word's length: "12x" uses 2 of 3 and is refused. A sign is allowed, as in
// "-3".
int number(const std::string& word, const SourcePos& pos, const std::string& what) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        // Words that are no number and numbers too large for an int both end up here, and both get
        // the same message.
        used = 0;
    }
    if (used == 0 || used != word.size())
        throw SourceError(pos, "the " + what + " \"" + word + "\" is not a whole number");
    return value;
}

// The place of a name in the list is the value stored, so with {"me", "other", "both"} the word
// "both" gives 2. Reordering a list changes the data; new names belong at the end. A plain number
// is taken as written.
int namedOrNumber(const std::string& word, const std::vector<std::string>& names, const SourcePos& pos,
                  const std::string& what) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (word == names[i]) return int(i);
    }
    return number(word, pos, what);
}

// Calls `each` with every line that is neither empty nor a comment ("#" first), trimmed, and with where
// it starts. A row's text may hold "#", so only lines that start with it are comments.
void forEachLine(const std::string& text, const std::string& file,
                 const std::function<void(const std::string&, const SourcePos&)>& each) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of Windows line ends in place; it is dropped here so
        // that it does not become part of a text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The column counts from 1 in the untrimmed line: in "  talk 3" the statement is found at
        // index 2 and reported as column 3.
        each(t, SourcePos{file, lineNo, int(line.find(t)) + 1});
    }
}

}  // namespace

// Works as a small state machine: "talk" opens a new entry, and the "first" and "row" lines after
// it belong to that entry until the next "talk". Rows keep the order of the file, which is the
// order they are spoken in.
std::vector<Talk> parseTalks(const std::string& text, const std::string& file) {
    std::vector<Talk> talks;
    forEachLine(text, file, [&](const std::string& t, const SourcePos& pos) {
        std::istringstream words(t);
        std::string statement;
        words >> statement;
        if (statement == "talk") {
            std::string id, extra;
            words >> id;
            // Reading one word more than allowed is how surplus words are noticed; the same test
            // is used for the other statements.
            if (id.empty() || (words >> extra)) throw SourceError(pos, "write \"talk <id>\"");
            Talk talk;
            talk.talk_id = number(id, pos, "talk id");
            talk.pos = pos;
            talks.push_back(std::move(talk));
            // Leaves the function called for this line and not parseTalks, which goes on with the
            // next line.
            return;
        }
        if (talks.empty()) throw SourceError(pos, "a talk begins with \"talk <id>\"");
        // Good for this line only, since adding a talk later may move the whole vector.
        Talk& talk = talks.back();
        if (statement == "first") {
            std::string side, type, extra;
            words >> side >> type;
            // When a word is missing the reads after it fail too, so testing the last one covers
            // both.
            if (type.empty() || (words >> extra))
                throw SourceError(pos, "write \"first <me|other|both> <action type>\"");
            talk.first.push_back(
                {CharaActionTalkFirst{talk.talk_id, namedOrNumber(side, {"me", "other", "both"}, pos, "side"),
                                      number(type, pos, "action type")},
                 pos});
        } else if (statement == "row") {
            // The first bar divides the fields from the text, so the text itself may hold more
            // bars.
            const size_t bar = t.find('|');
            if (bar == std::string::npos) {
                throw SourceError(pos, "write \"row <target> <action> <frame> <options> | <text>\"");
            }
            // Skips the three letters of "row". In "row me 1 0 - | Hi" the bar is at index 13, so
            // ten characters from index 3 are split into "me", "1", "0" and "-".
            std::istringstream fields(t.substr(3, bar - 3));
            std::string target, action, frame, options, extra;
            fields >> target >> action >> frame >> options;
            if (options.empty() || (fields >> extra)) {
                throw SourceError(pos, "write \"row <target> <action> <frame> <options> | <text>\"");
            }
            CharaActionTalk row;
            row.talk_id = talk.talk_id;
            row.target_type =
                namedOrNumber(target, {"me", "other", "both", "effect", "me_with_other"}, pos, "target");
            row.talk_action_type = number(action, pos, "action type");
            row.frame_type = number(frame, pos, "frame type");
            // Fields are separated by blanks, so an empty one could not be written; "-" takes its
            // place.
            row.option_bits = options == "-" ? "" : options;
            std::string said = t.substr(bar + 1);
            // Drops just the one space that sets the text off from the bar. Further leading spaces
            // belong to the text, while trailing ones are already gone from the trimmed line.
            if (!said.empty() && said[0] == ' ') said.erase(0, 1);
            row.talk_text = said;
            talk.rows.push_back({row, pos});
        } else {
            throw SourceError(pos, "unknown statement \"" + statement + "\" (talk, first or row)");
        }
    });
    return talks;
}

// A key given twice comes back as two entries, and an empty text after the "=" is accepted;
// neither is judged here.
std::vector<Message> parseMessages(const std::string& text, const std::string& file) {
    std::vector<Message> out;
    forEachLine(text, file, [&](const std::string& t, const SourcePos& pos) {
        // Split at the first "=", so "a = b = c" gives the key "a" and the text "b = c".
        const size_t eq = t.find('=');
        if (eq == std::string::npos) throw SourceError(pos, "write \"key = text\"");
        Message m{trim(t.substr(0, eq)), trim(t.substr(eq + 1)), pos};
        if (m.key.empty() || m.key.find_first_of(" \t") != std::string::npos) {
            throw SourceError(pos, "a message key is one word before the \"=\"");
        }
        out.push_back(std::move(m));
    });
    return out;
}

// No file in the version folder is required. A version may bring just messages, say, and its other
// lists stay empty.
VersionContent readVersion(const std::string& folder, const std::string& version) {
    VersionContent out;
    out.version = version;
    const std::string base = folder + "/";
    // Both formats share one folder and are sorted by path together, and a file may hold several
    // stages.
    for (const std::string& file : filesIn(base + "stages", {".stage", ".json"})) {
        for (stagetool::StageRecord& s : stagetool::loadStageFile(file)) out.stages.push_back(std::move(s));
    }
    // The readers have one signature, so this helper can skip a missing file and pass the parsed
    // document on in one place.
    auto json = [&](const char* name, void (*read)(const JsonDocument&, VersionContent&)) {
        if (fs::exists(base + name)) read(JsonDocument::load(base + name), out);
    };
    json("areas.json", readAreas);
    json("characters.json", readCharacters);
    json("items.json", readItems);
    json("user.json", readUserRows);
    for (const std::string& file : filesIn(base + "talks", {".talk"})) {
        for (Talk& t : parseTalks(stagetool::readSourceFile(file), file)) out.talks.push_back(std::move(t));
    }
    if (fs::exists(base + "messages.txt")) {
        out.messages = parseMessages(stagetool::readSourceFile(base + "messages.txt"), base + "messages.txt");
    }
    return out;
}

// The order of versions.txt matters beyond this function: it decides which version inserts a
// message and which later ones update it, and whose text counts as the newest.
Content readContent(const std::string& root) {
    Content content;
    content.root = root;
    const std::string list = root + "/versions.txt";
    std::istringstream in(stagetool::readSourceFile(list));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A "#" starts a comment anywhere in this file, unlike in talks and messages, because a
        // version name cannot contain one.
        const size_t hash = line.find('#');
        const std::string version = trim(hash == std::string::npos ? line : line.substr(0, hash));
        if (version.empty()) continue;
        const SourcePos pos{list, lineNo, 1};
        // The name becomes a folder name, an entry ended by ";" in the packaged version list and
        // part of an SQL comment, so characters such as "/", ";" and "*" are refused.
        if (version.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") !=
            std::string::npos) {
            throw SourceError(
                pos, "\"" + version + "\" is not a version name (letters, digits, \".\", \"_\", \"-\")");
        }
        for (const VersionContent& v : content.versions) {
            // A version listed twice would have all its rows written twice, the second time into
            // the same script files.
            if (v.version == version) throw SourceError(pos, "the version " + version + " is listed twice");
        }
        if (!fs::is_directory(root + "/" + version)) {
            throw SourceError(pos, "the version " + version + " has no folder " + root + "/" + version);
        }
        content.versions.push_back(readVersion(root + "/" + version, version));
    }
    // Callers can therefore count on at least one version.
    if (content.versions.empty()) throw SourceError(SourcePos{list, 1, 1}, "lists no data version");
    return content;
}

}  // namespace content
