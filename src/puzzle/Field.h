// The board of one stage: a square and a barricade in every cell, the node that draws them, and every
// rule about moving on it. The piece is not on the board: its owner asks where the piece may go and tells
// the board when the piece leaves or enters cells. After each counted move the walking obstacles step
// one cell (prepareNextMove), and once all movement has ended they decide who turns (updateEffectEnd).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}
class Barricade;
class Square;

class Field {
public:
    // Draw orders within the board node: lower rows over higher ones, a barricade over its row's square.
    static int squareZOrder(int row) { return 50 - 2 * row; }
    static int barricadeZOrder(int row) { return 51 - 2 * row; }

    // Builds every cell from the records (a later record for a cell replaces an earlier one). Throws
    // std::invalid_argument naming the record when one lies off the board or cannot be built, and
    // std::logic_error when GameCalculator is not set for this stage's size.
    Field(const Stage& stage, const std::vector<StageSquare>& squares,
          const std::vector<StageBarricade>& barricades);
    ~Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Holds every square and barricade node; the owner adds it to its board layer.
    eng::Node* getNode() const { return mNode.get(); }
    const Stage& getStage() const { return mStage; }
    Square* getSquare(int index) const;
    Barricade* getBarricade(int index) const;

    // ---- queries
    // The neighbour of a cell, or -1 at the edge, for an invalid cell or a direction that is none.
    int getSlipToIndex(int index, GameDefine::eDIRECTION direction) const;
    // The same neighbour as the walking obstacles compute it.
    int getDirectionIndex(int index, GameDefine::eDIRECTION direction) const;
    // The centre of the neighbour; throws std::out_of_range when there is none.
    eng::Vec2 getSlipToPosition(int index, GameDefine::eDIRECTION direction) const;
    // The neighbour exists and both its square and its barricade let something in.
    bool canMoveTo(int index, GameDefine::eDIRECTION direction) const;
    // A valid, enterable cell other than the piece's.
    bool isCanSlipIndex(int index, int pieceIndex) const;
    bool isStop(int index) const;
    bool isSlipSquare(int index) const;  // not GROUND
    bool isSquare(int index, StageSquare::eSQUARE_TYPE type) const;
    StageSquare::eSQUARE_TYPE getSquareType(int index) const;
    // The move is possible and the start or the next square is slippery.
    bool isSlipMove(int index, GameDefine::eDIRECTION direction) const;
    // A pushed obstacle stands next in the direction and the cell beyond it can take it.
    bool isMoveoutEnable(int index, GameDefine::eDIRECTION direction) const;
    // Some flick from the cell slides or pushes.
    bool canMoveAny(int index) const;
    // The landing cell of a jump: the first enterable cell beyond, or the start cell off the edge.
    int getJumpIndex(int index, GameDefine::eDIRECTION direction) const;
    // A touch may start here (screen coordinates).
    bool isInField(const eng::Vec2& position) const;
    // Something on the board is animating.
    bool isEffect() const;
    // Nothing animates and no turn planning is waiting for the next frame: the board takes a move.
    bool isAtRest() const { return !mIsEffectEnd && !isEffect(); }

    // ---- commands
    // Something has left the cell (this breaks a crack).
    void moved(int index);
    // The piece has entered the cell (a jump pad goes to standby).
    void moveIn(int index);
    // The piece takes off from `from` (the pad plays its jump); `to` is the landing cell.
    void jump(int to, int from);
    // The push at the end of a slide: a pushed obstacle next in the direction moves one cell on.
    void moveend(int index, GameDefine::eDIRECTION direction, bool push);
    // Gives every walking obstacle its first target; called once when play starts.
    void prepareFirstMove();
    // Every walking obstacle steps one cell, if it can, after a counted move.
    void prepareNextMove(int pieceIndex);
    // Decides which walking obstacles would be blocked on their next step; each of those turns once.
    void updateEffectEnd(int pieceIndex);
    // One frame of animation; runs the turn planning when the last movement ends.
    void update(int pieceIndex);
    // Finishes every animation at once, then runs the turn planning.
    void updateForceEnd(int pieceIndex);

private:
    int cellCount() const { return mStage.width * mStage.height; }
    // Checked access: throws std::out_of_range naming the cell.
    int checked(int index) const;
    bool isEnterable(int index) const;
    bool isAnimal(int index) const;
    bool isAnyEffect() const;
    void placeBarricade(Barricade* barricade, int index);
    // The walking obstacle at `from` steps to `to`, trading places with the empty barricade there.
    void moveAnimal(int from, int to);

    eng::RefPtr<eng::Node> mNode;
    Stage mStage;
    std::vector<Square*> mSquareList;
    std::vector<Barricade*> mBarricadeList;
    bool mIsEffectEnd = false;

    // Scratch space of the two obstacle algorithms, kept to spare an allocation per move.
    std::vector<char> mDone;    // by cell: the obstacle now there is resolved / planned
    std::vector<int> mPlan;     // by cell: where its obstacle will be next (planning only)
    std::vector<int> mWaiting;  // cells waiting for the obstacle in front of them
};
