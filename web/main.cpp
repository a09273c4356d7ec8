// The game in a browser page: the data folder restored from the browser's storage, the packaged assets
// preloaded by the page, the web host for ads, sharing and analytics, and the browser run loop.
#include <exception>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneTitle.h"
#include "engine/web/BrowserStore.h"
#include "engine/web/WebRun.h"
#include "host/web/WebHost.h"

namespace {

constexpr const char* kDataFolder = "/data/";
constexpr const char* kAssetsFolder = "/assets/";
constexpr const char* kStorePrefix = "quimbel-puzzle/";

}  // namespace

int main() {
    try {
        eng::web::restoreFolder(kDataFolder, kStorePrefix);
        SceneTitle::setHostNotice([] { return eng::web::problem(); });
        eng::EmbedConfig config;
        config.assetDirs = {kAssetsFolder};
        config.requiredAsset = "init/version.txt";
        config.dataDir = kDataFolder;
        config.host = WebHost::create();
        eng::web::run(std::make_unique<AppDelegate>(), std::move(config));
    } catch (const std::exception& e) {
        eng::web::reportFatal(e.what());
        return 1;
    } catch (int code) {
        eng::web::reportFatal("unrecoverable failure (code " + std::to_string(code) + ")");
        return 1;
    }
    return 0;
}
