// Runs an application without a window: launches it on a 750 x 1334 frame and steps frames of 1/60 s.
#pragma once

#include "engine/platform/Application.h"

namespace eng {

// Steps options.frames frames (600 when not given) and returns the exit status: 0, or 1 when launching
// failed. Errors thrown by the game propagate to the caller.
int runHeadless(Application& app, const RunOptions& options);

}  // namespace eng
