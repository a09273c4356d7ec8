// The area map with residents: the area world plus tests/fixtures/area/characters.sql, stand-in
// pictures for every character, their animations and the talk screen, a seeded random engine, and
// helpers to reach the character module and to tap a character or play its talk out.
#pragma once

#include "area/AreaFixture.h"

namespace area {
class AreaCharacterNode;
class CharacterCoordinator;
class AreaActionController;
}  // namespace area

namespace areatest {

// Size of the stand-in idle pictures.
inline constexpr int kCharaPictureWidth = 100;
inline constexpr int kCharaPictureHeight = 120;

class CharacterTest : public AreaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    area::CharacterCoordinator* characters() const;
    area::AreaActionController* actions() const;
    area::AreaCharacterNode* resident(int charaId) const;

    // Seeds the random engine so that its first draw is (or is not) divisible by `divisor`.
    static void seedFirstDraw(uint32_t divisor, bool divisible);
    // Centres the map on the character, then presses at its picture, moves by `move` and lifts.
    void tapCharacter(int charaId, eng::Vec2 move = eng::Vec2(0, 0));
    // Steps until the running talk has ended and the map is back to its own actions.
    void stepUntilTalkEnds();
    static bool isShownInDatabase(int charaId, int talkId);
};

}  // namespace areatest
