// The application object a backend drives: it is told when launching has finished and when the app goes
// to the background and comes back. The game implements it; the headless and desktop backends call it.
#pragma once

#include <string>

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    // Called once the backend is ready (view, files, audio); answers false to quit at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// What a backend's run loop is told by the command line.
struct RunOptions {
    int frames = -1;               // stop after this many frames (-1 = until the window closes)
    std::string screenshotPath;    // write a PNG of the last frame here when the run ends
    std::string scriptPath;        // play this input script (engine/input/InputScript.h), then stop
    bool showStats = false;        // frame time, draw calls and node count on screen, logged at exit
    bool verbose = false;
};

}  // namespace eng
