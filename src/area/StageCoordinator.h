// The area module of the stage squares: one numbered square per stage of the area with the stars
// earned, hidden while the stage lies behind a closed lock; a tap moves the player's character onto a
// square and asks whether to play it. Playing costs a heart; without one the player is offered a
// rewarded video that refills the hearts.
#pragma once

#include <vector>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

class AlertDialog;
class ConfirmDialog;

namespace eng {
class Label;
}

namespace area {

class AreaStageNode;

class StageCoordinator : public AreaModule {
public:
    static constexpr int kStageZOrder = 1;
    static constexpr int kDialogZOrder = 3;

    explicit StageCoordinator(AreaParam* param);

    // Squares get their taps as touch nodes, so the module's own touch hooks stay empty.
    void update() override {}

    eng::Vec2 getStagePosition(int stageNo) const;
    // The screen rectangle of the stage's square.
    eng::Rect getStageBounds(int stageNo) const;
    bool isStagePosition(const eng::Vec2& screenPoint) const;
    // Makes every stage with a progress row playable (after a lock has opened).
    void checkStageData();
    void onClickStage(int stageNo);
    void showStagePlayDialog();

    int getSelectedStageNo() const { return mSelectedStageNo; }
    const std::vector<AreaStageNode*>& getStageNodes() const { return mStageNodes; }
    const std::vector<eng::Label*>& getStageLabels() const { return mStageLabels; }
    ConfirmDialog* getPlayDialog() const { return mPlayDialog; }
    ConfirmDialog* getStaminaDialog() const { return mStaminaDialog; }
    AlertDialog* getThanksDialog() const { return mThanksDialog; }
    AlertDialog* getVideoErrorDialog() const { return mVideoErrorDialog; }

private:
    void buildSquares();
    void buildDialogs();
    void play();
    void watchVideo();

    std::vector<AreaStageNode*> mStageNodes;  // index = stage number - 1; held by the field layer
    std::vector<eng::Label*> mStageLabels;
    ConfirmDialog* mPlayDialog = nullptr;
    ConfirmDialog* mStaminaDialog = nullptr;
    AlertDialog* mThanksDialog = nullptr;
    AlertDialog* mVideoErrorDialog = nullptr;
    int mSelectedStageNo = 1;
};

}  // namespace area
