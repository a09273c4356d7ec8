// The pictures of characters on the area map. Characters may reach the map before their art does: a
// missing idle picture becomes a plain grey stand-in of the usual size, and a missing animation picture
// leaves the animation's sprite empty. Each missing file is named once on stderr, so the map stays
// playable and the gap is still reported.
#pragma once

#include <string>

namespace eng {
class Sprite;
}

namespace area {

class AreaCharacterPicture {
public:
    // The size of the stand-in for a missing idle picture (the art's canvas).
    static constexpr float kStandInSize = 150.0f;

    // "image/character/chara_NNN/chara_NNN_0K.png" for picture number K (1 or 2).
    static std::string idlePath(int charaId, int pictureNo);
    // A sprite of the file, or the grey stand-in when the file is missing.
    static eng::Sprite* createIdle(const std::string& path);
    // Shows the file on the sprite; a missing file empties the sprite instead.
    static void show(eng::Sprite* sprite, const std::string& path);
    // Whether the file exists; reports a missing one on stderr, once per path and process.
    static bool exists(const std::string& path);
};

}  // namespace area
