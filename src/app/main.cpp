// The game executable: reads the command line, sets up files and runs the game in a window or headless.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/PlayStage.h"
#include "app/StartFolders.h"
#include "data/DataFolder.h"
#include "engine/headless/HeadlessRun.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/DesktopHost.h"
#if QP_HAVE_DESKTOP
#include "engine/desktop/DesktopRun.h"
#endif

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int run(const CommandLine& cl) {
    auto* files = eng::FileUtils::getInstance();
    // Relative folders are taken from the working directory, as a user typing them expects.
    files->setSearchPaths(StartFolders::assetSearchPaths(
        cl.assetDirs, StartFolders::packageCandidates(eng::executableFolder())));
    const std::string dataDir = cl.dataDir.empty() ? eng::FileUtils::defaultWritablePath()
                                                   : std::filesystem::absolute(cl.dataDir).string();
    StartFolders::checkDataFolder(dataDir);  // here, so a bad folder fails before anything runs
    files->setWritablePath(dataDir);
    if (cl.run.verbose) {
        for (const std::string& path : files->getSearchPaths())
            std::cerr << "packaged files: " << path << "\n";
        std::cerr << "data directory: " << dataDir << "\n";
    }
    // One game process per data folder, held until the process ends.
    const std::string locked = DataFolder::lock(dataDir);
    if (!locked.empty()) {
        std::cerr << "quimbel-puzzle: " << locked << "\n";
        return 1;
    }

    DesktopHost::install(cl.ads);
    auto app = std::make_unique<AppDelegate>();
    eng::RunOptions runOptions = cl.run;
    if (!cl.playStage.empty()) {
        PlayStage::Options play;
        std::string error;
        PlayStage::parseTarget(cl.playStage, play.area, play.stageNo, error);
        if (!cl.moves.empty()) PlayStage::parseMoves(cl.moves, play.moves, error);
#if QP_HAVE_DESKTOP
        const bool headless = cl.headless || !hasDisplay();
#else
        const bool headless = true;
#endif
        play.quitWhenDone = headless && !play.moves.empty();
        // A scripted headless play ends when it has settled; the frame count is only a safety cap.
        if (play.quitWhenDone && runOptions.frames < 0) runOptions.frames = 60 * 60 * 10;
        app->setStartAction([play] { PlayStage::start(play); });
    }
    eng::EmbedConfig config;
    config.dataDir = dataDir;
#if QP_HAVE_DESKTOP
    if (!cl.headless) {
        if (hasDisplay()) return eng::desktop::run(std::move(app), std::move(config), runOptions);
        std::cerr << "no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n";
    }
#else
    if (!cl.headless) std::cerr << "this build has no desktop backend: running headless\n";
#endif
    // A headless run draws nothing, so the picture asked for could not be written.
    if (!runOptions.screenshotPath.empty()) {
        std::cerr << "quimbel-puzzle: --screenshot needs a display, and this run is headless (run under "
                     "xvfb-run)\n";
        return 2;
    }
    if (!runOptions.scriptPath.empty()) {
        std::cerr
            << "quimbel-puzzle: --script needs a display, and this run is headless (run under xvfb-run)\n";
        return 2;
    }
    return eng::runHeadless(std::move(app), std::move(config), runOptions);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    CommandLine cl = CommandLine::parse(argc, argv, error);
    if (!error.empty()) {
        std::cerr << "quimbel-puzzle: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "quimbel-puzzle " << QP_VERSION << "\n";
        return 0;
    }
    try {
        const int status = run(cl);
        if (!cl.playStage.empty()) std::cout << PlayStage::summaryJson() << std::endl;
        return status;
    } catch (const StartFolders::Error& e) {
        std::cerr << "quimbel-puzzle: " << e.what() << "\n";
        return e.status;
    } catch (const std::exception& e) {
        std::cerr << "quimbel-puzzle: fatal error: " << e.what() << "\n";
        return 1;
    } catch (int code) {
        std::cerr << "quimbel-puzzle: fatal error: unrecoverable failure (code " << code << ")\n";
        return 1;
    }
}
