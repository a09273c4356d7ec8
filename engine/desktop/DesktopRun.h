// Runs an application in a desktop window: the SDL window and GL renderer, SDL audio, input, the app's
// background and foreground, and the 60 Hz loop that steps the director and draws each frame.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace eng::desktop {

// The design-resolution rule of the game, kept on every resize: fixed height when the frame is wider
// than 750:1334, show-all (letterboxed) otherwise.
ResolutionPolicy policyForFrame(const Size& frame);

// Opens the window, installs the SDL audio backend (the silent one when no audio device opens), calls
// app.applicationDidFinishLaunching() and runs until the window closes, or for options.frames frames.
// A run with a frame count steps exactly 1/60 s per frame, so its screenshot is the same on every machine;
// an open-ended run feeds the real elapsed time. Writes options.screenshotPath (PNG of the last frame)
// at the end, and with options.showStats shows frame time, draw calls and node count and logs them.
// Returns 0, or 1 when launching failed; throws EngineError when no window can be opened.
int run(Application& app, const RunOptions& options);

}  // namespace eng::desktop
