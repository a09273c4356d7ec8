// The message keys the game asks for and the kinds of the arguments it passes with each, as listed in
// content/message_requests.txt:
//   hint_msg s          # one text argument
//   game_dialog_stage i # one integer
//   video_error -       # none
//   area_%d - area      # one key per area id: area_1, area_2, ...
// Kinds: i integer, f floating value, s text. The content compiler checks the message table against the
// list; the stage tools give the puzzle scene a stand-in text for every key the table lacks.
#pragma once

#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

struct MessageRequest {
    std::string key;        // may hold one "%d"
    std::string signature;  // the kinds, "" for none
    std::string perId;      // "area" or "chara" for a key with "%d", else ""
    SourcePos pos;

    // A text with the conversions the signature asks for.
    std::string standInText() const;
};

// Throws SourceError at the first line that cannot be read.
std::vector<MessageRequest> parseMessageRequests(const std::string& text, const std::string& file);

}  // namespace stagetool
