// Where the title leads while the area map and the first-run tutorial area do not exist yet: straight into
// the puzzle, on the first stage the player can play, opened the way those scenes would open it. The area
// map replaces this whole file: the title then changes to SceneArea (tutorial done) or SceneTutorialArea.
#pragma once

#include <string>

class FirstPlayableStage {
public:
    // Starts the change to the puzzle scene: the first-run tutorial stage (area 99999, stage 1, no heart
    // spent) while the tutorial is not done, otherwise the first open stage of the current area that is not
    // cleared yet (the first open one when all are), for one heart. Leaving that play returns to a new
    // title. Answers "" once the change has begun, or, in words for the player, why it could not begin (no
    // heart left). Missing records are a fault of the packaged data: std::runtime_error naming them.
    static std::string open(bool isTutorialDone);
};
