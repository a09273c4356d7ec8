// A jump pad (pudding): the piece that stops on it is thrown over the cells beyond. The pad goes to
// standby when the piece enters it and plays an eight-frame bounce when the piece takes off.
#pragma once

#include <array>

#include "puzzle/Square.h"

namespace eng {
class Sprite;
}

class Jump : public Square {
public:
    enum eSTATE {
        IDLE = 0,
        STANDBY = 1,
        JUMPING = 2,
        END = 3,
    };
    static constexpr int kFrameCount = 8;
    static constexpr int kUpdatesPerFrame = 5;

    bool init() override;
    void update() override;
    bool isType(StageSquare::eSQUARE_TYPE type) const override { return type == StageSquare::JUMP; }
    // IDLE -> STANDBY; STANDBY -> the jump starts; otherwise nothing.
    void changeState() override;
    bool isEffect() const override { return mState != IDLE; }
    eSTATE getState() const { return mState; }

private:
    void startJump();
    void showJumpFrame(int number);  // 0-based; -1 hides all

    eng::Sprite* mPicture = nullptr;
    std::array<eng::Sprite*, kFrameCount> mJumpFrames{};
    eSTATE mState = IDLE;
    int mCount = 0;
};
