// One stage square on the area map: its picture shows the stars earned (none, one, or two for a
// perfect clear); a stage that is not playable yet has no visible square until it is enabled.
#pragma once

#include <functional>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class TouchSprite;

namespace area {

class AreaStageNode : public eng::Node {
public:
    static constexpr const char* kSheetFile = "image/area/stage/area_square.plist";
    // How far above a square's centre a character stands on it: on the square's far rim, so that the
    // sushi's feet (about 78 units below its centre at the map's scale) stay above the two stars and the
    // number, which read as the square's own.
    static constexpr float kStandOffsetY = 108.0f;

    // A star count of -1 marks a stage that is not playable. Null when init fails.
    static AreaStageNode* create(int starCount, std::function<void()> clickEvent);
    using eng::Node::init;
    bool init(int starCount, std::function<void()> clickEvent);

    // Makes the square playable and visible (it keeps the picture it was made with).
    void toEnable();
    // Whether a tap at the screen point would hit the playable square now.
    bool containsPoint(const eng::Vec2& screenPoint) const;
    // The frame name of a star count: stars + 1, and 1 for a stage that is not playable.
    static std::string frameNameFor(int starCount);

    TouchSprite* getTouchSprite() const { return mTouchSprite; }

    AreaStageNode() = default;

private:
    TouchSprite* mTouchSprite = nullptr;
    std::function<void()> mClickEvent;
};

}  // namespace area
