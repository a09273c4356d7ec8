// Writes small sprite sheets for tests: a PNG of coloured cells and a plist in the engine's sheet
// format, so tests can load frames under the names the code under test asks for.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace qptest {

// The opaque colour of the cell of the `index`-th frame (distinct for the first few hundred frames).
eng::Color4B fixtureCellColor(size_t index);

// Writes `dir`/`plistName` and its image (the same name with ".png") holding one untrimmed, unrotated
// frame of `width` x `height` pixels per name, filled with fixtureCellColor(i), laid out in a grid with
// two pixels between cells. `dir` must exist. Returns the plist's full path, ready for
// SpriteFrameCache::addSpriteFramesWithFile.
std::string writeFixtureSheet(const std::string& dir, const std::string& plistName,
                              const std::vector<std::string>& frameNames, int width, int height);

}  // namespace qptest
