// Applying the packaged data versions: the version list, the script series, one transaction per
// version, the version records and marks, the fresh-install settings and the damaged-file rule.
#include "data/AppDataMaker.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "data/SettingsJournal.h"
#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "data/UserDefaultManager.h"
#include "data/UserRowRecovery.h"
#include "data/WallClock.h"
#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "text/StringUtil.h"

namespace fs = std::filesystem;

namespace {

SqliteManager* db() {
    return SqliteManager::getInstance();
}

// Where the database records the versions it holds; written in each version's own transaction.
constexpr const char* kCreateVersionTable =
    "create table if not exists app_data_version (version text not null primary key);";

std::string quoted(const std::string& text) {
    char* q = sqlite3_mprintf("%Q", text.c_str());
    std::string result(q ? q : "NULL");
    sqlite3_free(q);
    return result;
}

bool isVersionName(const std::string& version) {
    return !version.empty() && std::all_of(version.begin(), version.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// Runs a script of the version; any failing statement ends the version.
void runStrict(const std::string& version, const std::string& script, const std::string& sql) {
    SqliteManager::ScriptResult result = db()->execute(sql);
    if (!result.failed) return;
    if (SqliteManager::isEnvironmentFailure(result.code)) {
        throw SqliteError(db()->getDbPath(),
                          "data version " + version + ", " + script + ": " + result.message, result.code);
    }
    throw AppDataMaker::ScriptError(version, script, result.statement, result.message);
}

// Runs "init/<version>/<kind>_0.sql", _1, ... until the first number without a file.
void runSeries(const std::string& version, const char* kind) {
    auto* files = eng::FileUtils::getInstance();
    for (int n = 0;; ++n) {
        std::string script = "init/" + version + "/" + kind + "_" + std::to_string(n) + ".sql";
        if (!files->isFileExist(script)) return;
        std::string sql = files->getStringFromFile(script);
        std::replace(sql.begin(), sql.end(), '\r', ' ');
        std::replace(sql.begin(), sql.end(), '\n', ' ');
        runStrict(version, script, sql);
    }
}

std::string timestamp() {
    std::time_t now = static_cast<std::time_t>(WallClock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

AppDataMaker::ScriptError::ScriptError(const std::string& version, const std::string& script,
                                       const std::string& statement, const std::string& message)
    : std::runtime_error("data version " + version + ": " + script + ": " + message +
                         " in the statement: " + statement),
      mVersion(version),
      mScript(script),
      mStatement(statement) {}

std::vector<std::string> AppDataMaker::readVersions() {
    auto* files = eng::FileUtils::getInstance();
    std::string text = files->getStringFromFile(kVersionListPath);
    text = StringUtil::erase(StringUtil::erase(text, '\r'), '\n');
    std::string where = files->fullPathForFilename(kVersionListPath);
    std::vector<std::string> versions;
    for (const std::string& entry : StringUtil::split(text, ';')) {
        if (entry.empty()) continue;
        if (!isVersionName(entry)) {
            throw eng::FormatError(
                where,
                "\"" + entry + "\" is not a data version (letters, digits, \".\", \"_\" and \"-\" only)");
        }
        versions.push_back(entry);
    }
    if (versions.empty()) throw eng::FormatError(where, "lists no data version");
    return versions;
}

AppDataMaker::DbState AppDataMaker::inspectDatabase(std::string& problem) {
    if (!fs::exists(db()->getDbPath())) return DbState::MISSING;
    std::vector<std::string> findings;
    try {
        db()->select("pragma quick_check;", [&](sqlite3_stmt* stmt) {
            while (findings.size() < 3 && sqlite3_step(stmt) == SQLITE_ROW) {
                findings.push_back(SqliteQuery::columnText(stmt, 0));
            }
        });
    } catch (const SqliteError& e) {
        int code = e.code() & 0xff;
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) throw;
        problem = sqlite3_errstr(e.code());
        return DbState::DAMAGED;
    }
    if (findings.size() == 1 && findings[0] == "ok") return DbState::SOUND;
    problem = "SQLite's check found: ";
    for (size_t i = 0; i < findings.size(); ++i) problem += (i ? "; " : "") + findings[i];
    if (findings.empty()) problem += "nothing it could read";
    return DbState::DAMAGED;
}

std::string AppDataMaker::setAsideDamagedDatabase() {
    std::string copy;
    return setAsideDamagedDatabase(copy);
}

std::string AppDataMaker::setAsideDamagedDatabase(std::string& copy) {
    std::string problem;
    if (inspectDatabase(problem) != DbState::DAMAGED) return "";
    const std::string path = db()->getDbPath();
    copy = path + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(copy); ++n) copy = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
    // The journal belongs to the damaged file: left behind, it would be played back into the new one.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ec;
        if (!fs::exists(path + suffix)) continue;
        fs::rename(path + suffix, copy + suffix, ec);
        if (ec)
            throw eng::FileError(path + suffix, "damaged database could not be moved aside: " + ec.message());
    }
    std::cerr << "warning: the database " << path << " is damaged (" << problem << ")\n";
    // The title shows the notice in a few lines, and what was recovered follows it: SQLite's findings
    // (ASCII) are cut short there, the full text went to stderr above.
    constexpr size_t kShownProblem = 100;
    if (problem.size() > kShownProblem) problem = problem.substr(0, kShownProblem) + "...";
    std::string notice = "the database " + path + " is damaged (" + problem + "); it was kept as " + copy +
                         " and a new database was made";
    std::cerr << "warning: it was kept as " << copy << " and a new database was made\n";
    return notice;
}

std::vector<std::string> AppDataMaker::recordedVersions() {
    // Before the first version the table does not exist: the query does not prepare and nothing is recorded.
    return SqliteQuery::selectList<std::string>("select version from app_data_version;", [](sqlite3_stmt* s) {
        return SqliteQuery::columnText(s, 0);
    });
}

bool AppDataMaker::check() {
    std::vector<std::string> versions = readVersions();
    std::string problem;
    if (inspectDatabase(problem) != DbState::SOUND) return false;
    // Settings of a committed clear that a kill kept from the store: make() stores them.
    if (SettingsJournal::hasPending()) return false;
    const std::string& newest = versions.back();
    std::vector<std::string> recorded = recordedVersions();
    return UserDefaultManager::getInstance()->getIsInitVersion(newest) &&
           std::find(recorded.begin(), recorded.end(), newest) != recorded.end();
}

AppDataMaker::Result AppDataMaker::make(const ProgressCallback& progress, const StepCallback& step) {
    Result result;
    std::string damagedCopy;
    result.notice = setAsideDamagedDatabase(damagedCopy);
    const std::string path = db()->getDbPath();
    if (!fs::exists(path)) {
        std::ofstream created(path, std::ios::binary);
        if (!created) throw eng::FileError(path, "cannot create the database file");
    }

    std::vector<std::string> versions = readVersions();
    adoptUnrecordedVersions(versions);
    std::vector<std::string> recordedList = recordedVersions();
    std::set<std::string> recorded(recordedList.begin(), recordedList.end());
    auto* settings = UserDefaultManager::getInstance();
    std::vector<std::string> pending;
    for (const std::string& version : versions) {
        if (!settings->getIsInitVersion(version) || !recorded.count(version)) pending.push_back(version);
    }

    if (progress) progress(static_cast<int>(pending.size()) + 1);
    for (const std::string& version : pending) {
        try {
            make(version);
        } catch (const ScriptError& e) {
            result.ok = false;
            result.failure = e.what();
            break;
        }
        result.applied.push_back(version);
        if (step) step();
    }
    if (!result.applied.empty()) makeLast(result.applied);
    if (result.ok && !damagedCopy.empty()) {
        const std::string recovered = UserRowRecovery::recover(damagedCopy);
        result.notice += recovered.empty() ? "; no progress could be read from it" : "; " + recovered;
        std::cerr << "warning: " << (recovered.empty() ? "no progress could be read from " + damagedCopy : recovered)
                  << "\n";
    }
    if (result.ok) SettingsJournal::apply();
    if (result.ok && step) step();
    return result;
}

void AppDataMaker::adoptUnrecordedVersions(const std::vector<std::string>& versions) {
    const auto tableCount = [](const std::string& condition) {
        int count = 0;
        db()->select("select count(1) from sqlite_master where type = 'table' and " + condition + ";",
                     [&](sqlite3_stmt* s) {
                         if (sqlite3_step(s) == SQLITE_ROW) count = SqliteQuery::columnInt(s, 0);
                     });
        return count;
    };
    if (tableCount("name = 'app_data_version'") > 0) return;
    if (tableCount("name not in ('app_data_version', 'settings_journal')") == 0) return;
    // Tables but no version records: a database made before versions were recorded. Its first version ran
    // (it made the tables), and so did every version the settings mark; running them again would fail on
    // the tables they made, at every start.
    auto* settings = UserDefaultManager::getInstance();
    db()->runInTransaction([&] {
        runStrict(versions.front(), "the version record", kCreateVersionTable);
        for (const std::string& version : versions) {
            if (version != versions.front() && !settings->getIsInitVersion(version)) continue;
            runStrict(version, "the version record",
                      "insert or ignore into app_data_version (version) values (" + quoted(version) + ");");
        }
    });
}

void AppDataMaker::make(const std::string& version) {
    db()->startTransactionWithOpen();
    try {
        bool recorded = false;
        db()->select("select count(1) from app_data_version where version = " + quoted(version) + ";",
                     [&](sqlite3_stmt* stmt) {
                         recorded = sqlite3_step(stmt) == SQLITE_ROW && SqliteQuery::columnInt(stmt, 0) > 0;
                     });
        // A version the database already holds (its mark was lost) only gets its mark again.
        if (!recorded) {
            runSeries(version, "ddl");
            runSeries(version, "dml");
            runStrict(version, "the version record", kCreateVersionTable);
            runStrict(version, "the version record",
                      "insert into app_data_version (version) values (" + quoted(version) + ");");
            // The fresh install's settings commit with the first version: a kill after the commit (and
            // after the later versions, which leave nothing pending) still has the next start store them.
            if (version == kFirstVersion) SettingsJournal::record(freshInstallWrites());
        }
        db()->commitTransactionWithClose();
    } catch (...) {
        db()->rollbackTransactionWithClose();
        throw;
    }
    // Marked only once the data is committed, so a mark never stands for data that is not there.
    UserDefaultManager::getInstance()->setIsInitVersion(version);
}

std::vector<UserDefaultManager::Write> AppDataMaker::freshInstallWrites() {
    // Only what the store lacks: the first version also runs again for a database that was lost or set
    // aside, or is only marked again, and the player's volumes, area and hearts must survive that.
    using U = UserDefaultManager;
    auto* store = eng::UserDefault::getInstance();
    std::vector<U::Write> writes;
    const auto addIfAbsent = [&](const U::Write& write) {
        if (!store->hasKey(write.key)) writes.push_back(write);
    };
    addIfAbsent({U::makeKey(U::BGM_VOLUME), "0.5"});
    addIfAbsent({U::makeKey(U::SE_VOLUME), "0.5"});
    addIfAbsent(U::intWrite(U::CURRENT_AREA_ID, 1));
    addIfAbsent(U::stringWrite(U::STAMINA_RECOVERY_TIME, std::to_string(WallClock::now())));
    return writes;
}

void AppDataMaker::makeLast(const std::vector<std::string>& versions) {
    if (std::find(versions.begin(), versions.end(), kFirstVersion) == versions.end()) return;
    UserDefaultManager::getInstance()->apply(freshInstallWrites());
}
