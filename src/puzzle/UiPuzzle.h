// The two move counters above the board: the steps left (a badge that flips when it changes) and the
// moves left for a perfect clear, hidden behind "?" until the stage has been cleared before or the hint
// has been opened, and replaced by a "lost" plate once a perfect clear is out of reach.
#pragma once

#include "engine/base/Ref.h"
#include "puzzle/Stage.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng
class NumNode;

class UiPuzzle {
public:
    struct Data {
        Stage stage;
        bool isCleared = false;  // the stage had been cleared before this play
    };

    static constexpr int kFlipActionTag = 100;
    static constexpr const char* kStepBase = "image/game_main/ui/game_ui_stepcount_base01_01.png";
    static constexpr const char* kStepBadge = "image/game_main/ui/game_ui_stepcount_base01_02.png";
    static constexpr const char* kStepDigits = "image/game_main/ui/num_game_count_";
    static constexpr const char* kPerfectBase = "image/game_main/ui/game_ui_perfectcount_base01.png";
    static constexpr const char* kPerfectLostBase = "image/game_main/ui/game_ui_perfectcount_base02.png";
    static constexpr const char* kPerfectDigits = "image/game_main/ui/num_game_count_perfect_";

    explicit UiPuzzle(const Data& data);
    virtual ~UiPuzzle();
    UiPuzzle(const UiPuzzle&) = delete;
    UiPuzzle& operator=(const UiPuzzle&) = delete;

    // The owner adds it to its board layer.
    eng::Node* getNode() const { return mNode.get(); }

    int getCount() const { return count; }
    // One more counted move.
    void addSlipCount();
    // The stage has been cleared in this play: a perfect counter at 0 stays on.
    void clearGame();
    // Uncovers the perfect counter (once).
    void showPerfectCount();

    // What is on display, for tests and tools.
    int getShownRest() const { return mShownRest; }
    bool isPerfectShown() const { return mIsPerfectShown; }
    eng::Node* getStepNode() const { return mStepNode; }
    NumNode* getStepNum() const { return mStepNum; }
    NumNode* getPerfectNum() const { return mPerfectNum; }
    eng::Sprite* getPerfectBase() const { return mPerfectBase; }
    eng::Sprite* getPerfectLostBase() const { return mPerfectLostBase; }
    eng::Label* getUnknownLabel() const { return mUnknownLabel; }

private:
    void updateCount();

    eng::RefPtr<eng::Node> mNode;
    Stage mStage;
    bool mIsPerfectShown = false;
    eng::Sprite* mPerfectBase = nullptr;
    eng::Sprite* mPerfectLostBase = nullptr;
    eng::Node* mStepNode = nullptr;
    NumNode* mStepNum = nullptr;
    NumNode* mPerfectNum = nullptr;
    eng::Label* mUnknownLabel = nullptr;
    bool mIsClear = false;
    int count = 0;
    int mShownRest = 0;
};
