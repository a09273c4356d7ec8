// The crack's two pictures and its breaking.
#include "puzzle/Crack.h"

#include "audio/AudioManager.h"
#include "engine/scene/Sprite.h"
#include "puzzle/FieldObjectPicture.h"
#include "puzzle/GameData.h"

// Creates both dish pictures up front, so that breaking the crack only swaps them and raises the
// counter that makes the cell impassable.
bool Crack::init() {
    if (!Square::init()) return false;
    mSmallPicture = field_object::addPicture(this, "field_object_soysauce_small_01.png");
    mLargePicture = field_object::addPicture(this, "field_object_soysauce_large_01.png", false);
    return true;
}

void Crack::slipped() {
    ++mCount;
    // A later call finds the small picture already gone and skips the removal.
    if (mSmallPicture) {
        mSmallPicture->removeFromParent();
        mSmallPicture = nullptr;
    }
    mLargePicture->setVisible(true);
    if (!GameData::isSimulate) AudioManager::getInstance()->playSe(AudioManager::SE_ICE_BREAK);
}
