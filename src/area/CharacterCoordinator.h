// The area module of the characters on the map: the player's own character, which stands on the
// chosen stage and jumps to the next one, and the residents the player has met in the shown area, at
// their homes. A tap on a resident starts its talk; the choice of talks and the start of talks and map
// animations belong to the action controller, owned here. After a talk the coordinator stores what was
// heard, picks the character's next talk and lets everyone move again.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

namespace area {

class AreaActionController;
class AreaCharacterNode;

class CharacterCoordinator : public AreaModule {
public:
    static constexpr int kResidentZOrder = 2;
    static constexpr int kMyCharacterZOrder = 3;
    // A touch that moves this far is a drag of the map, not a tap.
    static constexpr float kTapSlop = 25.0f;

    explicit CharacterCoordinator(AreaParam* param);
    ~CharacterCoordinator() override;

    // Puts the residents at their homes, then the player's character on the focus stage, and centres
    // the map on it (centreOnStage).
    void initialize() override;
    // The same, one resident a part, then the placing.
    void initializeInParts(const eng::BuildLater& later) override;
    // Places the player's character on the stage and centres the map on it; when the character or its
    // square would lie off the screen or under the buttons or the heart gauge over the map, the map moves
    // the least that clears them (it stays centred when no move within reach does). Then every resident
    // stands at home, or beside it where home lies under the interface (standClearOfUi).
    void centreOnStage(int stageNo);
    void update() override;

    // Moves the player's character to stand at `target` (field-layer coordinates), then runs the callback.
    void jumpMyCharacter(const eng::Vec2& target, std::function<void()> callback);
    // Freezes or frees every resident (not the player's character).
    void setMoveStop(bool stop);
    bool isMoveStop() const { return mIsMoveStop; }
    bool isCanCharaTouch(const eng::Touch* touch) const;
    // The character under the screen point: the player's first when included, then the residents in
    // ascending id order; null when none.
    AreaCharacterNode* getTouchCharaNode(const eng::Vec2& screenPoint, bool includeMine) const;
    bool isCharacterPosition(const eng::Vec2& screenPoint) const;
    // Whether a character other than `charaId` stands at the point.
    bool isCharacterPosition(const eng::Vec2& screenPoint, int charaId) const;
    // Picks the character's next talk and shows or hides its mark.
    void chooseTalk(int charaId);
    // Puts characters met since the scene started on the map (beside home when the map is placed and
    // home lies under the interface).
    void checkCharacterData();

    void onNormalTalkEnd(bool wasNew, int charaId, int talkId);
    void onPuzzleTalkEnd(bool accepted, int charaId, int talkId, int stageId);

    AreaCharacterNode* getMyCharacter() const { return mMyCharacter; }
    const std::map<int, AreaCharacterNode*>& getCharacterMap() const { return mCharacterMap; }
    AreaActionController* getActionController() const { return mActionController.get(); }

protected:
    void _touchBegan(eng::Touch* touch) override;
    void _touchEnded(eng::Touch* touch) override;

private:
    // Puts a resident met in the area at its home, unless it is there already.
    void addResident(int charaId);

    AreaCharacterNode* mMyCharacter = nullptr;        // held by the field layer
    std::map<int, AreaCharacterNode*> mCharacterMap;  // the residents, held by the field layer
    std::unique_ptr<AreaActionController> mActionController;
    bool mIsTouching = false;
    bool mIsMoveStop = false;
    bool mIsPlaced = false;  // the map has been centred once
};

}  // namespace area
