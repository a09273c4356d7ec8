// The player's piece on the board: its entrance hops, the cell-by-cell slide, the bumps at the end of a
// move, the jump from a pad and the idle animation. The game controller and the hint replay drive it one
// fixed step at a time; animations that must end before the piece rests again carry tag 100.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Character {
public:
    // The numbers are stable.
    enum eSTATE {
        START = 0,    // entrance animation
        STOP = 1,     // at rest: a flick is accepted
        MOVE = 2,     // sliding to the next cell
        MOVEEND = 3,  // stopping or pushing, with a bump
        MOVEOUT = 4,  // bumping against a blockage without moving
        JUMP = 5,
        GOAL = 6,  // defined; no rule enters it
    };

    static constexpr int kActionTag = 100;  // animations the piece waits for
    static constexpr int kIdleTag = 99;
    static constexpr float kGroundSpeed = 4.0f;  // units per fixed step
    static constexpr float kSlipSpeed = 12.0f;
    static constexpr const char* kFrontSheet = "image/game_main/character/chara_game_front.plist";
    static constexpr const char* kFrontFrame1 = "chara_001_game_front_01.png";
    static constexpr const char* kFrontFrame2 = "chara_001_game_front_02.png";
    // "%d" is the direction, 0 UP to 3 LEFT.
    static constexpr const char* kDirectionPicture = "image/game_main/character/chara_001_game_%d.png";

    // The piece at the centre of the cell, facing the viewer.
    explicit Character(int index);
    virtual ~Character();
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // The owner adds it to its board layer.
    eng::Node* getNode() const { return mNode.get(); }
    // The node that moves.
    eng::Node* getPieceNode() const { return mPieceNode; }
    eSTATE getState() const { return mState; }
    bool isState(eSTATE state) const { return mState == state; }

    // The cell under the piece, also while it moves or jumps.
    int getNowIndex() const;
    void changeNowOnSquare(StageSquare::eSQUARE_TYPE type) { mNowSquare = type; }
    StageSquare::eSQUARE_TYPE getNowSquare() const { return mNowSquare; }
    void setCharacterIndex(int index);
    void setCharacterViewDirection(GameDefine::eDIRECTION direction);
    void setCharacterViewNormal();
    // Which way a point lies from the piece: vertical first.
    GameDefine::eDIRECTION getDirection(const eng::Vec2& point) const;
    // The direction picture shown, or NONE for the front view.
    GameDefine::eDIRECTION getViewDirection() const;
    void changeState(eSTATE state);

    void startFirstAction();
    void startMove(const eng::Vec2& target);
    void startMoveend(GameDefine::eDIRECTION direction, bool isSlide);
    void startMoveout(GameDefine::eDIRECTION direction);
    void startJump(const eng::Vec2& target);
    // One fixed step.
    void update();

private:
    void processStart();
    void processMove();
    bool isActionRunning() const;

    eng::RefPtr<eng::Node> mNode;
    eSTATE mState = STOP;
    eng::Node* mPieceNode = nullptr;
    eng::Sprite* mFrontSprite = nullptr;
    std::array<eng::Sprite*, 4> mDirectionSpriteList{};
    eng::Vec2 mMoveTarget;
    eng::Vec2 mJumpStart;
    StageSquare::eSQUARE_TYPE mNowSquare = StageSquare::NORMAL;
};
