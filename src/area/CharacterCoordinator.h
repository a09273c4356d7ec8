// The area module of the player's character and the area's residents. Until the character nodes and
// their actions are built, this is the hook they fill: it centres the map on the focus stage, a jump
// of the player's character ends at once, and no point holds a character.
#pragma once

#include <functional>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

namespace area {

class CharacterCoordinator : public AreaModule {
public:
    explicit CharacterCoordinator(AreaParam* param);

    void initialize() override;
    void update() override {}

    // Moves the player's character to stand at `target` (field-layer coordinates), then runs the callback.
    void jumpMyCharacter(const eng::Vec2& target, std::function<void()> callback);
    void setMoveStop(bool stop) { mIsMoveStop = stop; }
    bool isMoveStop() const { return mIsMoveStop; }
    bool isCharacterPosition(const eng::Vec2& screenPoint) const;
    // Whether a character other than `charaId` stands at the point.
    bool isCharacterPosition(const eng::Vec2& screenPoint, int charaId) const;
    // Puts characters granted since the scene started on the map.
    void checkCharacterData() {}

protected:
    void _touchBegan(eng::Touch*) override {}
    void _touchMoved(eng::Touch*) override {}
    void _touchEnded(eng::Touch*) override {}

private:
    bool mIsMoveStop = false;
};

}  // namespace area
