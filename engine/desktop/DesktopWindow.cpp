// Window and GL context creation through SDL.
#include "engine/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/gles2/GlFunctions.h"

namespace eng::desktop {

namespace {

// Opens an SDL window with a GL context, trying ES 2 first and desktop 2.1 second, and converts
// window units to drawable pixels. Each attempt sets the context attributes before creating the
// window, because SDL chooses the pixel format from them. The constructor leaves the context
// current, which the swap interval and the description rely on. The reset at the start of this
// function clears what the previous attempt set.
void setContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
}

}  // namespace

Size DesktopWindow::defaultSize() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return Size(450, 800);
    // Leave room for the title bar; keep the design aspect.
    float height = std::floor(float(usable.h) * 0.9f);
    // A usable height of 1000 gives a window 900 tall and 505 wide (505.997 rounded down).
    float width = std::floor(height * kDesignWidth / kDesignHeight);
    // On a narrow screen the width decides instead: 400 usable units across give 400 by 711.
    if (width > float(usable.w)) {
        width = float(usable.w);
        height = std::floor(width * kDesignHeight / kDesignWidth);
    }
    return Size(std::max(width, 150.0f), std::max(height, 267.0f));
}

DesktopWindow::DesktopWindow(const Options& options) {
    // SDL counts subsystem starts, so this one is matched by one quit: in the destructor or, as a
    // throwing constructor runs no destructor, on the failure path below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw EngineError(std::string("cannot start the video system: ") + SDL_GetError());
    // Both sizes must be positive; one alone is ignored.
    Size size = (options.width > 0 && options.height > 0) ? Size(float(options.width), float(options.height))
                                                          : defaultSize();
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    std::string reason;
    // An ES 2 context first, the platform of the game; a desktop 2.1 context runs the same shaders.
    for (bool es : {true, false}) {
        setContextAttributes(es);
        mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   int(size.width), int(size.height), flags);
        if (!mWindow) {
            reason = SDL_GetError();
            continue;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext) {
            mIsEs = es;
            break;
        }
        // Saved before the window is destroyed, since later SDL calls can overwrite the error
        // text. The window goes too, as its pixel format belongs to the failed attempt.
        reason = SDL_GetError();
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (!mWindow || !mContext) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw EngineError("cannot open a window with OpenGL ES 2 or OpenGL 2.1: " + reason);
    }
    SDL_SetWindowMinimumSize(mWindow, 150, 267);
    // Stays false when the driver refuses the interval.
    if (options.vsync) mVsync = SDL_GL_SetSwapInterval(1) == 0;
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(procAddress("glGetString"));
    auto text = [getString](GLenum name) {
        const GLubyte* s = getString ? getString(name) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    mDescription = text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

void* DesktopWindow::procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

DesktopWindow::~DesktopWindow() {
    // The context goes before its window, and both before the video system.
    SDL_GL_DeleteContext(mContext);
    SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size DesktopWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return Size(float(w), float(h));
}

Size DesktopWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return Size(float(w), float(h));
}

Vec2 DesktopWindow::windowToDrawable(Vec2 point) const {
    Size window = windowSize(), drawable = drawableSize();
    // A zero size would mean dividing by zero, so the point comes back unscaled. Otherwise a
    // 450-wide window with a 900-wide drawable turns x = 100 into 200.
    if (window.width <= 0 || window.height <= 0) return point;
    return Vec2(point.x * drawable.width / window.width, point.y * drawable.height / window.height);
}

void DesktopWindow::swap() {
    SDL_GL_SwapWindow(mWindow);
}

}  // namespace eng::desktop
