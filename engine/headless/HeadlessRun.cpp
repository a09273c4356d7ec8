// The headless run loop.
#include "engine/headless/HeadlessRun.h"

#include <iostream>
#include <memory>

#include "engine/headless/HeadlessAudio.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Director.h"

namespace eng {

int runHeadless(Application& app, const RunOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(Size(750, 1334));
    Audio::setBackend(std::make_unique<HeadlessAudio>());
    if (!app.applicationDidFinishLaunching()) return 1;
    const int frames = options.frames >= 0 ? options.frames : 600;
    const float dt = static_cast<float>(director->getAnimationInterval());
    int run = 0;
    for (; run < frames && !director->isQuitRequested(); ++run) director->mainLoop(dt);
    if (options.verbose) std::cerr << "headless run: " << run << " frames\n";
    if (!options.screenshotPath.empty())
        std::cerr << "note: screenshots need a display; run under xvfb-run for --screenshot\n";
    director->reset();
    return 0;
}

}  // namespace eng
