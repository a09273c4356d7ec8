// The pushed obstacle's picture and movement.
#include "puzzle/Crap.h"

#include "audio/AudioManager.h"
#include "puzzle/FieldObjectPicture.h"
#include "puzzle/GameData.h"

// Stores a push target and walks towards it one step per update(), with mIsMoving telling the
// board that the push is still under way.
bool Crap::init() {
    if (!Barricade::init()) return false;
    field_object::addAnimatedPicture(this, "field_object_chicken");
    return true;
}

void Crap::move(const eng::Vec2& position) {
    mIsMoving = true;
    mTarget = position;
    if (!GameData::isSimulate) AudioManager::getInstance()->playSe(AudioManager::SE_ROCK_MOVE);
}

void Crap::update() {
    if (mIsMoving && stepTowards(mTarget, kSpeed)) mIsMoving = false;
}

void Crap::updateForceEnd() {
    if (!mIsMoving) return;
    // Lands on the target without the remaining steps.
    setPosition(mTarget);
    mIsMoving = false;
}
