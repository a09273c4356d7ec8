// The row tests every part of a talk shares: which rows are spoken lines, which options a row has, and
// where the line group that starts at a row ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/CharaData.h"

class TalkUtil {
public:
    // True for the actions whose talk_text holds data (a picture path or a position) rather than a line.
    static bool isNotTalkDataForTalk(CharaActionTalk::eTALK_ACTION_TYPE type);
    // Whether the row's option_bits, read as a base-2 number, has the option's bit. Throws
    // std::invalid_argument naming the text when it is not base-2 digits (checked rows never are).
    static bool isOption(const CharaActionTalk& row, CharaActionTalk::eTALK_OPTION option);
    // A line a speaker says: a non-empty text on an action without data. Effect rows never are, since
    // their text is an effect parameter text.
    static bool isTalkRow(const CharaActionTalk& row);
    // The value of an option_bits text ("" is 0); none when it holds anything but 0 and 1, or more
    // significant digits than an int has bits.
    static std::optional<int> parseOptionBits(const std::string& text);
    // The index of the last row of the line group that starts at `first` (below rows.size()): a speaker's
    // line alone, or a run of rows for the same target up to and including the first that is a line or
    // closes the group with OPTION_GROUP_END.
    static size_t findGroupEnd(const std::vector<CharaActionTalk>& rows, size_t first);
};
