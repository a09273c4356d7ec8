// Writes what clearing a stage earns into the player's progress: the stars, the stages and the area the
// new star total opens, the talks the clear unlocks, the heart back on a first clear and the next stage
// to focus on the map, all in one transaction (the settings among them go through the settings journal
// and are stored after the commit); then the area milestones for analytics.
#pragma once

#include <string>
#include <vector>

#include "data/AreaUserData.h"
#include "puzzle/Stage.h"

class StageClearRecord {
public:
    // A stage played from the area map, as it stood when the play began.
    struct AreaPlay {
        int area_id = 0;
        int stage_no = 0;
        int perfect_count = 0;
        AreaUser areaUser;
        AreaStageUser areaStageUser;  // area_id -1: the stage was not open for the player
        bool isTutorial = false;
    };

    // Records a clear with `count` counted moves and answers the messages the clear screen shows (the
    // name of an area it opened). The stage's best and the area's star total are read again inside the
    // transaction (another record may have changed them since the play began) and the total is summed
    // from the stage rows. Nothing is written when the stage's best is already as good, or when the stage
    // has no progress row (it was never opened). A failure rolls the whole record back and is rethrown.
    static std::vector<std::string> recordOnArea(const AreaPlay& play, int count);
    // Records a won talk challenge: the talk opens and waits on the map; the heart comes back.
    static void recordOnTalk(int charaId, int talkId);

    // The area whose opening condition "source area,stars" this clear crosses, or -1.
    static int findOpenArea(int areaId, int starsBefore, int starsAfter);
};
