// Creating the embedded game.
#include "app/GameEmbedding.h"

#include "app/AppDelegate.h"
#include "app/StartFolders.h"

namespace GameEmbedding {

// Builds the game's embedding around a fresh AppDelegate, overwriting any requiredAsset the host
// set before the config is moved on.
std::unique_ptr<eng::Embedding> create(eng::EmbedConfig config) {
    config.requiredAsset = StartFolders::kPackageMark;
    return std::make_unique<eng::Embedding>(std::make_unique<AppDelegate>(), std::move(config));
}

}  // namespace GameEmbedding
