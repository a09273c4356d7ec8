// A portrait SDL window with an OpenGL ES 2 context (or a desktop GL context offering the same calls
// where the driver has no ES), current on the thread that made it, for the engine's renderer to draw into.
#pragma once

#include <string>

#include "engine/math/Geometry.h"

struct SDL_Window;

namespace eng::desktop {

class DesktopWindow {
public:
    struct Options {
        std::string title = "Quimbel Puzzle";
        int width = 0, height = 0;  // window units; 0 = fit the screen at the design aspect
        bool resizable = true;
        bool vsync = true;
    };
    static constexpr float kDesignWidth = 750, kDesignHeight = 1334;

    // Throws EngineError with SDL's reason when no window or GL context can be made.
    explicit DesktopWindow(const Options& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdlWindow() const { return mWindow; }
    // SDL's loader of GL entry points for this context.
    static void* procAddress(const char* name);
    // The size in pixels of what GL draws to (larger than the window size on high-density screens).
    Size drawableSize() const;
    Size windowSize() const;
    // A point in window units (y down) to drawable pixels.
    Vec2 windowToDrawable(Vec2 point) const;
    void swap();
    bool isEs() const { return mIsEs; }
    bool hasVsync() const { return mVsync; }
    const std::string& glDescription() const { return mDescription; }

    // The default window size: as tall as most of the usable screen at the design aspect.
    static Size defaultSize();

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mIsEs = false;
    bool mVsync = false;
    std::string mDescription;
};

}  // namespace eng::desktop
