// The desktop run loop: a host of the embedding.
#include "engine/desktop/DesktopRun.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "engine/base/Error.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/InputMapper.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/StatsOverlay.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Audio.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

namespace eng::desktop {

// Drives the game from a desktop window: SDL events go through the input mapper into the
// embedding, which then runs a frame, and the window swaps the result onto the screen. Loop owns
// the window, the embedding, the mapper and the statistics, and its constructor wires them
// together with callbacks. An open-ended run is paced in real time, while a run with a frame count
// or an input script takes fixed steps without sleeping. Going to the background pauses the game,
// and the loop then only waits for events until it resumes.
ResolutionPolicy policyForFrame(const Size& frame) {
    return fixedHeightWhenWider(frame, Size(DesktopWindow::kDesignWidth, DesktopWindow::kDesignHeight));
}

namespace {

using Clock = std::chrono::steady_clock;

// Only an EngineError leads to the silent backend; any other exception leaves the function and
// stops the start-up.
std::unique_ptr<AudioBackend> openAudio(bool verbose) {
    std::unique_ptr<AudioBackend> audio;
    try {
        audio = std::make_unique<SdlAudio>();
    } catch (const EngineError& e) {
        // The game is playable without sound; say why there is none.
        std::cerr << e.what() << " (running without sound)\n";
        audio = std::make_unique<HeadlessAudio>();
    }
    if (verbose)
        std::cerr << "audio driver: " << (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none")
                  << "\n";
    return audio;
}

class Loop {
public:
    // Members are built in declaration order: withWindow reads the options and the open window, so
    // both must exist before the embedding is made. The mapper's callbacks run later, from
    // pollEvents and tick.
    Loop(std::unique_ptr<Application> app, EmbedConfig config, const RunOptions& options)
        : mOptions(options),
          mWindow(DesktopWindow::Options{}),
          mGame(std::move(app), withWindow(std::move(config))),
          mInput(InputMapper::Events{[this](TouchPhase phase, const std::vector<TouchPoint>& pixels) {
                                         mGame.touches(phase, pixels);
                                     },
                                     [this](KeyCode key, bool pressed) { mGame.key(key, pressed); }},
                 [this](Vec2 p) { return mWindow.windowToDrawable(p); }) {}

    // Runs while the embedding is still alive, since members are destroyed after this body.
    ~Loop() {
        for (const std::string& error : mGame.renderer()->errors())
            std::cerr << "renderer error: " << error << "\n";
    }

    int run() {
        if (mOptions.verbose)
            std::cerr << "OpenGL: " << mWindow.glDescription() << (mWindow.hasVsync() ? ", vsync" : "")
                      << "\n";
        std::optional<InputScript> script;
        if (!mOptions.scriptPath.empty()) script = InputScript::load(mOptions.scriptPath);
        const bool scripted = mOptions.frames >= 0 || script;
        const double interval = Director::getInstance()->getAnimationInterval();
        auto last = Clock::now();
        auto nextFrame = last;
        int frames = 0;
        // Script touches are passed on in design coordinates, so they skip the window-to-pixel
        // conversion that live input goes through.
        const InputScript::Sink sink{[this](TouchPhase phase, const std::vector<TouchPoint>& points) {
                                         mGame.touchesInDesign(phase, points);
                                     },
                                     [this](KeyCode key, bool pressed) { mGame.key(key, pressed); }};
        // frames counts drawn frames only: a paused pass doesn't advance it. With a limit of 0 the
        // body never runs, and finish still does.
        while (!mQuit && !mGame.isQuitRequested() && (mOptions.frames < 0 || frames < mOptions.frames) &&
               !(script && script->isOver(frames))) {
            pollEvents();
            if (mQuit) break;
            if (mGame.isPaused()) {
                // A null event pointer leaves whatever arrives in the queue for pollEvents; the
                // wait lasts about 100 ms at most. Resetting last keeps the paused time out of the
                // next dt.
                SDL_WaitEventTimeout(nullptr, 100);
                last = Clock::now();
                continue;
            }
            auto now = Clock::now();
            double dt = scripted ? interval : std::chrono::duration<double>(now - last).count();
            last = now;
            // Uses the same millisecond clock as SDL's event timestamps, which the mapper compares
            // it with.
            mInput.tick(SDL_GetTicks());

            if (script) script->sendInput(frames, sink, Director::getInstance()->getDrawList());
            auto work = Clock::now();
            mGame.frame(dt);
            if (script) {
                // Shots are taken before the overlay is drawn, so they don't show the statistics;
                // the final screenshot in finish does when they are on. The time spent saving
                // counts in ms.
                for (const std::string& path : script->shotsAfter(frames)) saveScreenshot(path);
            }
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - work).count();
            if (mOptions.showStats) drawStats();
            auto swap = Clock::now();
            mWindow.swap();
            if (mOptions.showStats) {
                const auto& stats = mGame.renderer()->stats();
                const Scene* scene = Director::getInstance()->getRunningScene();
                mStats.add({ms, std::chrono::duration<double, std::milli>(Clock::now() - swap).count(),
                            stats.drawCalls, stats.quads, StatsOverlay::countNodes(scene), scene});
            }
            ++frames;

            // Without vsync (or when the driver ignores it), pace the loop to the frame interval.
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            // nextFrame moves on by whole intervals, not from the current time, so a late wake-up
            // shortens the next sleep. With a 1/60 s interval, 10 ms of work and swap leave about
            // 6.7 ms to sleep.
            auto after = Clock::now();
            if (nextFrame > after && !scripted)
                std::this_thread::sleep_for(nextFrame - after);
            else if (after - nextFrame > std::chrono::milliseconds(100))
                nextFrame = after;  // far behind (a breakpoint, a slow frame): do not try to catch up
        }
        finish();
        return 0;
    }

private:
    EmbedConfig withWindow(EmbedConfig config) {
        config.surface = mWindow.drawableSize();
        config.audio = openAudio(mOptions.verbose);
        config.clipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
        config.glLoader = &DesktopWindow::procAddress;
        config.decodeInBackground = true;
        config.writeSettingsInBackground = true;
        return config;
    }

    void drawStats() {
        const ViewMapping& view = Director::getInstance()->getView();
        mGame.renderer()->renderOverlay(mStats.drawList(view.visibleSize(), view.visibleOrigin()), view);
    }

    // Minimizing and hiding can both be reported for one change, so a second call does nothing.
    // The mapper forgets held buttons and fingers, so a release that arrives after resuming is
    // ignored.
    void enterBackground() {
        if (mGame.isPaused()) return;
        mInput.reset();
        mGame.pause();
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    mQuit = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    enterBackground();
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    mGame.resume();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            enterBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            // Not guarded like enterBackground: resume is also called when the
                            // game isn't paused, for instance on maximizing a visible window.
                            mGame.resume();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            // Asks the window for its pixel size, as the event carries window
                            // units, which differ on high-density screens.
                            mGame.resize(mWindow.drawableSize());
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    if (!mGame.isPaused()) mInput.handle(event);
                    break;
            }
        }
    }

    // Reads the frame just drawn (before the swap, while the back buffer holds it).
    void saveScreenshot(const std::string& path) {
        Size size = mWindow.drawableSize();
        int w = int(size.width), h = int(size.height);
        savePng(path, w, h, mGame.renderer()->readPixels(w, h));
        std::cerr << "screenshot: " << path << " (" << w << "x" << h << ")\n";
    }

    void finish() {
        if (!mOptions.screenshotPath.empty()) {
            // The back buffer is undefined after a swap: draw the last frame again and read it.
            mGame.redraw();
            if (mOptions.showStats) drawStats();
            saveScreenshot(mOptions.screenshotPath);
        }
        if (mOptions.showStats) std::cerr << "stats: " << mStats.summary() << "\n";
    }

    // Held by reference, so the caller's options must outlive the loop; run keeps the Loop local
    // for that.
    const RunOptions& mOptions;
    DesktopWindow mWindow;
    // Declared after the window: the game (its renderer, its sound device) ends before the window does.
    Embedding mGame;
    InputMapper mInput;
    StatsOverlay mStats;
    bool mQuit = false;
};

}  // namespace

int run(std::unique_ptr<Application> app, EmbedConfig config, const RunOptions& options) {
    Loop loop(std::move(app), std::move(config), options);
    return loop.run();
}

}  // namespace eng::desktop
