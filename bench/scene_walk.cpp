// The scene walk: the real game in a desktop window (software GL under xvfb-run without a display), paced
// at 60 frames a second like the desktop loop, goes through every scene change a player makes (title ->
// tutorial area -> map, map -> stage -> map, a resident's talk on the map, map -> capsule machine, map ->
// collection, the area switches) and then repeats the walk over every area for a ten-round soak.
//
// Per change it reports the longest frame of the game's own work (the request, update, draw list and GPU
// submission, without the buffer swap) as the game thread's CPU time and as wall time (which includes
// whatever time the machine gives other processes), the time from the request to the first frame that
// shows the new scene, and the resident memory once the change has settled. The last line is a JSON
// summary, frame times in game-thread CPU time, the ratio the memory after the last round over that after
// the first map view:
//   {"max_frame_ms": ..., "first_map_ms": ..., "rss_ratio": ..., "rss_rounds_mb": [...],
//    "max_frame_wall_ms": ..., "first_map_wall_ms": ..., "own_rss_ratio": ...}
// (own_rss_ratio is the same ratio without mapped files' pages, which swing with the machine's other load.)
// Usage: scene_walk [--rounds N] [--quiet] [--verbose]   (--verbose: what each frame over 16 ms, or 8 ms of CPU, spent)
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameEmbedding.h"
#include "engine/base/Error.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/embed/Embedding.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"
#include "walk/SceneWalkChanges.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Resident memory, and the part of it that is the process's own (not pages of mapped files, such as the
// graphics driver's code, which the system may drop and read again when other processes need memory).
struct Resident {
    double totalMb = 0;
    double privateMb = 0;
};

Resident resident() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, total = 0, shared = 0;
    statm >> pages >> total >> shared;
    const double mbPerPage = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return {double(total) * mbPerPage, double(total - shared) * mbPerPage};
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the calling thread: what the game thread itself spent, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct FrameTime {
    double wallMs = 0, cpuMs = 0;
    void keepLonger(const FrameTime& other) {
        wallMs = std::max(wallMs, other.wallMs);
        cpuMs = std::max(cpuMs, other.cpuMs);
    }
};

struct ChangeResult {
    std::string name;
    FrameTime maxFrame;
    double firstFrameMs = -1;  // request to the first frame showing the new scene
    Resident rss;
};

std::unique_ptr<eng::AudioBackend> openAudio() {
    try {
        return std::make_unique<eng::desktop::SdlAudio>();
    } catch (const eng::EngineError& e) {
        std::fprintf(stderr, "scene walk: %s (running without sound)\n", e.what());
        return nullptr;
    }
}

class Walk {
public:
    Walk(bool quiet, bool verbose)
        : mQuiet(quiet), mVerbose(verbose), mWindow(eng::desktop::DesktopWindow::Options{"scene walk", 375, 667, false, false}) {}

    // Starts the game in the window as the desktop host does (sound, GL, pictures decoded and settings
    // written in the background), with the packaged files of this build and a fresh data folder.
    void launch(const std::string& dataDir) {
        eng::EmbedConfig config;
        config.assetDirs = {QP_BUILD_ASSETS};
        config.dataDir = dataDir;
        config.surface = mWindow.drawableSize();
        config.audio = openAudio();
        config.glLoader = &eng::desktop::DesktopWindow::procAddress;
        config.decodeInBackground = true;
        config.writeSettingsInBackground = true;
        mGame = GameEmbedding::create(std::move(config));
    }
    void end() { mGame.reset(); }

    // One frame as the desktop loop makes it; `request` runs inside the frame, as a touch handler would.
    FrameTime frame(const std::function<void()>& request = {}) {
        const double cpuStart = threadCpuMs();
        auto work = Clock::now();
        if (request) request();
        auto update = Clock::now();
        auto render = update;
        if (mGame) {
            mDirector->mainLoop(float(mDirector->getAnimationInterval()));
            render = Clock::now();
            mGame->redraw();
        }
        const FrameTime time{msSince(work), threadCpuMs() - cpuStart};
        if (mVerbose && (time.wallMs > 16 || time.cpuMs > 8)) {
            const eng::gles2::RenderStats none;
            const eng::gles2::RenderStats& stats = mGame ? mGame->renderer()->stats() : none;
            std::printf("  slow frame %d%s: %.1f ms (%.1f ms CPU): request %.1f, update and draw list %.1f, GPU "
                        "submission %.1f (%u uploads, %u of labels), from %.6f s\n",
                        mFrameInChange, mDirector->isInTransition() ? " (fading)" : "", time.wallMs, time.cpuMs,
                        std::chrono::duration<double, std::milli>(update - work).count(),
                        std::chrono::duration<double, std::milli>(render - update).count(), msSince(render),
                        stats.textureUploads, stats.labelUploads,
                        std::chrono::duration<double>(work.time_since_epoch()).count());
        }
        ++mFrameInChange;
        mWindow.swap();
        mNextFrame += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(mDirector->getAnimationInterval()));
        auto now = Clock::now();
        if (mNextFrame > now)
            std::this_thread::sleep_for(mNextFrame - now);
        else
            mNextFrame = now;
        return time;
    }

    // Runs a scene change: the request, then frames until the fade has ended and `settleFrames` more.
    ChangeResult change(const std::string& name, const std::function<void()>& request, int settleFrames = 60) {
        ChangeResult result;
        result.name = name;
        eng::Scene* before = mDirector->getRunningScene();
        mFrameInChange = 0;
        auto start = Clock::now();
        result.maxFrame = frame(request);
        int settled = 0;
        for (int i = 0; i < 60 * 30 && settled < settleFrames; ++i) {
            result.maxFrame.keepLonger(frame());
            eng::Scene* running = mDirector->getRunningScene();
            auto* fade = dynamic_cast<eng::TransitionFade*>(running);
            if (result.firstFrameMs < 0 && showsNewScene(before, fade)) result.firstFrameMs = msSince(start);
            if (!fade && running != before) ++settled;
        }
        result.rss = resident();
        if (!mQuiet)
            std::printf("%-34s max frame %7.2f ms CPU %7.2f ms wall   new scene after %7.1f ms   rss %6.1f MB"
                        " (own %6.1f)\n",
                        name.c_str(), result.maxFrame.cpuMs, result.maxFrame.wallMs, result.firstFrameMs,
                        result.rss.totalMb, result.rss.privateMb);
        return result;
    }

    // A change that is not a scene change (a talk opening on the map): `frames` frames from the request.
    ChangeResult onMap(const std::string& name, const std::function<void()>& request, int frames) {
        ChangeResult result;
        result.name = name;
        mFrameInChange = 0;
        auto start = Clock::now();
        result.maxFrame = frame(request);
        result.firstFrameMs = msSince(start);
        for (int i = 0; i < frames; ++i) result.maxFrame.keepLonger(frame());
        result.rss = resident();
        if (!mQuiet)
            std::printf("%-34s max frame %7.2f ms CPU %7.2f ms wall   %30s rss %6.1f MB (own %6.1f)\n",
                        name.c_str(), result.maxFrame.cpuMs, result.maxFrame.wallMs, "", result.rss.totalMb,
                        result.rss.privateMb);
        return result;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

private:
    // The fade shows its incoming scene from its middle on; a change without a fade shows it at once.
    bool showsNewScene(eng::Scene* before, eng::TransitionFade* fade) const {
        if (!fade) return mDirector->getRunningScene() != before;
        return fade->isShowingInScene();
    }

    bool mQuiet, mVerbose;
    eng::desktop::DesktopWindow mWindow;
    std::unique_ptr<eng::Embedding> mGame;
    eng::Director* mDirector = eng::Director::getInstance();
    Clock::time_point mNextFrame = Clock::now();
    int mFrameInChange = 0;  // frames since the change's request, for --verbose
};

std::string jsonList(const std::vector<double>& values) {
    std::string out = "[";
    char buffer[32];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.1f", i ? ", " : "", values[i]);
        out += buffer;
    }
    return out + "]";
}

int run(int rounds, bool quiet, bool verbose) {
    const fs::path data = fs::temp_directory_path() / ("qp-scene-walk-" + std::to_string(getpid()));
    fs::create_directories(data);
    DesktopHost::install("noload");

    Walk walk(quiet, verbose);
    std::vector<ChangeResult> results;
    // Launching (the sounds preloaded, the database made) is not a scene change: shown, not counted.
    auto* director = eng::Director::getInstance();
    results.push_back(walk.change("start -> title", [&] { walk.launch(data.string()); }));
    // A tap on the title: the data versions are applied on the title's worker, then the scene changes.
    const eng::Vec2 middle(375, 667);
    walk.frame([&] { director->getEventDispatcher()->dispatchTouches(eng::TouchPhase::Began, {{0, middle}}); });
    results.push_back(walk.change("title -> tutorial area", [&] {
        director->getEventDispatcher()->dispatchTouches(eng::TouchPhase::Ended, {{0, middle}});
    }));
    const scenewalk::Change firstMap = scenewalk::firstMapView();
    results.push_back(walk.change(firstMap.name, firstMap.request, firstMap.frames));
    const FrameTime firstMapFrame = results.back().maxFrame;
    const Resident firstMapRss = results.back().rss;
    const std::vector<int> areaIds = scenewalk::openEveryArea();

    std::vector<double> roundMb;
    Resident lastRound;
    FrameTime maxFrame;
    for (size_t i = 1; i < results.size(); ++i) maxFrame.keepLonger(results[i].maxFrame);
    for (int round = 1; round <= rounds; ++round) {
        if (!quiet) std::printf("-- round %d\n", round);
        for (int areaId : areaIds) {
            std::vector<ChangeResult> step;
            for (const scenewalk::Change& c : scenewalk::roundIn(areaId)) {
                if (c.prepare) c.prepare();
                step.push_back(c.sceneChange ? walk.change(c.name, c.request, c.frames)
                                             : walk.onMap(c.name, c.request, c.frames));
            }
            for (const ChangeResult& r : step) maxFrame.keepLonger(r.maxFrame);
            if (round == 1) results.insert(results.end(), step.begin(), step.end());
        }
        lastRound = resident();
        roundMb.push_back(lastRound.totalMb);
        if (!quiet) std::printf("-- round %d: rss %.1f MB (own %.1f)\n", round, lastRound.totalMb, lastRound.privateMb);
    }
    walk.end();
    std::error_code ignored;
    fs::remove_all(data, ignored);

    const double ratio = roundMb.empty() ? 0 : lastRound.totalMb / firstMapRss.totalMb;
    const double ownRatio = roundMb.empty() ? 0 : lastRound.privateMb / firstMapRss.privateMb;
    std::printf("{\"max_frame_ms\": %.2f, \"first_map_ms\": %.2f, \"rss_ratio\": %.3f, \"rss_rounds_mb\": %s, "
                "\"max_frame_wall_ms\": %.2f, \"first_map_wall_ms\": %.2f, \"own_rss_ratio\": %.3f}\n",
                maxFrame.cpuMs, firstMapFrame.cpuMs, ratio, jsonList(roundMb).c_str(), maxFrame.wallMs,
                firstMapFrame.wallMs, ownRatio);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each change's line as it comes
    int rounds = 10;
    bool quiet = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--quiet")) {
            quiet = true;
        } else if (!std::strcmp(argv[i], "--verbose")) {
            verbose = true;
        } else {
            std::fprintf(stderr, "usage: scene_walk [--rounds N] [--quiet] [--verbose]\n");
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "scene walk: no display (run it under xvfb-run, as ./dev bench does)\n");
        return 1;
    }
    try {
        return run(rounds, quiet, verbose);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene walk: %s\n", e.what());
        return 1;
    }
}
