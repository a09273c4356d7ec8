// The scene walk in the page, for the browser's side of web/bench/perf.mjs: the same scene changes as the
// desktop walk, each request made inside a frame. Only a page opened with "?scene-walk" runs them, since
// the walk opens every area.
//   Module.ccall('qp_walk_changes', 'string', ['number'], [0])  the first map view's change
//   Module.ccall('qp_walk_changes', 'string', ['number'], [1])  every area opened, then one round in each
//   -> [{"name", "sceneChange", "frames"}, ...]; Module._qp_walk_run(i) sets change i up and requests it in
//   the next frame; Module._qp_walk_scene() names the running scene (0 during a fade), to see when it has been
//   replaced.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "engine/web/WebRun.h"
#include "walk/SceneWalkChanges.h"

namespace {

// clang-format off
EM_JS(int, qp_walk_requested, (), {
    return new URLSearchParams(location.search).has("scene-walk") ? 1 : 0;
});
// clang-format on

std::vector<scenewalk::Change>& changes() {
    static std::vector<scenewalk::Change> list;
    return list;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* qp_walk_changes(int part) {
    static std::string text;
    nlohmann::json out = nlohmann::json::array();
    if (!qp_walk_requested()) {
        text = nlohmann::json{{"error", "the scene walk runs only in a page opened with ?scene-walk"}}.dump();
        return text.c_str();
    }
    try {
        changes().clear();
        if (part == 0) {
            changes().push_back(scenewalk::firstMapView());
        } else {
            for (int areaId : scenewalk::openEveryArea())
                for (scenewalk::Change& change : scenewalk::roundIn(areaId)) changes().push_back(std::move(change));
        }
    } catch (const std::exception& e) {
        text = nlohmann::json{{"error", e.what()}}.dump();
        return text.c_str();
    }
    for (const scenewalk::Change& change : changes())
        out.push_back({{"name", change.name}, {"sceneChange", change.sceneChange}, {"frames", change.frames}});
    text = out.dump();
    return text.c_str();
}

// 0 when the change was set up and requested, 1 when there is no such change.
EMSCRIPTEN_KEEPALIVE int qp_walk_run(int index) {
    if (index < 0 || size_t(index) >= changes().size()) return 1;
    const scenewalk::Change& change = changes()[size_t(index)];
    if (change.prepare) change.prepare();
    eng::web::runInNextFrame(change.request);
    return 0;
}

// 0 while scenes change (a fade runs).
EMSCRIPTEN_KEEPALIVE double qp_walk_scene() {
    eng::Director* director = eng::Director::getInstance();
    if (director->isInTransition()) return 0;
    return double(reinterpret_cast<uintptr_t>(director->getRunningScene()));
}

}
