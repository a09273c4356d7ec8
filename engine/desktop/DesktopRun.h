// Runs the game in a desktop window, through the embedding: the SDL window whose GL context the engine's
// renderer draws into, SDL audio and clipboard, input, the app's background and foreground, and the 60 Hz
// loop that hands each frame its time.
#pragma once

#include <memory>

#include "engine/embed/Embedding.h"
#include "engine/math/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace eng::desktop {

// The design-resolution rule of the game, kept on every resize: fixed height when the frame is wider
// than 750:1334, show-all (letterboxed) otherwise.
ResolutionPolicy policyForFrame(const Size& frame);

// Opens the window, fills in the config's surface, sound (the silent backend when no audio device opens),
// clipboard and GL loader, creates the embedding (which launches the app) and runs until the window
// closes, the game asks to quit, or for options.frames frames. A run with a frame count steps exactly
// 1/60 s per frame, so its screenshot is the same on every machine; an open-ended run feeds the real
// elapsed time. Writes options.screenshotPath (PNG of the last frame) at the end, and with
// options.showStats shows frame time, draw calls and node count and logs them. Returns 0; throws
// EngineError when no window can be opened or the game cannot start.
int run(std::unique_ptr<Application> app, EmbedConfig config, const RunOptions& options);

}  // namespace eng::desktop
