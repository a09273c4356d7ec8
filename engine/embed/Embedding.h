// The one way a host drives the game. A host (the desktop window, the headless runner and harness, the
// Android view, a browser page) creates the application with its folders, its surface and its host bridge,
// then only passes what happens to it: the surface's size, the time of each frame, touches, keys, going to
// the background and coming back. It asks after each frame whether the game wants to quit. Nothing of the
// host's own types crosses this line; the engine's singletons (director, files, audio) are set up here.
//
// One embedding lives at a time: the engine's director, file access and audio are process-wide. Every call
// is made on one thread, the engine thread (the GL thread when drawing).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gles2/GlFunctions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Audio.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/PictureDecoder.h"

namespace eng {

namespace gles2 {
class GlRenderer;
}

struct EmbedConfig {
    // Packaged-assets folders, searched in order; each must exist. Empty: the file access keeps its
    // search paths (a test that set them up itself).
    std::vector<std::string> assetDirs;
    // A packaged file that every assets folder must hold (the game names its data-version list), or "".
    std::string requiredAsset;
    // The writable data folder, created when missing; it must take a file. Empty: the file access keeps its
    // writable folder, unchecked (a test that set it up itself).
    std::string dataDir;
    // The surface in pixels.
    Size surface{750, 1334};
    // Installed for the game's calls on its host, and removed when the embedding ends. Null: whatever
    // host is installed stays (the Android library installs its own when it is loaded).
    std::unique_ptr<HostBridge> host;
    // The sound device. Null: silent (the headless backend, which records what would play).
    std::unique_ptr<AudioBackend> audio;
    // Puts text on the system clipboard (answers false when it cannot). Null: the engine keeps it.
    std::function<bool(const std::string&)> clipboard;
    // Loads the GL ES 2 entry points of the host's current context. Null: nothing is drawn (headless); the
    // draw list of each frame is still built.
    gles2::gl::ProcLoader glLoader = nullptr;
    // Pictures decode in the background and the renderer uploads them ahead, a few a frame, and scenes
    // that split their build run its steps over the frames of their fade (the desktop and browser hosts).
    // Off: each picture decodes when first asked for and each build runs whole, in call order, as tests
    // need.
    bool decodeInBackground = false;
    // With decodeInBackground, the host's own picture decoder (the browser page's); null: worker threads.
    std::unique_ptr<PictureDecoder> pictureDecoder;
    // Settings are stored by a writer thread, so a set never waits on the disk; they are all on disk
    // before pause() and the destructor return (hosts with threads). Off: each set is stored before it
    // returns (tests, tools, and the browser, whose storage copies the folder after each frame).
    bool writeSettingsInBackground = false;
};

// The keys a host passes: Back is Android's back button; desktop hosts pass Escape for it.
using EmbedKey = KeyCode;

class Embedding {
public:
    // Sets up the folders, the director's frame, audio, clipboard and host, then launches the
    // application. Throws EngineError naming the folder when an assets folder (or its required file) is
    // missing or the data folder cannot be written, and when the application does not launch; nothing is
    // left installed then.
    Embedding(std::unique_ptr<Application> app, EmbedConfig config);
    // Ends the running scene and removes what the constructor installed. With a renderer, the host's GL
    // context must still be current.
    ~Embedding();
    Embedding(const Embedding&) = delete;
    Embedding& operator=(const Embedding&) = delete;

    // The surface changed size (pixels); the design resolution follows it.
    void resize(Size surface);
    // One frame: `elapsedSeconds` of real time since the last one, which the scenes turn into their fixed
    // steps of 1/60 s. Draws the frame when there is a renderer. Does nothing in the background.
    void frame(double elapsedSeconds);
    // A finger at a point of the surface in pixels (origin top left, y down). Ignored in the background.
    void touch(TouchPhase phase, int fingerId, Vec2 pixel);
    // Several fingers changing together in one phase (a pinch's move), each at its pixel.
    void touches(TouchPhase phase, const std::vector<TouchPoint>& pixels);
    // The same at points in design units (y up), for scripted players that aim at the scene's nodes (the
    // test harness, bots) and so need no round trip through pixels.
    void touchesInDesign(TouchPhase phase, const std::vector<TouchPoint>& points);
    // A key pressed or released. Ignored in the background.
    void key(EmbedKey key, bool pressed);
    // Going to the background: touches in progress are cancelled, the frame loop stops, sounds pause, and
    // the settings written in the background are on disk before it returns (the host may be stopped next).
    void pause();
    // Coming back: the frame loop and sounds go on.
    void resume();
    bool isPaused() const { return mPaused; }
    // The game asked to quit (Back at the title, the end of a scripted play). The host closes its window or
    // finishes its activity; frames after it still run if the host keeps calling.
    bool isQuitRequested() const;

    // The surface size in pixels and the frames run so far.
    Size surface() const;
    unsigned long long frames() const { return mFrames; }
    // The renderer drawing each frame, or null without one (for overlays and reading the frame back).
    gles2::GlRenderer* renderer() const { return mRenderer.get(); }
    // Draws the last frame again (the back buffer is undefined after a swap); no-op without a renderer.
    void redraw();
    Application& application() const { return *mApp; }

private:
    void applySurface(Size surface);
    void uninstall();

    std::unique_ptr<Application> mApp;
    std::unique_ptr<gles2::GlRenderer> mRenderer;
    bool mOwnsHost = false;
    bool mOwnsClipboard = false;
    bool mPaused = false;
    unsigned long long mFrames = 0;
};

}  // namespace eng
