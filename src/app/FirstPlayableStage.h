// Where the title leads a new player while the first-run tutorial area does not exist yet: straight into
// the tutorial stage, opened the way that scene would open it. The tutorial area replaces this file.
#pragma once

class FirstPlayableStage {
public:
    // Starts the change to the puzzle scene on the tutorial stage (area 99999, stage 1, no heart spent).
    // Leaving that play returns to a new title. Missing records are a fault of the packaged data:
    // std::runtime_error naming them.
    static void openTutorialStage();
};
