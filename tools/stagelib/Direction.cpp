// Direction letters and move lists.
#include "stagelib/Direction.h"

#include <cctype>

#include "puzzle/GameDefine.h"

namespace stagetool {

// Translates between direction numbers and letters one at a time, and builds move lists on top:
// formatMoves writes through directionLetter, and parseMoves reads through directionOfLetter.
char directionLetter(int direction) {
    switch (direction) {
        case GameDefine::UP:
            return 'U';
        case GameDefine::DOWN:
            return 'D';
        case GameDefine::RIGHT:
            return 'R';
        case GameDefine::LEFT:
            return 'L';
        default:
            return '?';
    }
}

std::optional<int> directionOfLetter(char letter) {
    // The cast matters because toupper is undefined for negative values, which a plain char may
    // hold.
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'U':
            return GameDefine::UP;
        case 'D':
            return GameDefine::DOWN;
        case 'R':
            return GameDefine::RIGHT;
        case 'L':
            return GameDefine::LEFT;
        default:
            return std::nullopt;
    }
}

std::string formatMoves(const std::vector<int>& directions) {
    std::string out;
    for (size_t i = 0; i < directions.size(); ++i) {
        if (i) out += ',';
        out += directionLetter(directions[i]);
    }
    return out;
}

// An empty text is a valid list of no moves, not a failure. For "U,x" the result is nothing and
// badAt is 2.
std::optional<std::vector<int>> parseMoves(const std::string& text, size_t* badAt) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Separators are skipped wherever they stand, so ",,U R" reads the same as "UR".
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) continue;
        const std::optional<int> d = directionOfLetter(c);
        if (!d) {
            if (badAt) *badAt = i;
            return std::nullopt;
        }
        out.push_back(*d);
    }
    return out;
}

}  // namespace stagetool
