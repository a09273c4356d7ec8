// Readers of the values written in talk texts: integers, decimals and "x,y" points, and the picture
// paths that name the speaker's character with "%03d".
#pragma once

#include <string>

#include "engine/math/Geometry.h"

class TalkText {
public:
    // A leading optional sign and decimal digits; whatever follows is ignored and no digits read as 0.
    static int readInt(const std::string& text);
    // Likewise, with an optional fractional part.
    static float readDecimal(const std::string& text);
    // Two integers separated by a comma, each read as readInt. Throws std::invalid_argument quoting the
    // text when it has no comma.
    static eng::Vec2 readIntPair(const std::string& text);
    // The path with every "%03d" replaced by the character id written with at least three digits.
    static std::string characterPath(const std::string& path, int charaId);
    // The normal picture of a character.
    static std::string normalPicturePath(int charaId);
};
