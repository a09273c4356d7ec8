// Runs the game without a window, through the embedding: a 750 x 1334 surface, no renderer, silent
// recorded sound, frames of exactly 1/60 s.
#pragma once

#include <memory>

#include "engine/embed/Embedding.h"
#include "engine/platform/Application.h"

namespace eng {

// Creates the embedding (which launches the app) and steps options.frames frames (600 when not given),
// fewer when the game asks to quit. Returns 0; errors from the start or from the game propagate to the
// caller.
int runHeadless(std::unique_ptr<Application> app, EmbedConfig config, const RunOptions& options);

}  // namespace eng
