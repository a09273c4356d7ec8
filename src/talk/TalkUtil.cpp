// Row tests of talk scripts.
#include "talk/TalkUtil.h"

#include <stdexcept>

// Classifies talk rows and finds where a group of them ends. Option texts are parsed into an int
// whose bits are tested against an option, and a row's target, text and action decide whether it
// is a spoken line. findGroupEnd combines both tests, so the exception for an unreadable option
// text can pass through it.
bool TalkUtil::isNotTalkDataForTalk(CharaActionTalk::eTALK_ACTION_TYPE type) {
    switch (type) {
        case CharaActionTalk::ACT_CHANGE_IMAGE:
        case CharaActionTalk::ACT_PLACE:
        case CharaActionTalk::ACT_CHANGE_IMAGE_FADE:
        case CharaActionTalk::ACT_MOVE_FAST:
        case CharaActionTalk::ACT_MOVE_SLOW:
            return true;
        default:
            return false;
    }
}

std::optional<int> TalkUtil::parseOptionBits(const std::string& text) {
    int value = 0;
    int significant = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        // Leading zeros are not counted, so a long zero-padded text still parses. At most 31
        // digits from the first 1 onwards fit a signed int, and a 32nd would overflow it.
        if (value != 0 || c == '1') ++significant;
        if (significant > 31) return std::nullopt;
        value = value * 2 + (c - '0');
    }
    return value;
}

bool TalkUtil::isOption(const CharaActionTalk& row, CharaActionTalk::eTALK_OPTION option) {
    std::optional<int> bits = parseOptionBits(row.option_bits);
    if (!bits) throw std::invalid_argument("option bits \"" + row.option_bits + "\" are not base-2 digits");
    return (*bits & option) != 0;
}

bool TalkUtil::isTalkRow(const CharaActionTalk& row) {
    return row.target_type != CharaActionTalk::TARGET_EFFECT && !row.talk_text.empty() &&
           !isNotTalkDataForTalk(CharaActionTalk::eTALK_ACTION_TYPE(row.talk_action_type));
}

size_t TalkUtil::findGroupEnd(const std::vector<CharaActionTalk>& rows, size_t first) {
    const CharaActionTalk& head = rows.at(first);
    if (isTalkRow(head) || isOption(head, CharaActionTalk::OPTION_GROUP_END)) return first;
    size_t last = first;
    for (size_t i = first + 1; i < rows.size() && rows[i].target_type == head.target_type; ++i) {
        // The row is taken in before it is tested, so the line or closing row that ends the group
        // belongs to it. A change of target ends the group just before the new target's row.
        last = i;
        if (isOption(rows[i], CharaActionTalk::OPTION_GROUP_END) || isTalkRow(rows[i])) break;
    }
    return last;
}
