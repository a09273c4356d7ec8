// Values shared by every part of the puzzle.
#pragma once

class GameDefine {
public:
    // A flick or a facing. The numbers are stored in the database (solutions, obstacle directions).
    enum eDIRECTION {
        UP = 0,     // next row up: index + width
        DOWN = 1,   // index - width
        RIGHT = 2,  // index + 1, same row only
        LEFT = 3,   // index - 1, same row only
        NONE = 4,   // no direction
    };
};
