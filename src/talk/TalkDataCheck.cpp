// The checks a talk's rows must pass before the talk starts.
#include "talk/TalkDataCheck.h"

#include <stdexcept>
#include <string>

#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "talk/EffectTalkNode.h"
#include "talk/TalkDataError.h"
#include "talk/TalkFrameNode.h"
#include "talk/TalkText.h"
#include "talk/TalkUtil.h"

namespace {

// Tests the pictures, texts and options that rows name before playback, so that a bad row is
// refused up front instead of failing in mid-talk. check first looks for both characters' normal
// pictures, then takes the rows in order, sending effect rows to EffectTalkNode::checkSpec and the
// others to checkSpeakerRow. Those two report with a plain std::invalid_argument, which check
// turns into a TalkDataError carrying the talk and row. The first failure ends the check.
bool exists(const std::string& path) {
    return eng::FileUtils::getInstance()->isFileExist(path);
}

// True when every byte belongs to a well-formed UTF-8 character (the decoder marks malformed bytes
// with U+FFFD, which is fine only where the text really holds that character).
bool isUtf8(const std::string& text) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    for (const eng::DecodedChar& c : eng::decodeUtf8(text)) {
        // A stray byte FF decodes to U+FFFD, but the text has no EF BF BD at its offset, so it is
        // refused; a U+FFFD really written in the text passes.
        if (c.codePoint == 0xFFFD && text.compare(c.byteOffset, 3, kReplacement) != 0) return false;
    }
    return true;
}

// The characters whose speakers play a row of this target.
std::vector<int> speakersOf(int targetType, int myCharaId, int otherCharaId) {
    switch (targetType) {
        case CharaActionTalk::TARGET_ME:
        case CharaActionTalk::TARGET_ME_WITH_OTHER:
            return {myCharaId};
        case CharaActionTalk::TARGET_OTHER:
            return {otherCharaId};
        case CharaActionTalk::TARGET_BOTH:
            return {myCharaId, otherCharaId};
        // An unlisted target gives no characters, so no character pictures are looked up for it; a
        // talk row's text and frame are still checked.
        default:
            return {};
    }
}

// Throws std::invalid_argument saying what a speaker cannot play in the row.
void checkSpeakerRow(const CharaActionTalk& row, const std::vector<int>& speakers) {
    if (TalkUtil::isTalkRow(row)) {
        if (!isUtf8(row.talk_text)) throw std::invalid_argument("the line is not UTF-8 text");
        const std::string frame = TalkFrameNode::picturePath(row.frame_type, row.target_type);
        if (!exists(frame))
            throw std::invalid_argument("frame type " + std::to_string(row.frame_type) +
                                        " has no picture \"" + frame + "\"");
    }
    switch (row.talk_action_type) {
        case CharaActionTalk::ACT_CHANGE_IMAGE:
        case CharaActionTalk::ACT_CHANGE_IMAGE_FADE:
            if (row.talk_text.empty())
                throw std::invalid_argument("action " + std::to_string(row.talk_action_type) +
                                            " needs a picture path");
            // The path is resolved for each character, so a TARGET_BOTH row needs the picture to
            // exist for both of them.
            for (int charaId : speakers) {
                const std::string picture = TalkText::characterPath(row.talk_text, charaId);
                if (!exists(picture))
                    throw std::invalid_argument("the picture \"" + picture + "\" of character " +
                                                std::to_string(charaId) + " does not exist");
            }
            break;
        case CharaActionTalk::ACT_PLACE:
        case CharaActionTalk::ACT_MOVE_FAST:
        case CharaActionTalk::ACT_MOVE_SLOW:
            // Called only for the exception it throws on unreadable text; the pair itself is
            // dropped. Empty text is accepted.
            if (!row.talk_text.empty()) TalkText::readIntPair(row.talk_text);
            break;
        default:
            break;
    }
}

}  // namespace

void TalkDataCheck::check(int talkId, const std::vector<CharaActionTalk>& rows, int myCharaId,
                          int otherCharaId) {
    for (int charaId : {myCharaId, otherCharaId}) {
        const std::string picture = TalkText::normalPicturePath(charaId);
        if (!exists(picture))
            throw TalkDataError(
                talkId, 0, "character " + std::to_string(charaId) + " has no picture \"" + picture + "\"");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const CharaActionTalk& row = rows[i];
        // Messages number the rows from 1: index 0 is reported as row 1, and row 0 is left for the
        // character pictures above, which belong to no row.
        const int number = int(i) + 1;
        if (!TalkUtil::parseOptionBits(row.option_bits))
            throw TalkDataError(talkId, number,
                                "option bits \"" + row.option_bits + "\" are not base-2 digits");
        try {
            if (row.target_type == CharaActionTalk::TARGET_EFFECT) {
                EffectTalkNode::checkSpec(row.talk_text);
            } else {
                checkSpeakerRow(row, speakersOf(row.target_type, myCharaId, otherCharaId));
            }
        } catch (const std::invalid_argument& e) {
            const std::string what = row.target_type == CharaActionTalk::TARGET_EFFECT
                                         ? "effect \"" + row.talk_text + "\": " + e.what()
                                         : e.what();
            throw TalkDataError(talkId, number, what);
        }
    }
}
