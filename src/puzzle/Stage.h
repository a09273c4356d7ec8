// The records of one stage as the master database stores them: the stage itself, its special squares,
// the obstacles standing on squares, and the flicks of its stored solution.
#pragma once

#include <string>

// One row of table stage.
struct Stage {
    int stage_id = 0;
    int width = 0;   // cells per row, 4 to 8
    int height = 0;  // rows
    int start_x = 0;
    int start_y = 0;
    int step_count = 0;     // the largest counted-move total that still clears the stage
    int perfect_count = 0;  // the largest counted-move total that makes a clear perfect
};

// One row of table stage_square; cells without a row are plain squares.
struct StageSquare {
    // Stored in square_type; the numbers are part of the database format.
    enum eSQUARE_TYPE {
        GOAL = 0,
        GROUND = 1,
        ROCK = 2,
        CRACK = 3,
        JUMP = 4,
        NORMAL = 5,
    };

    int stage_id = 0;
    int x = 0;
    int y = 0;
    int square_type = NORMAL;
    std::string param;  // carried, not used by any kind
};

// One row of table stage_barricade; cells without a row have no barricade.
struct StageBarricade {
    // Stored in barricade_type; the numbers are part of the database format.
    enum eBARRICADE_TYPE {
        CRAP = 0,
        ANIMAL = 1,
        NONE = 2,
    };

    int stage_id = 0;
    int x = 0;
    int y = 0;
    int barricade_type = NONE;
    std::string param;  // for an ANIMAL: its directions as comma-separated numbers, the first its start
};

// One row of table stage_hint: one flick of the stored solution.
struct StageHint {
    int stage_id = 0;
    int move_no = 0;
    int direction = 0;  // a GameDefine::eDIRECTION
};
