// Reading the game's own board into a snapshot: the pushed obstacles, the walking obstacles with their
// direction and list position, and the broken cracks.
#pragma once

#include "stagelib/Replay.h"

class Field;

namespace stagetool {

Snapshot snapshotOf(const Field& field, int piece, int count, Snapshot::Result result);

}  // namespace stagetool
