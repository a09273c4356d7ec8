// The rock's picture and its fade when broken.
#include "puzzle/Rock.h"

#include "engine/scene/Sprite.h"
#include "puzzle/FieldObjectPicture.h"

// Shows the rock and, once breakSquare has set the flag, fades it by counted updates and then
// hides it.
bool Rock::init() {
    if (!Square::init()) return false;
    mPicture = field_object::addPicture(this, "field_object_wasabi_01.png");
    return true;
}

void Rock::update() {
    if (!mIsBreaking) return;
    // Count 0 gives opacity 255, 30 gives 128 and 60 gives 0; the update that draws 0 also ends
    // the fade.
    mPicture->setOpacity(static_cast<uint8_t>(255 - mCount * 255 / kBreakFrames));
    ++mCount;
    if (mCount > kBreakFrames) {
        mIsBreaking = false;
        mPicture->setVisible(false);
    }
}
