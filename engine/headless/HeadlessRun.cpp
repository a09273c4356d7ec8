// The headless run loop: a host of the embedding.
#include "engine/headless/HeadlessRun.h"

#include <iostream>

#include "engine/scene/Director.h"

namespace eng {

// Launches an application in an embedding with a fixed surface and no GL loader, then steps it by
// the director's interval until the frame count is reached or the game asks to quit.
int runHeadless(std::unique_ptr<Application> app, EmbedConfig config, const RunOptions& options) {
    config.surface = Size(750, 1334);
    config.glLoader = nullptr;
    Embedding game(std::move(app), std::move(config));
    // Zero is a real count and runs no frames; only a negative one selects 600.
    const int frames = options.frames >= 0 ? options.frames : 600;
    const double dt = Director::getInstance()->getAnimationInterval();
    int run = 0;
    for (; run < frames && !game.isQuitRequested(); ++run) game.frame(dt);
    if (options.verbose) std::cerr << "headless run: " << run << " frames\n";
    if (!options.screenshotPath.empty())
        std::cerr << "note: screenshots need a display; run under xvfb-run for --screenshot\n";
    return 0;
}

}  // namespace eng
