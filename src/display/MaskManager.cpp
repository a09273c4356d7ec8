// Showing and hiding the shared masks by counting.
#include "display/MaskManager.h"

#include "display/Mask.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

MaskManager* MaskManager::getInstance() {
    static MaskManager* instance = new MaskManager();
    return instance;
}

MaskManager::~MaskManager() = default;

void MaskManager::initialize() {
    // A second start-up must not leave the old masks up in a scene.
    clearAllMask();
    mMaskCount = mSkeltonMaskCount = 0;
    mMask = Mask::create(0, 0, 0, 200);
    mSkeltonMask = Mask::create(255, 255, 255, 0);
}

void MaskManager::show(Mask* mask, int& count) {
    if (count <= 0) {
        // After unmatched hides the counter can sit below 0 with the mask already up; never add it twice.
        mask->removeFromParentAndCleanup(false);
        if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
            scene->addChild(mask, kMaskZOrder);
    }
    count += 1;
}

void MaskManager::hide(Mask* mask, int& count) {
    int before = count;
    count -= 1;
    // Kept without clean-up so that it can be shown again.
    if (before <= 1) mask->removeFromParentAndCleanup(false);
}

void MaskManager::showMask() {
    if (!mMask) initialize();
    show(mMask.get(), mMaskCount);
}

void MaskManager::hideMask() {
    if (!mMask) initialize();
    hide(mMask.get(), mMaskCount);
}

void MaskManager::showSkeltonMask() {
    if (!mSkeltonMask) initialize();
    show(mSkeltonMask.get(), mSkeltonMaskCount);
}

void MaskManager::hideSkeltonMask() {
    if (!mSkeltonMask) initialize();
    hide(mSkeltonMask.get(), mSkeltonMaskCount);
}

void MaskManager::clearAllMask() {
    if (mMask && mMaskCount >= 1) {
        mMask->removeFromParentAndCleanup(false);
        mMaskCount = 0;
    }
    if (mSkeltonMask && mSkeltonMaskCount >= 1) {
        mSkeltonMask->removeFromParentAndCleanup(false);
        mSkeltonMaskCount = 0;
    }
}
