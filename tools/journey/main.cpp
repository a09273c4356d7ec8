// quimbel-journey: plays the shipped game from a fresh install to its end through the game's own input,
// headless, then checks what the player's store holds. Prints progress as it goes and, as its last line,
// a JSON summary; exits 0 when everything was reached, 1 when something was not or the game got stuck,
// 2 for a bad command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Hands.h"
#include "Journey.h"
#include "JourneyReport.h"
#include "app/GameEmbedding.h"
#include "data/WallClock.h"
#include "engine/headless/Harness.h"
#include "host/desktop/DesktopHost.h"
#include "random/RandomUtil.h"

namespace {

// Runs one journey from the command line and turns its outcome into an exit status. parse fills
// Options, freshDataDir settles on an empty folder, and main then sets up the clock, the random
// seed and the video host before it creates the game, wraps it in a harness and lets Journey play
// it. The clock source and the journey's moveClock share main's local counters by reference, so a
// jump made by the journey shows in the game's time. Afterwards the store is counted, and the
// faults together with the log's stuck text decide the result.
const char* kUsage =
    "usage: quimbel-journey [options]\n"
    "  --data-dir DIR     play in DIR (it must be empty or absent; default: a new folder under /tmp)\n"
    "  --assets DIR       the packaged-assets folder (repeatable, searched in order; default: the build's)\n"
    "  --mode MODE        perfect: every stage cleared perfectly at once (default);\n"
    "                     replay: every stage first cleared with a spare move, perfected later\n"
    "  --max-wait N       the most frames the game may take to offer something to do (default 3600)\n"
    "  --seed N           the game's random seed (default 1), so a journey can be replayed\n"
    "  --stop-after A:N   end on the map as soon as stage N of area A is cleared (a player's progress up\n"
    "                     to there, for screenshots of the real game); the end checks are skipped\n"
    "  --days-ago D       start the game's clock D days before the real one (default 0), so that the\n"
    "                     moments the game stores (hearts, the daily draw) lie in the past when the\n"
    "                     real game opens the data folder afterwards\n"
    "  --verbose          log every action\n"
    "  --help             show this help\n";

struct Options {
    std::string dataDir;
    std::vector<std::string> assets;
    journey::JourneyOptions journey;
    bool help = false;
    uint32_t seed = 1;
    long daysAgo = 0;
};

// Reads the arguments from left to right and stops at the first bad one, with the reason in error.
// A repeated option replaces its earlier value, except --assets, which adds a folder each time.
// --help only sets a flag, so a bad argument after it still makes the call fail.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop's own step then passes over it. On null the error
        // is already set and the caller only has to return false.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--verbose") {
            o.journey.verbose = true;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v) return false;
            o.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = value();
            if (!v) return false;
            o.assets.push_back(std::filesystem::absolute(v).string() + "/");
        } else if (arg == "--mode") {
            const char* v = value();
            if (!v) return false;
            const std::string mode = v;
            if (mode != "perfect" && mode != "replay") {
                error = "--mode must be perfect or replay, not '" + mode + "'";
                return false;
            }
            o.journey.perfectFirst = mode == "perfect";
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return false;
            char* end = nullptr;
            const unsigned long n = std::strtoul(v, &end, 10);
            // The first test refuses trailing characters, as in 12x; the second refuses an empty
            // value, where end already stands on the terminator and the first test sees nothing
            // wrong.
            if (*end || !*v) {
                error = "--seed must be a number, not '" + std::string(v) + "'";
                return false;
            }
            o.seed = uint32_t(n);
        } else if (arg == "--stop-after") {
            const char* v = value();
            if (!v) return false;
            int area = 0, stageNo = 0;
            char tail = 0;
            // The extra %c catches anything after the second number: 3:12 fills two fields and
            // passes, 3:12x fills three and is refused, and a lone 3 fills only one.
            if (std::sscanf(v, "%d:%d%c", &area, &stageNo, &tail) != 2 || area <= 0 || stageNo <= 0) {
                error = "--stop-after needs AREA:STAGE_NO with whole numbers above 0, not '" +
                        std::string(v) + "'";
                return false;
            }
            o.journey.stopArea = area;
            o.journey.stopStageNo = stageNo;
        } else if (arg == "--days-ago") {
            const char* v = value();
            if (!v) return false;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            if (*end || !*v || n < 0 || n > 3650) {
                error = "--days-ago must be a number of days from 0 to 3650, not '" + std::string(v) + "'";
                return false;
            }
            o.daysAgo = n;
        } else if (arg == "--max-wait") {
            const char* v = value();
            if (!v) return false;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // An empty value needs no test of its own here: strtol gives 0 for it, which the lower
            // bound refuses.
            if (*end || n <= 0) {
                error = "--max-wait must be a positive number of frames, not '" + std::string(v) + "'";
                return false;
            }
            o.journey.maxWaitFrames = int(n);
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

// Returns the folder to play in, or an empty string with the reason in error. A folder that exists
// but is empty is accepted.
std::string freshDataDir(const std::string& asked, std::string& error) {
    namespace fs = std::filesystem;
    if (asked.empty()) {
        std::string pattern = (fs::temp_directory_path() / "qp-journey-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer that
        // ends in a null character.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            error = "cannot make a data folder under " + fs::temp_directory_path().string();
            return {};
        }
        return buffer.data();
    }
    std::error_code ec;
    if (fs::exists(asked, ec) && !fs::is_empty(asked, ec)) {
        error = "the data folder " + asked + " is not empty: a journey starts from a fresh install";
        return {};
    }
    // For a folder that is already there this does nothing and reports no error.
    fs::create_directories(asked, ec);
    if (ec) {
        error = "cannot make the data folder " + asked + ": " + ec.message();
        return {};
    }
    return fs::absolute(asked).string();
}

}  // namespace

// A bad command line or an unusable data folder ends with 2, before the game is created. An
// exception during play ends with 1, the same status as a journey with faults.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        std::cerr << "quimbel-journey: " << error << "\n" << kUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    const std::string dataDir = freshDataDir(options.dataDir, error);
    if (dataDir.empty()) {
        std::cerr << "quimbel-journey: " << error << "\n";
        return 2;
    }
    std::vector<std::string> search = options.assets;
    // Folders given with --assets replace the build's folder; they are not added to it.
    if (search.empty()) search = {QP_BUILD_ASSETS};
    std::cout << "journey: data folder " << dataDir << std::endl;

    const auto wallStart = std::chrono::steady_clock::now();
    try {
        // The game's clock runs with the frames played, and jumps when the journey waits a day.
        const int64_t start = WallClock::now() - int64_t(options.daysAgo) * 24 * 60 * 60;
        int64_t jumped = 0;
        long frames = 0;
        // Sixty frames make one second and the division drops the rest, so 150 frames move the
        // clock by 2 seconds. The source reads the counters at each call and must not outlive
        // them.
        WallClock::setSource([&] { return start + jumped + frames / 60; });
        options.journey.moveClock = [&](int64_t seconds) { jumped += seconds; };
        // Seeded before the game is created, so that random numbers drawn during its start also
        // follow the seed.
        RandomUtil::seed(options.seed);

        // The game starts as every host starts it: through its embedding, here without a renderer, with the
        // desktop host answering every video as watched.
        DesktopHost::install("reward");
        eng::EmbedConfig config;
        config.assetDirs = search;
        // The game gets the folder with a closing slash; countJourney gets it without one and adds
        // its own.
        config.dataDir = dataDir + "/";
        eng::Harness harness(GameEmbedding::create(std::move(config)));
        journey::Hands hands(harness, &frames);
        journey::Journey walk(hands, options.journey);
        const journey::JourneyLog log = walk.run();
        // A journey stopped on purpose has not reached the end, so the end checks do not apply.
        journey::JourneyCounts counts = journey::countJourney(dataDir);
        // Only the faults are dropped. The counts stay, because the JSON line prints them after an
        // early stop too.
        if (log.stoppedEarly) counts.faults.clear();
        // A stop that was asked for but not reached is a fault in itself, even when the journey
        // went on to complete everything else.
        if (options.journey.stopArea > 0 && !log.stoppedEarly)
            counts.faults.push_back("--stop-after: stage " + std::to_string(options.journey.stopStageNo) +
                                    " of area " + std::to_string(options.journey.stopArea) +
                                    " was never cleared");
        for (const std::string& fault : counts.faults) std::cout << "missing: " << fault << "\n";
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::cout << journey::journeyJson(counts, log, hands.taps(), hands.frames() / 60.0, wall)
                  << std::endl;
        // The source refers to locals of this block, so it is taken away before they go out of
        // scope.
        WallClock::setSource(nullptr);
        // Both tests are needed: a journey that got stuck fails even if the list of faults is
        // empty.
        return log.stuck.empty() && counts.faults.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "quimbel-journey: fatal error: " << e.what() << "\n";
        return 1;
    }
}
