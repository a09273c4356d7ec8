// Pictures of the board's squares and obstacles: sprites of the field-object sheet, centred on their cell.
#pragma once

#include <string>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace field_object {

// The sheet every square and obstacle picture comes from; the board loads it before building any.
inline constexpr const char* kSheet = "image/game_main/field_object/field_object.plist";

// A sprite of the named frame added to `parent` at its origin.
eng::Sprite* addPicture(eng::Node* parent, const std::string& frameName, bool visible = true);

// A sprite that shows `<baseName>_01.png` and `<baseName>_02.png` in turn, 0.6 s each, without end.
eng::Sprite* addAnimatedPicture(eng::Node* parent, const std::string& baseName);

}  // namespace field_object
