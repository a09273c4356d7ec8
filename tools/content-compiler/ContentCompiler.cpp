// Compiling the content into the data scripts.
#include "ContentCompiler.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "ContentReader.h"
#include "ContentSql.h"
#include "data/MsgData.h"
#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "stagelib/Checker.h"
#include "stagelib/GameHost.h"
#include "stagelib/JsonSource.h"
#include "stagelib/SourceError.h"
#include "stagelib/StageFiles.h"
#include "stagelib/StageJson.h"

namespace content {

namespace fs = std::filesystem;

// Takes a content folder through fixed steps: read, check, render as SQL, run by the game's loader
// from a staging folder, compare what comes back, check the stages, publish. Findings gather in
// one issue list, and an error there ends the run before the next step, so init/ is not touched
// until the rest has passed. ok() is that gate: warnings do not count, so a run with nothing but
// warnings still publishes and hands them back beside the list of written files.
bool CompileResult::ok() const {
    for (const Issue& i : issues) {
        if (!i.warning) return false;
    }
    return true;
}

std::string formatIssue(const Issue& issue) {
    return issue.pos.describe() + (issue.warning ? ": warning: " : ": error: ") + issue.message;
}

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    // Opening a stream does not create folders, so the version folder has to exist first.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    // Tested after close() because buffered bytes may reach the disk only then; a full disk would
    // go unnoticed if the stream were tested earlier.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Stage records compare by what the game reads back.
nlohmann::ordered_json comparable(stagetool::StageRecord r) {
    // Where a stage was written is known to the content alone, so it must not count as a
    // difference between the two records.
    r.origin = {};
    r.positions.clear();
    return stagetool::stageToJson(r);
}

// The stages as the game's own loader and readers see them, against their sources.
void readBack(const Content& content, CompileResult& result) {
    std::map<int, const stagetool::StageRecord*> sources;
    for (const VersionContent& v : content.versions) {
        // A stage id given again by a later version replaces the earlier pointer. The pointers
        // reach into content, which must not change while the map is in use.
        for (const stagetool::StageRecord& s : v.stages) sources[s.stage.stage_id] = &s;
    }
    const std::vector<stagetool::StageRecord> loaded =
        stagetool::loadStagesFromDatabase(stagetool::GameHost::get().databasePath());
    size_t found = 0;
    for (const stagetool::StageRecord& s : loaded) {
        const auto it = sources.find(s.stage.stage_id);
        if (it == sources.end()) continue;
        ++found;
        if (comparable(s) != comparable(*it->second)) {
            result.issues.push_back({it->second->origin, "stage " + std::to_string(s.stage.stage_id) +
                                                             " reads back from the database as " +
                                                             comparable(s).dump()});
        }
    }
    // With 40 sources and 38 of them found among the loaded stages, the message says 2 are
    // missing. No single stage is to blame, so it points at the content folder.
    if (found != sources.size()) {
        result.issues.push_back(
            {stagetool::SourcePos{content.root},
             std::to_string(sources.size() - found) + " stages are missing from the database"});
    }
}

// The texts as the game reads them: one row per key, each holding the newest version's text.
void readBackMessages(const Content& content, CompileResult& result) {
    std::map<std::string, const Message*> newest;
    for (const VersionContent& v : content.versions) {
        // Versions run oldest first, so the last assignment leaves the newest text, the same one
        // the update statements leave in the table.
        for (const Message& m : v.messages) newest[m.key] = &m;
    }
    // Asked of the table itself: the map compared further down has one entry per key and could not
    // show a second row.
    SqliteManager::getInstance()->select(
        "select msg_key, count(*) from msg group by msg_key having count(*) > 1;", [&](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string key = SqliteQuery::columnText(s, 0);
                const auto it = newest.find(key);
                // A key the content does not give has no source line, so its issue falls back to
                // the content folder.
                result.issues.push_back(
                    {it == newest.end() ? stagetool::SourcePos{content.root} : it->second->pos,
                     "the message " + key + " has " + SqliteQuery::columnText(s, 1) +
                         " rows in the database"});
            }
        });
    const std::map<std::string, std::string> loaded = MsgData::selectMsgMap();
    for (const auto& [key, message] : newest) {
        const auto it = loaded.find(key);
        if (it == loaded.end() || it->second != message->text) {
            result.issues.push_back(
                {message->pos, "the message " + key + " reads back from the database as " +
                                   (it == loaded.end() ? "nothing" : "\"" + it->second + "\"")});
        }
    }
}

}  // namespace

// Problems in the content come back as issues, while a script that cannot be written throws out of
// this function. The caller has to handle both.
CompileResult compileContent(const CompileOptions& options) {
    CompileResult result;
    Content content;
    std::vector<stagetool::MessageRequest> requests;
    try {
        content = readContent(options.contentDir);
        const std::string list = options.contentDir + "/message_requests.txt";
        requests = stagetool::parseMessageRequests(stagetool::readSourceFile(list), list);
    } catch (const stagetool::SourceError& e) {
        // Reading stops at the first problem, so this result holds exactly one issue.
        result.issues.push_back({e.pos(), e.message()});
        return result;
    }
    for (const VersionContent& v : content.versions) result.stages += v.stages.size();
    result.issues = checkContent(content, CheckInputs{requests, options.assetDirs});
    if (!result.ok()) return result;

    // The scripts go to a staging folder first; the game's loader runs them from there.
    const fs::path staging = fs::path(options.outDir) / ("init-staging-" + std::to_string(getpid()));
    // The folder name carries the process id, which keeps two runs into one output folder apart.
    // Ids are reused, though, so a leftover folder of the same name is cleared first.
    fs::remove_all(staging);
    std::string versionList;
    std::vector<std::pair<std::string, std::string>> files;  // path under init/, text
    std::set<std::string> messageKeys;                       // given by the versions written so far
    for (const VersionContent& v : content.versions) {
        versionList += v.version + ";\n";
        // Rendered before this version's own keys join the set. The other way round, a new message
        // would become an update that matches no row.
        const std::vector<std::string> scripts = versionScripts(v, messageKeys);
        for (const Message& m : v.messages) messageKeys.insert(m.key);
        for (size_t n = 0; n < scripts.size(); ++n) {
            // The position in the list is the script number, so a version "1.0" gets 1.0/dml_0.sql
            // for stages up to 1.0/dml_4.sql for user rows.
            files.emplace_back(v.version + "/dml_" + std::to_string(n) + ".sql", scripts[n]);
        }
    }
    files.emplace_back("version.txt", versionList);
    for (const auto& [path, text] : files) writeFile(staging / "init" / path, text);

    // Removes the staging folder on each way out from here, early returns and exceptions included.
    // The error code overload is needed because an exception leaving a destructor ends the
    // program.
    struct RemoveStaging {
        fs::path path;
        ~RemoveStaging() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeStaging{staging};

    stagetool::GameHost& host = stagetool::GameHost::get();
    try {
        host.remakeData(staging.string());
        readBack(content, result);
        readBackMessages(content, result);
    } catch (const std::exception& e) {
        result.issues.push_back(
            {stagetool::SourcePos{options.contentDir}, std::string("the data scripts: ") + e.what()});
    }
    if (!result.ok()) return result;

    // The slowest check comes last, after the cheaper ones have had their chance to end the run.
    if (options.checkStages) {
        std::vector<stagetool::StageRecord> stages;
        for (const VersionContent& v : content.versions)
            stages.insert(stages.end(), v.stages.begin(), v.stages.end());
        for (const stagetool::CheckReport& report : stagetool::checkStages(stages)) {
            const std::string name = "stage " + std::to_string(report.stageId) + ": ";
            for (const auto& e : report.errors) result.issues.push_back({e.pos, name + e.message, false});
            for (const auto& w : report.warnings) result.issues.push_back({w.pos, name + w.message, true});
        }
        if (!result.ok()) return result;
    }

    // Publish: the scripts move into init/, and scripts left from an earlier run that this one did not
    // write go, since the loader runs every script number it finds; so do those of a version the list
    // no longer names (its folder too once empty), so that nothing stale is packaged.
    const fs::path init = fs::path(options.outDir) / "init";
    // Holds paths such as "1.0/dml_0.sql", the same form that is built below from folder and file
    // name; the two must stay alike for the lookup to match.
    std::set<std::string> written;
    for (const auto& [path, text] : files) written.insert(path);
    // Paths are collected first and removed afterwards, so no folder changes while it is being
    // iterated.
    std::vector<fs::path> stale, folders;
    std::error_code ec;
    if (fs::is_directory(init, ec)) {
        for (const auto& folder : fs::directory_iterator(init)) {
            if (!folder.is_directory()) continue;
            folders.push_back(folder.path());
            for (const auto& entry : fs::directory_iterator(folder.path())) {
                // A file with another name is left alone, and it also keeps its folder from
                // counting as empty.
                static const std::regex script("dml_[0-9]+\\.sql");
                const std::string name = entry.path().filename().string();
                const std::string path = folder.path().filename().string() + "/" + name;
                if (std::regex_match(name, script) && !written.count(path)) stale.push_back(entry.path());
            }
        }
    }
    for (const fs::path& path : stale) fs::remove(path);
    for (const fs::path& folder : folders) {
        if (fs::is_empty(folder, ec)) fs::remove(folder, ec);
    }
    // The texts are written again from memory. version.txt is last in the list, so the version
    // list changes after the scripts it names are in place.
    for (const auto& [path, text] : files) {
        writeFile(init / path, text);
        result.written.push_back("init/" + path);
    }
    return result;
}

}  // namespace content
