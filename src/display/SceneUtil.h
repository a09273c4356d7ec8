// The one way scenes change: a 1.5 s fade, with an optional callback when the new scene shows.
#pragma once

#include <functional>

#include "engine/scene/BuildLater.h"

namespace eng {
class Scene;
}

class SceneUtil {
public:
    static constexpr float kFadeDuration = 1.5f;
    static constexpr float kCallbackDelay = 0.75f;

    static void replaceScene(eng::Scene* scene);
    // The callback runs 0.75 s after the change begins, when the new scene becomes visible.
    static void replaceScene(eng::Scene* scene, const std::function<void()>& callback);

    // Hands the parts of a scene's build to its build steps, each step holding one database connection
    // for the part's reads.
    static eng::BuildLater buildStepsReading(eng::Scene* scene);

    // The title is made by the top-level wiring, which registers it here, so scenes deep in the game can
    // go back to it without knowing it. Without a registered maker, going to the title does nothing.
    static void setTitleMaker(std::function<eng::Scene*()> make);
    static void replaceToTitle();
};
