// The journey's end-of-game checks.
#include "JourneyReport.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/SqliteManager.h"

namespace journey {
namespace {

// Compares the player's store with the shipped content once a journey is over, and turns the
// outcome into counts, a list of faults and one line of JSON. countJourney walks the areas, adding
// up stages and locks and, in the same pass, building the analytics keys each area should have
// left; SQL queries then supply characters, talks and challenges. expectAll and checkAnalytics
// append to the same faults list, so one run can report several shortfalls together. journeyJson
// only formats what it is given and reads nothing from the store.
int queryInt(const std::string& sql) {
    int value = 0;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        // Only the first column of the first row counts; a query that yields no row leaves the
        // value at 0.
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    });
    return value;
}

// Every talk a resident can say where it lives: the talk actions of its area's action group.
const char* kResidentTalks =
    "from area_chara ac join chara_action_group g on g.chara_id = ac.chara_id and "
    "g.action_group_no = ac.action_group_no join chara_action ca on ca.chara_id = g.chara_id and "
    "ca.action_no = g.action_no where ca.action_type = 0";

// The test is for equality, so a count above its total is listed too. A count of 7 against a total
// of 9 gives "locks open: 7 of 9".
void expectAll(JourneyCounts& c, const char* what, int count, int total) {
    if (count != total)
        c.faults.push_back(std::string(what) + ": " + std::to_string(count) + " of " + std::to_string(total));
}

// Once-only events: each distinct event with its parameters must appear exactly once; `expected` lists
// those that must appear.
void checkAnalytics(JourneyCounts& c, const std::string& dataDir, const std::vector<std::string>& expected) {
    std::ifstream in(dataDir + "/analytics.jsonl");
    if (!in) {
        // Without a log this single fault stands for the whole check, instead of a "never sent"
        // for every expected key.
        c.faults.push_back("no analytics log in " + dataDir);
        return;
    }
    static const std::vector<std::string> onceOnly = {"AreaOpen",       "AreaLockOpen", "AreaAllClear",
                                                      "AreaAllPerfect", "FirstGacha",   "CollectionComplete"};
    std::map<std::string, int> seen;
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a line that is not valid JSON comes back as discarded and is
        // skipped, so it does not end the check.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.contains("event")) continue;
        const std::string name = event["event"].get<std::string>();
        if (std::find(onceOnly.begin(), onceOnly.end(), name) == onceOnly.end()) continue;
        // The key is the name, a space and the compact JSON of the parameters. nlohmann::json
        // sorts object keys, so the order in which the log wrote them makes no difference.
        ++seen[name + " " + event["params"].dump()];
    }
    // A key is in the map only after one sighting, so a number other than 1 here means a repeat.
    // This covers events that are not in the expected list as well.
    for (const auto& [key, times] : seen)
        if (times != 1) c.faults.push_back("analytics " + key + " sent " + std::to_string(times) + " times");
    for (const std::string& key : expected)
        if (!seen.count(key)) c.faults.push_back("analytics " + key + " never sent");
}

}  // namespace

JourneyCounts countJourney(const std::string& dataDir) {
    JourneyCounts c;
    std::vector<std::string> expected;
    for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
        const int id = area.area_id;
        ++c.areasTotal;
        const bool open = !AreaUserData::selectAreaUserMap(std::vector<int>{id}).empty();
        c.areasOpen += open ? 1 : 0;
        const std::vector<AreaStage> stages = AreaData::selectAreaStageList(id);
        c.stagesTotal += int(stages.size());
        // Two stars make a stage perfect. A stage without a user row adds nothing here but is
        // still in the total.
        for (const AreaStageUser& row : AreaUserData::selectAreaStageUserList(id))
            c.stagesPerfect += row.star_count >= 2 ? 1 : 0;
        const std::vector<AreaLock> locks = AreaData::selectAreaLockListUpper(id, 0);
        c.locksTotal += int(locks.size());
        // The user's lock number is added as a count: with three locks, a value of 3 meets the
        // total. An area that is not open adds 0.
        c.locksOpen += open ? AreaUserData::selectAreaUser(id).open_lock_no : 0;
        // Must match dump() character for character, with no spaces, as in {"areaId":2}; the lock
        // key below also needs areaId before lockNo, the sorted order.
        const std::string areaParam = "{\"areaId\":" + std::to_string(id) + "}";
        // The first area in the list is not expected to send AreaOpen.
        if (id != AreaData::selectAreaListExcludeTutorial().front().area_id)
            expected.push_back("AreaOpen " + areaParam);
        for (const char* name : {"AreaAllClear", "AreaAllPerfect", "FirstGacha", "CollectionComplete"})
            expected.push_back(std::string(name) + " " + areaParam);
        for (const AreaLock& lock : locks)
            expected.push_back("AreaLockOpen {\"areaId\":" + std::to_string(id) +
                               ",\"lockNo\":" + std::to_string(lock.lock_no) + "}");
    }
    c.characters = queryInt("select count(*) from chara_user");
    c.charactersTotal = queryInt("select count(*) from chara");
    // Counts distinct pairs of character and talk, so a talk reached by several actions counts
    // once. The colon keeps 1 and 23 apart from 12 and 3.
    c.talksTotal =
        queryInt(std::string("select count(distinct ca.chara_id || ':' || ca.target_id) ") + kResidentTalks);
    c.talksHeard =
        queryInt(std::string("select count(distinct ca.chara_id || ':' || ca.target_id) ") + kResidentTalks +
                 " and exists (select 1 from chara_talk_user t where t.chara_id = ca.chara_id and "
                 "t.talk_id = ca.target_id and t.is_shown = 1)");
    c.challengesTotal = queryInt(std::string("select count(distinct ca.action_open_param) ") +
                                 kResidentTalks + " and ca.action_open_type = 2");
    // A challenge counts as won once a talk it opens has a user row, shown or not; talks heard
    // also needs is_shown = 1.
    c.challengesWon =
        queryInt(std::string("select count(distinct ca.action_open_param) ") + kResidentTalks +
                 " and ca.action_open_type = 2 and exists (select 1 from chara_talk_user t where "
                 "t.chara_id = ca.chara_id and t.talk_id = ca.target_id)");
    expectAll(c, "areas open", c.areasOpen, c.areasTotal);
    expectAll(c, "stages perfect", c.stagesPerfect, c.stagesTotal);
    expectAll(c, "locks open", c.locksOpen, c.locksTotal);
    expectAll(c, "characters", c.characters, c.charactersTotal);
    expectAll(c, "talks heard", c.talksHeard, c.talksTotal);
    expectAll(c, "challenges won", c.challengesWon, c.challengesTotal);
    checkAnalytics(c, dataDir, expected);
    return c;
}

std::string journeyJson(const JourneyCounts& c, const JourneyLog& log, long taps, double gameSeconds,
                        double wallSeconds) {
    nlohmann::ordered_json out;
    out["stages_perfect"] = c.stagesPerfect;
    out["stages_total"] = c.stagesTotal;
    out["locks_open"] = c.locksOpen;
    out["characters"] = c.characters;
    out["talks_heard"] = c.talksHeard;
    out["challenges_won"] = c.challengesWon;
    out["taps"] = taps;
    out["game_seconds"] = int(gameSeconds);
    // Cuts to tenths without rounding: 12.37 becomes 123, then 12.3.
    out["wall_seconds"] = double(int(wallSeconds * 10)) / 10;
    out["stopped_early"] = log.stoppedEarly;
    out["stuck"] = log.stuck.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(log.stuck);
    return out.dump();
}

}  // namespace journey
