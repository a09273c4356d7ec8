// The game in a browser page: the data folder restored from the browser's storage, the packaged assets
// preloaded by the page, the web host for ads, sharing and analytics, and the browser run loop.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include <emscripten.h>

#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/PlayStage.h"
#include "app/SceneTitle.h"
#include "engine/web/BrowserStore.h"
#include "engine/web/WebRun.h"
#include "host/web/WebHost.h"

namespace {

constexpr const char* kDataFolder = "/data/";
constexpr const char* kAssetsFolder = "/assets/";
constexpr const char* kStorePrefix = "quimbel-puzzle/";

// The page's "?play-stage=AREA:STAGE", as the native game's --play-stage: the stage opens as the map would
// open it, in place of the title. "" when the address has none.
// clang-format off
EM_JS(char*, qp_play_stage_parameter, (), {
    const value = new URLSearchParams(location.search).get("play-stage") || "";
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
// clang-format on

std::string playStageParameter() {
    char* text = qp_play_stage_parameter();
    std::string value = text;
    std::free(text);
    return value;
}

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
        auto app = std::make_unique<AppDelegate>();
        if (const std::string target = playStageParameter(); !target.empty()) {
            PlayStage::Options play;
            std::string error;
            if (!PlayStage::parseTarget(target, play.area, play.stageNo, error))
                throw std::invalid_argument("play-stage=" + target + ": " + error);
            app->setStartAction([play] { PlayStage::start(play); });
        }
        eng::web::run(std::move(app), std::move(config));
    } catch (const std::exception& e) {
        eng::web::reportFatal(e.what());
        return 1;
    } catch (int code) {
        eng::web::reportFatal("unrecoverable failure (code " + std::to_string(code) + ")");
        return 1;
    }
    return 0;
}
