// Plays the small map animations of area characters, step by step from the animation table: a step
// swaps the character's animation picture at once, waits a second, or fades the picture out and back
// in with a new image. The character's idle pictures hide while its animation plays. Paused as a whole
// while a talk runs.
#pragma once

#include <map>
#include <vector>

#include "data/CharaData.h"

namespace area {

struct AreaParam;
class AreaCharacterNode;

class AreaAnimeController {
public:
    static constexpr int kPictureTag = 2000;
    static constexpr int kStepActionTag = 1000;
    enum eSTEP_TYPE {
        STEP_FADE_SWAP = 1,
        STEP_WAIT = 2,
        STEP_SWAP = 3,
    };

    struct AnimeData {
        AreaCharacterNode* node = nullptr;
        int step = -1;  // the step being shown; -1 before the first
        std::vector<CharaActionAnime> frames;
    };

    explicit AreaAnimeController(AreaParam* param) : mParam(param) {}

    // Starts the animation on a character that asked for one.
    void add(int animeId, AreaCharacterNode* node);
    // Shows the character's next step; false when there is none.
    bool prepareNextAction(int charaId);
    // One fixed step: animations whose step has ended go on or finish.
    void update();
    void pauseAll();
    void resumeAll();

    bool isPaused() const { return mIsPaused; }
    const std::map<int, AnimeData>& getAnimeMap() const { return mAnimeMap; }

private:
    AreaParam* mParam;
    std::map<int, AnimeData> mAnimeMap;  // character id -> its animation now playing
    bool mIsPaused = false;
};

}  // namespace area
