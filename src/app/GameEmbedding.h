// The game as a host embeds it: the application object of Quimbel Puzzle in an embedding, its packaged
// assets checked for the list of data versions. The Android library and the browser page start the game
// through this; the desktop executable adds its command line's start action.
#pragma once

#include <memory>

#include "engine/embed/Embedding.h"

namespace GameEmbedding {

// Creates the embedding of a new AppDelegate with `config` (its requiredAsset set to the package mark).
// Throws what the embedding throws: EngineError naming a bad folder, or a failed start.
std::unique_ptr<eng::Embedding> create(eng::EmbedConfig config);

}  // namespace GameEmbedding
