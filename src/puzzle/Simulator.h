// Replays a stage's stored solution on a silent board of its own, to show the board just before a
// given counted move with the piece facing the flick to make. The hint pages display its picture.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}
class Background;
class Character;
class Field;

class Simulator {
public:
    // Reads the stored solution from the database.
    Simulator(const Stage& stage, const std::vector<StageSquare>& squares,
              const std::vector<StageBarricade>& barricades);
    // With the solution given (tools and tests).
    Simulator(const Stage& stage, const std::vector<StageSquare>& squares,
              const std::vector<StageBarricade>& barricades, const std::vector<StageHint>& hints);
    virtual ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The replay's picture: the background layer and the board layer.
    eng::Node* getNode() const { return mNode.get(); }

    // Brings the replay to the point just before the n-th counted move (1 to perfect_count).
    void simulate(int n);

    int getCount() const { return mCount; }
    GameDefine::eDIRECTION getNextDirection() const { return mNextDirection; }
    int getHintIndex() const { return mHintIndex; }
    Field* getField() const { return mField.get(); }
    Character* getCharacter() const { return mCharacter.get(); }
    const std::vector<StageHint>& getHintList() const { return mHintList; }

private:
    void init();
    void destroy();
    // Replays one stored flick at once; answers whether it reached the goal.
    bool replay(GameDefine::eDIRECTION direction);

    Stage mStage;
    std::vector<StageSquare> mSquareList;
    std::vector<StageBarricade> mBarricadeList;
    std::vector<StageHint> mHintList;
    eng::RefPtr<eng::Node> mNode;
    eng::Node* mBackgroundNode = nullptr;
    eng::Node* mFieldNode = nullptr;
    std::unique_ptr<Background> mBackground;
    std::unique_ptr<Field> mField;
    std::unique_ptr<Character> mCharacter;
    int mCount = 0;
    GameDefine::eDIRECTION mNextDirection = GameDefine::NONE;
    int mHintIndex = 0;
};
