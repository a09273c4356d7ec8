// quimbel-data: applies the pending data versions to the database of a data directory, as the title
// scene does on a first start, or only reports whether anything is pending.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/AppDataMaker.h"
#include "data/DataFolder.h"
#include "data/SqliteManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Checks or applies the pending data versions of one data directory from the command line. main
// turns the arguments into Options and passes them to run, which first sets the asset and data
// folders and then either asks AppDataMaker::check or takes the folder's lock and calls
// AppDataMaker::make. Errors in the arguments, a refused lock and exceptions from run go through
// fail, which keeps to the chosen output form.
const char* kUsage =
    "usage: quimbel-data COMMAND [--data-dir DIR] [--assets DIR]... [--json]\n"
    "  bootstrap   apply every pending data version to DIR/quimbel_puzzle.db (made when missing); refused\n"
    "              while a game runs on DIR\n"
    "  check       say whether any data version is pending (exit status 0 when none, 3 when some)\n"
    "options:\n"
    "  --data-dir DIR   the data directory (default: the game's XDG data directory)\n"
    "  --assets DIR     a folder of packaged files searched before the built-in ones (repeatable)\n"
    "  --json           print the outcome as JSON\n"
    "  --help, --version\n";

struct Options {
    std::string command;
    std::string dataDir;
    std::vector<std::string> assetDirs;
    bool json = false;
};

// Returns the status it was given, so a caller can report and leave in one statement. JSON errors
// go to standard output, where a reader of the result looks for them; plain ones go to standard
// error. Command line errors pass 2, others keep 1.
int fail(const std::string& message, bool json, int status = 1) {
    if (json) {
        std::cout << nlohmann::json{{"ok", false}, {"error", message}}.dump() << "\n";
    } else {
        std::cerr << "quimbel-data: " << message << "\n";
    }
    return status;
}

int run(const Options& options) {
    auto* files = eng::FileUtils::getInstance();
    // The order is the search order: the caller's folders come before the build's and the
    // source's, so their files are found first.
    std::vector<std::string> search = options.assetDirs;
    search.push_back(QP_BUILD_ASSETS);
    search.push_back(QP_SOURCE_ASSETS);
    files->setSearchPaths(search);
    // Set before the database path is asked for; without --data-dir the default folder stays in
    // place.
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    const std::string dbPath = SqliteManager::getInstance()->getDbPath();

    if (options.command == "check") {
        bool ready = AppDataMaker::check();
        if (options.json) {
            std::cout << nlohmann::json{{"ok", true}, {"database", dbPath}, {"pending", !ready}}.dump()
                      << "\n";
        } else {
            std::cout << dbPath << ": " << (ready ? "up to date" : "data versions pending") << "\n";
        }
        // The check ends here, before the lock is taken. Its 3 keeps "pending" apart from a
        // failure (1) and a bad command line (2).
        return ready ? 0 : 3;
    }

    // Changing the data while a game runs on it would have the game's settings in memory write over it.
    const std::string locked = DataFolder::lock(files->getWritablePath());
    // An empty string means the lock was obtained; otherwise it holds the reason for the refusal.
    if (!locked.empty()) return fail(locked, options.json);

    int total = 0, done = 0;
    // The first callback stores the number of steps and the second runs once per finished step.
    // Progress goes to standard error, so standard output holds only the outcome.
    AppDataMaker::Result result = AppDataMaker::make([&](int steps) { total = steps; },
                                                     [&] {
                                                         ++done;
                                                         if (!options.json)
                                                             std::cerr << "step " << done << " / " << total
                                                                       << "\n";
                                                     });
    if (options.json) {
        nlohmann::json out{{"ok", result.ok}, {"database", dbPath}, {"applied", result.applied}};
        if (!result.ok) out["error"] = result.failure;
        // A notice is independent of success and can accompany either outcome.
        if (!result.notice.empty()) out["notice"] = result.notice;
        std::cout << out.dump() << "\n";
    } else {
        if (!result.notice.empty()) std::cerr << "quimbel-data: " << result.notice << "\n";
        if (!result.ok) std::cerr << "quimbel-data: " << result.failure << "\n";
        std::string applied;
        // The separator goes before each version but the first, so two versions a and b give "a,
        // b".
        for (const std::string& v : result.applied) applied += (applied.empty() ? "" : ", ") + v;
        std::cout << dbPath << ": " << (applied.empty() ? "nothing applied" : "applied " + applied) << "\n";
    }
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool json = false;
    // Looks for --json ahead of the real parsing, so that an error in an argument before it is
    // also printed as JSON.
    for (int i = 1; i < argc; ++i) json = json || std::string(argv[i]) == "--json";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> std::string {
            // The exception is caught inside the loop below and becomes status 2.
            if (i + 1 >= argc) throw std::invalid_argument(std::string(name) + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (arg == "--version") {
                std::cout << "quimbel-data " << QP_VERSION << "\n";
                return 0;
            } else if (arg == "--json") {
                options.json = true;
            } else if (arg == "--data-dir") {
                options.dataDir = value("--data-dir");
            } else if (arg == "--assets") {
                options.assetDirs.push_back(value("--assets"));
            } else if (options.command.empty() && (arg == "bootstrap" || arg == "check")) {
                // Only one command is taken: in "check bootstrap" the second word falls through to
                // the unknown argument error.
                options.command = arg;
            } else {
                return fail("unknown argument \"" + arg + "\"\n" + kUsage, json, 2);
            }
        } catch (const std::invalid_argument& e) {
            return fail(e.what(), json, 2);
        }
    }
    if (options.command.empty()) return fail(std::string("no command given\n") + kUsage, json, 2);
    try {
        return run(options);
    } catch (const std::exception& e) {
        return fail(e.what(), options.json);
    }
}
