// Checks the rows of a talk before it plays, so that stored data the talk cannot play stops it with a
// clear message instead of a crash or a wrong scene halfway through.
#pragma once

#include <vector>

#include "data/CharaData.h"

class TalkDataCheck {
public:
    // Throws TalkDataError naming the talk and the first row that cannot be played: option bits that are
    // not base-2 digits, an effect parameter text the effect layer cannot read, a line that is not UTF-8,
    // a missing frame or character picture, a position that is not "dx,dy". Speakers without a normal
    // picture are reported for the talk as a whole.
    static void check(int talkId, const std::vector<CharaActionTalk>& rows, int myCharaId, int otherCharaId);
};
