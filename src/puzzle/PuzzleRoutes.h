// Where the player goes on leaving a play: the area map, or the first-run area after the tutorial stage.
// Those scenes register their makers here; while none is registered, leaving ends the program (the game
// then only offers stages through --play-stage).
#pragma once

#include <functional>

namespace eng {
class Scene;
}

class PuzzleRoutes {
public:
    using SceneMaker = std::function<eng::Scene*()>;

    static SceneMaker& areaScene();
    static SceneMaker& tutorialAreaScene();

    // Leaves the play for the area map (or the first-run area): a scene change that stops all sound on
    // the way, or the end of the program when that scene does not exist.
    static void leave(bool isTutorial);
};
