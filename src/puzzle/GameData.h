// Process-wide state of the puzzle that every board object reads.
#pragma once

class GameData {
public:
    // True while the hint replays a stored solution: squares and obstacles make no sound and jump pads
    // skip their animation.
    static bool isSimulate;
};
