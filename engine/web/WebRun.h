// Runs an application in a browser page: a canvas that fills the page (the design policy of the desktop
// window: letterboxed when wider than 750:1334), drawn through WebGL 1 at the device's pixel ratio;
// touches (several fingers), the mouse and the keyboard; the page's visibility as background and
// foreground; the browser's Back as the game's Back; the data folder kept in localStorage (BrowserStore.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/embed/Embedding.h"

namespace eng::web {

// The canvas the page provides.
inline constexpr const char* kCanvasSelector = "#canvas";

// Starts the game and returns at once: the browser calls each frame from then on. `config` gets the
// surface, the audio, the clipboard and the GL loader here. Throws EngineError when no WebGL context can
// be made or the game does not launch.
void run(std::unique_ptr<Application> app, EmbedConfig config);

// Says on the page (and on the console) why the game stopped, after storing what it had written.
void reportFatal(const std::string& what);

// The running game, or nullptr before run() and after a fatal error.
Embedding* embedding();

// Runs `task` at the start of the next frame, within the work the page's frame figures count (a scripted
// request made where a touch handler would make it). Throws EngineError before run().
void runInNextFrame(std::function<void()> task);

}  // namespace eng::web
