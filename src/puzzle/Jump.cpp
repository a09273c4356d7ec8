// The jump pad's states and its frame-counted bounce: five updates per picture, then back to rest.
#include "puzzle/Jump.h"

#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/scene/Sprite.h"
#include "puzzle/FieldObjectPicture.h"
#include "puzzle/GameData.h"

// Drives the pad through a cycle from IDLE to STANDBY, JUMPING, END and back to IDLE. Outside
// calls to changeState make the first two steps; update makes the others by counting its own
// calls, so a bounce advances only while update keeps being called. The resting picture and the
// jump pictures are added once in init and from then on only shown or hidden.
bool Jump::init() {
    if (!Square::init()) return false;
    mPicture = field_object::addPicture(this, "field_object_pudding_01.png");
    for (int i = 0; i < kFrameCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "field_object_pudding_jump_%02d.png", i + 1);
        mJumpFrames[i] = field_object::addPicture(this, name, false);
    }
    return true;
}

void Jump::changeState() {
    if (mState == IDLE) {
        mState = STANDBY;
    } else if (mState == STANDBY) {
        startJump();
    }
}

void Jump::startJump() {
    // A replay shows no bounce: the pad only passes through END back to rest.
    if (GameData::isSimulate) {
        // END still needs one update to become IDLE, so isEffect stays true until then, in a
        // replay too.
        mState = END;
        return;
    }
    mPicture->setVisible(false);
    showJumpFrame(0);
    AudioManager::getInstance()->playSe(AudioManager::SE_JUMP);
    mCount = 0;
    mState = JUMPING;
}

void Jump::update() {
    switch (mState) {
        case JUMPING: {
            ++mCount;
            // startJump already shows picture 0, so counts 1 to 4 keep it; count 5 gives picture
            // 1, count 35 gives 7, and count 40 gives 8, which is past the last and ends the
            // bounce.
            const int frame = mCount / kUpdatesPerFrame;
            if (frame > kFrameCount - 1) {
                mState = END;
            } else {
                showJumpFrame(frame);
            }
            break;
        }
        // Runs one update after the count ran out, so the last jump picture stays up until the
        // resting one replaces it.
        case END:
            mPicture->setVisible(true);
            showJumpFrame(-1);
            mCount = 0;
            mState = IDLE;
            break;
        case IDLE:
        case STANDBY:
            break;
    }
}

void Jump::showJumpFrame(int number) {
    for (int i = 0; i < kFrameCount; ++i) mJumpFrames[i]->setVisible(i == number);
}
