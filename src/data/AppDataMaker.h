// Makes and upgrades the database from the packaged SQL scripts. "init/version.txt" lists the data
// versions, oldest first, separated by ";" (line breaks are ignored); each version has numbered scripts
// "init/<version>/ddl_<n>.sql" then "init/<version>/dml_<n>.sql", run from n = 0 until the first missing
// number. Every pending version runs in one transaction of its own.
//
// A version is applied when the database records it (table app_data_version, written in the version's
// own transaction) and the settings store holds its mark "IsInitVersion_<version>". The record in the
// database is what makes the two agree after a crash between the commit and the mark, a lost settings
// file, or a database that was set aside: whatever the database lacks runs again.
//
// A statement that fails rolls its whole version back: no mark is set, the failing script and statement
// are reported, and the next start tries again. A database file that is damaged (not a database, or
// failing SQLite's quick check) is moved aside to a copy beside it and a new database is made, into which
// the player's rows that still read in the copy are carried (UserRowRecovery).
//
// Threads: make runs on a worker thread (the title scene's); it calls its callbacks on that thread, so
// they must post any scene work to the engine thread. Unrecoverable failures (open, begin, commit, a
// missing or malformed version list, a script that cannot be read) are thrown from make; the worker must
// catch them and hand them to the engine thread.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/UserDefaultManager.h"

class AppDataMaker {
public:
    using ProgressCallback = std::function<void(int stepCount)>;
    using StepCallback = std::function<void()>;

    static constexpr const char* kVersionListPath = "init/version.txt";
    // The first data version; its presence among the pending versions marks a fresh install.
    static constexpr const char* kFirstVersion = "1.0.1";

    // A statement of a version's scripts failed; the version was rolled back.
    class ScriptError : public std::runtime_error {
    public:
        ScriptError(const std::string& version, const std::string& script, const std::string& statement,
                    const std::string& message);
        const std::string& version() const { return mVersion; }
        const std::string& script() const { return mScript; }
        const std::string& statement() const { return mStatement; }

    private:
        std::string mVersion, mScript, mStatement;
    };

    // What a bulk make did, in words the title scene can show.
    struct Result {
        bool ok = true;
        std::vector<std::string> applied;  // versions applied in this run, in order
        std::string failure;               // when not ok: the version, script and statement that failed
        std::string notice;                // a damaged database was set aside: what and where the copy is
    };

    // True when nothing is pending: the database file is sound and holds the newest version, and that
    // version is marked in the settings.
    static bool check();

    // Applies every pending version. Calls `progress` once, first, with the number of step calls to come
    // (pending versions + 1), then `step` after each applied version and once at the end. When a version
    // fails, the later versions are not tried and no further step is called; the result says what failed.
    static Result make(const ProgressCallback& progress, const StepCallback& step);
    // Applies one version in one transaction and marks it. Throws ScriptError when a statement fails.
    static void make(const std::string& version);
    // Writes the fresh-install settings the store lacks when the first version is among the given ones.
    static void makeLast(const std::vector<std::string>& versions);

    // The versions of the packaged list, in order. Throws eng::FormatError naming the file for an empty
    // list or an entry that is not a version name (letters, digits, ".", "_", "-").
    static std::vector<std::string> readVersions();

    // Moves a damaged database file (and its journal) aside and returns what was done, or "" when the file
    // is missing or sound. Throws SqliteError when the file cannot be read for another reason.
    static std::string setAsideDamagedDatabase();

private:
    // The fresh-install settings the store lacks: the volumes, the current area, the hearts' time.
    static std::vector<UserDefaultManager::Write> freshInstallWrites();
    // Also gives the path of the copy.
    static std::string setAsideDamagedDatabase(std::string& copy);
    // Records the versions a database made before version records evidently holds (see the .cpp).
    static void adoptUnrecordedVersions(const std::vector<std::string>& versions);
    enum class DbState { MISSING, SOUND, DAMAGED };
    static DbState inspectDatabase(std::string& problem);
    static std::vector<std::string> recordedVersions();
};
