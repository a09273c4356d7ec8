// The desktop run loop.
#include "engine/desktop/DesktopRun.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/base/Error.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/InputMapper.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/StatsOverlay.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

namespace eng::desktop {

ResolutionPolicy policyForFrame(const Size& frame) {
    return fixedHeightWhenWider(frame, Size(DesktopWindow::kDesignWidth, DesktopWindow::kDesignHeight));
}

namespace {

using Clock = std::chrono::steady_clock;

void installAudio(bool verbose) {
    try {
        Audio::setBackend(std::make_unique<SdlAudio>());
    } catch (const EngineError& e) {
        // The game is playable without sound; say why there is none.
        std::cerr << e.what() << " (running without sound)\n";
        Audio::setBackend(std::make_unique<HeadlessAudio>());
    }
    if (verbose)
        std::cerr << "audio driver: " << (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none")
                  << "\n";
}

void applyFrameSize(Director* director, const Size& drawable) {
    director->setFrameSize(drawable);
    const ViewMapping& view = director->getView();
    director->setDesignResolutionSize(view.requestedDesignSize.width, view.requestedDesignSize.height,
                                      fixedHeightWhenWider(drawable, view.requestedDesignSize));
}

class Loop {
public:
    Loop(Application& app, const RunOptions& options)
        : mApp(app),
          mOptions(options),
          mWindow(DesktopWindow::Options{}),
          mDirector(Director::getInstance()),
          mInput(*mDirector->getEventDispatcher(),
                 [this](Vec2 p) { return mDirector->getView().frameToDesign(mWindow.windowToDrawable(p)); }) {
    }

    int run() {
        if (mOptions.verbose)
            std::cerr << "OpenGL: " << mWindow.glDescription() << (mWindow.hasVsync() ? ", vsync" : "")
                      << "\n";
        mDirector->setFrameSize(mWindow.drawableSize());
        installAudio(mOptions.verbose);
        Clipboard::setBackend([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        if (!mApp.applicationDidFinishLaunching()) {
            mDirector->reset();
            return 1;
        }
        // The game chose its design size at launch; from here on the frame follows the window.
        applyFrameSize(mDirector, mWindow.drawableSize());

        const bool scripted = mOptions.frames >= 0;
        auto last = Clock::now();
        auto nextFrame = last;
        int frames = 0;
        while (!mQuit && !mDirector->isQuitRequested() && (!scripted || frames < mOptions.frames)) {
            pollEvents();
            if (mQuit) break;
            if (mBackground) {
                SDL_WaitEventTimeout(nullptr, 100);
                last = Clock::now();
                continue;
            }
            auto now = Clock::now();
            double interval = mDirector->getAnimationInterval();
            float dt = scripted ? float(interval) : float(std::chrono::duration<double>(now - last).count());
            last = now;
            mInput.tick(SDL_GetTicks());

            auto work = Clock::now();
            mDirector->mainLoop(dt);
            renderFrame();
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - work).count();
            if (mOptions.showStats)
                mStats.add({ms, mWindow.renderer().stats().drawCalls, mWindow.renderer().stats().quads,
                            StatsOverlay::countNodes(mDirector->getRunningScene())});
            if (mOptions.showStats) drawStats();
            mWindow.swap();
            ++frames;

            // Without vsync (or when the driver ignores it), pace the loop to the frame interval.
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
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
    void renderFrame() { mWindow.renderer().render(mDirector->getDrawList(), mDirector->getView()); }

    void drawStats() {
        const ViewMapping& view = mDirector->getView();
        mWindow.renderer().renderOverlay(mStats.drawList(view.visibleSize(), view.visibleOrigin()), view);
    }

    void enterBackground() {
        if (mBackground) return;
        mBackground = true;
        mInput.reset();
        mDirector->getEventDispatcher()->cancelAllTouches();
        mApp.applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!mBackground) return;
        mBackground = false;
        mApp.applicationWillEnterForeground();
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
                    enterForeground();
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
                            enterForeground();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            applyFrameSize(mDirector, mWindow.drawableSize());
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    if (!mBackground) mInput.handle(event);
                    break;
            }
        }
    }

    void finish() {
        if (!mOptions.screenshotPath.empty()) {
            // The back buffer is undefined after a swap: draw the last frame again and read it.
            renderFrame();
            if (mOptions.showStats) drawStats();
            Size size = mWindow.drawableSize();
            int w = int(size.width), h = int(size.height);
            savePng(mOptions.screenshotPath, w, h, mWindow.renderer().readPixels(w, h));
            std::cerr << "screenshot: " << mOptions.screenshotPath << " (" << w << "x" << h << ")\n";
        }
        if (mOptions.showStats) std::cerr << "stats: " << mStats.summary() << "\n";
        for (const std::string& error : mWindow.renderer().errors())
            std::cerr << "renderer error: " << error << "\n";
        mDirector->reset();
    }

    // Whatever ends the run (an error from the game too), the sound device closes before the window.
    struct AudioGuard {
        ~AudioGuard() {
            Audio::setBackend(nullptr);
            Clipboard::setBackend(nullptr);
        }
    };

    Application& mApp;
    const RunOptions& mOptions;
    DesktopWindow mWindow;
    AudioGuard mAudioGuard;
    Director* mDirector;
    InputMapper mInput;
    StatsOverlay mStats;
    bool mQuit = false;
    bool mBackground = false;
};

}  // namespace

int run(Application& app, const RunOptions& options) {
    Loop loop(app, options);
    return loop.run();
}

}  // namespace eng::desktop
