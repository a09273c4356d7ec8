// What a sprite-sheet plist describes (the format is in docs/formats/sprite-sheet.md): the image and the
// frames with their rectangles, rotation, trim offsets and aliases. Reading needs no image, so the
// frames can be checked against the image's size afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

class PlistValue;

struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

struct SpriteSheetData {
    std::string imageFile;  // the given texture file, else metadata.textureFileName beside the plist
    std::vector<SheetFrame> frames;
};

// Reads a sheet's top-level dictionary (formats 0 to 3); `plistFull` is the plist's path, used to find
// the image and to name the file in errors. Throws FormatError naming the plist, the frame and the key.
SpriteSheetData parseSpriteSheet(const PlistValue& root, const std::string& plistFull,
                                 const std::string& textureFile);

}  // namespace eng
