// Number, point and picture-path readers for talk texts.
#include "talk/TalkText.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "text/StringUtil.h"

namespace {

// The length of an optional sign followed by decimal digits at the start of the text (0 when there
// are no digits).
size_t integerPrefix(const std::string& text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    size_t digits = i;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // A sign without digits is no number: for "-x" both i and digits are 1, so the length is 0.
    return digits > i ? digits : 0;
}

}  // namespace

int TalkText::readInt(const std::string& text) {
    size_t length = integerPrefix(text);
    if (length == 0) return 0;
    try {
        // Only the checked prefix reaches stoi, so "12px" gives 12 and the one failure left is a
        // number too large for an int. It is rethrown as std::invalid_argument, the type
        // readIntPair also uses for bad text.
        return std::stoi(text.substr(0, length));
    } catch (const std::out_of_range&) {
        throw std::invalid_argument("the number \"" + text.substr(0, length) + "\" is out of range");
    }
}

float TalkText::readDecimal(const std::string& text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    size_t whole = end - i;
    size_t fraction = 0;
    if (end < text.size() && text[end] == '.') {
        size_t after = end + 1;
        while (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after]))) ++after;
        fraction = after - end - 1;
        // The point is taken only with a digit on at least one side: "1." and ".5" are numbers,
        // while "." alone falls through to 0.
        if (whole + fraction > 0) end = after;
    }
    if (whole + fraction == 0) return 0.0f;
    try {
        return std::stof(text.substr(0, end));
    } catch (const std::out_of_range&) {
        throw std::invalid_argument("the number \"" + text.substr(0, end) + "\" is out of range");
    }
}

eng::Vec2 TalkText::readIntPair(const std::string& text) {
    size_t comma = text.find(',');
    // Only the first comma splits, so "3,4,5" gives (3, 4). Blanks are not skipped either: in "3,
    // 4" the second part starts with a space and reads as 0.
    if (comma == std::string::npos)
        throw std::invalid_argument("\"" + text + "\" is not two integers separated by a comma");
    return eng::Vec2(float(readInt(text.substr(0, comma))), float(readInt(text.substr(comma + 1))));
}

std::string TalkText::characterPath(const std::string& path, int charaId) {
    char id[16];
    // The id is formatted apart and put in by plain text replacement, so the path itself never
    // serves as a printf format. Id 7 becomes "007" and 1234 stays "1234".
    std::snprintf(id, sizeof id, "%03d", charaId);
    return StringUtil::replace(path, "%03d", id);
}

std::string TalkText::normalPicturePath(int charaId) {
    return characterPath("image/character/chara_%03d/chara_%03d_01.png", charaId);
}
