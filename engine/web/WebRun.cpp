// The browser run loop: a host of the embedding, called by the browser once per display frame.
#include "engine/web/WebRun.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <iostream>

#include "engine/base/Error.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/web/BrowserPictureDecoder.h"
#include "engine/web/BrowserStore.h"
#include "engine/web/WebAudio.h"

namespace eng::web {

namespace {

// clang-format off
// The browser's Back goes to the game, which applies its own leave rules; the page itself stays. A
// history entry of our own is kept on top so that Back always lands here first.
EM_JS(void, qp_trap_back, (), {
    if (!window.history || !history.pushState) return;
    history.pushState({quimbelPuzzle: true}, "");
    window.addEventListener("popstate", () => {
        history.pushState({quimbelPuzzle: true}, "");
        Module._qp_web_back();
    });
});

// The game's own time per frame, for the page's performance figures (the last 600 frames), and, while a
// measurement has set Module.qpFrameMax, the longest frame and the longest gap between two frames since.
EM_JS(void, qp_record_frame, (double ms, double gapMs), {
    const times = Module.qpFrameTimes || (Module.qpFrameTimes = []);
    times.push(ms);
    if (times.length > 600) times.shift();
    const max = Module.qpFrameMax;
    if (max) {
        max.workMs = Math.max(max.workMs, ms);
        max.gapMs = Math.max(max.gapMs, gapMs);
        max.frames++;
    }
});

EM_JS(void, qp_report_fatal, (const char* text), {
    if (Module.qpFatal) Module.qpFatal(UTF8ToString(text));
});

EM_JS(int, qp_copy_text, (const char* text), {
    // A hidden text field and the copy command work synchronously, as long as a touch came just before.
    const value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch(e => console.warn("clipboard: " + e));
        return 1;
    }
    const field = document.createElement("textarea");
    field.value = value;
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try { copied = document.execCommand("copy"); } catch (e) {}
    field.remove();
    return copied ? 1 : 0;
});
// clang-format on

KeyCode keyOf(const char* key) {
    static const struct {
        const char* name;
        KeyCode code;
    } kKeys[] = {
        {"Escape", KeyCode::Escape},   {"Enter", KeyCode::Enter},     {" ", KeyCode::Space},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},     {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right}, {"ArrowUp", KeyCode::Up},     {"ArrowDown", KeyCode::Down},
        {"a", KeyCode::A},             {"d", KeyCode::D},             {"s", KeyCode::S},
        {"w", KeyCode::W},             {"F1", KeyCode::F1},           {"+", KeyCode::Plus},
        {"-", KeyCode::Minus},
    };
    for (const auto& k : kKeys)
        if (std::strcmp(k.name, key) == 0) return k.code;
    return KeyCode::None;
}

class Loop {
public:
    Loop(std::unique_ptr<Application> app, EmbedConfig config)
        : mContext(createContext()), mGame(std::move(app), withPage(std::move(config))) {
        mLast = emscripten_get_now();
        const char* canvas = kCanvasSelector;
        emscripten_set_touchstart_callback(canvas, this, true, &Loop::onTouch);
        emscripten_set_touchmove_callback(canvas, this, true, &Loop::onTouch);
        emscripten_set_touchend_callback(canvas, this, true, &Loop::onTouch);
        emscripten_set_touchcancel_callback(canvas, this, true, &Loop::onTouch);
        emscripten_set_mousedown_callback(canvas, this, true, &Loop::onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Loop::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Loop::onMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Loop::onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Loop::onKey);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Loop::onResize);
        emscripten_set_visibilitychange_callback(this, true, &Loop::onVisibility);
        qp_trap_back();
    }

    Embedding& game() { return mGame; }
    void runInNextFrame(std::function<void()> task) { mTasks.push_back(std::move(task)); }

    void frame() {
        const double now = emscripten_get_now();
        // A page that was throttled or stopped in a debugger does not try to catch up.
        const double gap = now - mLast;
        const double elapsed = std::min(gap / 1000.0, 0.25);
        mLast = now;
        if (mGame.isPaused()) return;
        // Tasks run inside the frame's work, as the touch handlers' requests that they stand for would.
        for (std::vector<std::function<void()>> tasks = std::exchange(mTasks, {}); auto& task : tasks) task();
        mGame.frame(elapsed);
        qp_record_frame(emscripten_get_now() - now, gap);
        syncFolder();
    }

    void back() {
        if (mGame.isPaused()) return;
        mGame.key(KeyCode::Escape, true);
        mGame.key(KeyCode::Escape, false);
    }

private:
    static Size pageSurface() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvasSelector, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int width = std::max(1, int(std::lround(cssWidth * ratio)));
        const int height = std::max(1, int(std::lround(cssHeight * ratio)));
        emscripten_set_canvas_element_size(kCanvasSelector, width, height);
        return Size(float(width), float(height));
    }

    static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE createContext() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = false;
        attributes.depth = false;
        attributes.stencil = true;
        attributes.antialias = false;
        attributes.majorVersion = 1;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvasSelector, &attributes);
        if (context <= 0) throw EngineError("this browser cannot draw the game: no WebGL context on the page");
        emscripten_webgl_make_context_current(context);
        return context;
    }

    EmbedConfig withPage(EmbedConfig config) {
        config.surface = pageSurface();
        config.audio = std::make_unique<WebAudio>();
        config.clipboard = [](const std::string& text) { return qp_copy_text(text.c_str()) != 0; };
        config.glLoader = [](const char* name) { return emscripten_webgl_get_proc_address(name); };
        // Pictures decode in the browser, off the page's main thread, while the fade of a scene change runs.
        config.decodeInBackground = true;
        config.pictureDecoder = std::make_unique<BrowserPictureDecoder>();
        return config;
    }

    Vec2 pixelOf(long cssX, long cssY) const {
        const float ratio = float(emscripten_get_device_pixel_ratio());
        return Vec2(float(cssX) * ratio, float(cssY) * ratio);
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto* loop = static_cast<Loop*>(self);
        if (loop->mGame.isPaused()) return EM_TRUE;
        TouchPhase phase = TouchPhase::Moved;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = TouchPhase::Began;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = TouchPhase::Ended;
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = TouchPhase::Cancelled;
        std::vector<TouchPoint> points;
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            if (!t.isChanged) continue;
            // Finger ids above the mouse's own id 0.
            points.push_back(TouchPoint{int(t.identifier % 1000000) + 1, loop->pixelOf(t.targetX, t.targetY)});
        }
        if (!points.empty()) loop->mGame.touches(phase, points);
        return EM_TRUE;  // no mouse events made up from the touches, no scrolling or zooming of the page
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto* loop = static_cast<Loop*>(self);
        if (loop->mGame.isPaused() || event->button != 0) return EM_FALSE;
        const Vec2 at = loop->pixelOf(event->targetX, event->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            loop->mMouseDown = true;
            loop->mGame.touch(TouchPhase::Began, 0, at);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && loop->mMouseDown) {
            loop->mGame.touch(TouchPhase::Moved, 0, at);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && loop->mMouseDown) {
            loop->mMouseDown = false;
            loop->mGame.touch(TouchPhase::Ended, 0, at);
        }
        return EM_FALSE;
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
        auto* loop = static_cast<Loop*>(self);
        const KeyCode key = keyOf(event->key);
        if (key == KeyCode::None || loop->mGame.isPaused() || event->repeat) return key != KeyCode::None;
        loop->mGame.key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<Loop*>(self)->mGame.resize(pageSurface());
        return EM_FALSE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto* loop = static_cast<Loop*>(self);
        if (event->hidden) {
            syncFolder();
            loop->mMouseDown = false;
            loop->mGame.pause();
        } else {
            loop->mLast = emscripten_get_now();
            loop->mGame.resume();
        }
        return EM_FALSE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE mContext;
    Embedding mGame;
    double mLast = 0;
    bool mMouseDown = false;
    std::vector<std::function<void()>> mTasks;
};

Loop* gLoop = nullptr;

void frameCallback() {
    try {
        gLoop->frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        reportFatal(e.what());
    } catch (int code) {
        emscripten_cancel_main_loop();
        reportFatal("unrecoverable failure (code " + std::to_string(code) + ")");
    }
}

}  // namespace

void run(std::unique_ptr<Application> app, EmbedConfig config) {
    // The loop lives as long as the page: the browser calls it until the page closes.
    gLoop = new Loop(std::move(app), std::move(config));
    emscripten_set_main_loop(&frameCallback, 0, false);
}

void reportFatal(const std::string& what) {
    std::cerr << "quimbel-puzzle: fatal error: " << what << "\n";
    // What was written before the failure is kept.
    syncFolder();
    qp_report_fatal(what.c_str());
}

Embedding* embedding() {
    return gLoop ? &gLoop->game() : nullptr;
}

void runInNextFrame(std::function<void()> task) {
    if (!gLoop) throw EngineError("the game is not running yet");
    gLoop->runInNextFrame(std::move(task));
}

}  // namespace eng::web

extern "C" EMSCRIPTEN_KEEPALIVE void qp_web_back() {
    if (eng::web::gLoop) eng::web::gLoop->back();
}
