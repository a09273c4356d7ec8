// Opens one stage straight from the command line (--play-stage AREA:STAGE_NO) as the area map would: the
// data is prepared, a heart is spent, and the puzzle scene fades in for the stage. With --moves the given
// flicks are then made as touches, one whenever the play accepts a flick (guides that pop up on the way
// are paged through and closed as a player would). Two more moves leave a dialog open for screenshots:
// M opens the pause menu, H the hint pages (the hint's video must reward: --ads=reward). At exit a
// one-line JSON summary tells how the play went:
// {"area": 1, "stage": 3, "count": 7, "result": "perfect", "flicks": 7}.
#pragma once

#include <string>
#include <vector>

class PlayStage {
public:
    // Moves besides the four directions (GameDefine::eDIRECTION 0 to 3).
    static constexpr int kMenuMove = 10;
    static constexpr int kHintMove = 11;

    struct Options {
        int area = 0;
        int stageNo = 0;
        std::vector<int> moves;     // GameDefine::eDIRECTION values, kMenuMove, kHintMove
        bool quitWhenDone = false;  // end the run once the moves are made and the play has settled
    };
    // What the summary reports.
    struct Summary {
        int area = 0;
        int stage = 0;
        int count = 0;
        std::string result = "none";  // "perfect", "clear", "fail", or "none" while undecided
        int flicks = 0;               // moves of --moves made so far (menu and hint included)
    };

    // "AREA:STAGE_NO" with positive whole numbers; false with a message naming the text otherwise.
    static bool parseTarget(const std::string& text, int& area, int& stageNo, std::string& error);
    // "U,R,D,L" (also up, down, right, left in any case), M (menu) and H (hint); false with a message
    // naming the bad entry.
    static bool parseMoves(const std::string& text, std::vector<int>& moves, std::string& error);

    // Prepares the data, checks and pays for the stage and opens it; runs once the app has launched.
    // Throws std::runtime_error (or StageError) with a clear message when the stage cannot be played.
    static void start(const Options& options);
    // The play shown last, as one line of JSON.
    static Summary summary();
    static std::string summaryJson();
};
