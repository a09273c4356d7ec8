// The two shared full-screen masks that block touches while something must not be interrupted: the dim
// mask (black, alpha 200) and the transparent mask (used while a video ad plays). Each has a counter so
// that nested shows need as many hides before the mask goes.
#pragma once

#include "display/Mask.h"
#include "engine/base/Ref.h"

class MaskManager {
public:
    // Where a shown mask sits in the running scene: above every layer of the game.
    static constexpr int kMaskZOrder = 50000;

    static MaskManager* getInstance();
    virtual ~MaskManager();

    // Creates both masks; they live as long as the process.
    void initialize();

    void showMask();
    void hideMask();
    void showSkeltonMask();
    void hideSkeltonMask();
    // Takes down every shown mask and resets its counter.
    void clearAllMask();

    int getMaskCount() const { return mMaskCount; }
    int getSkeltonMaskCount() const { return mSkeltonMaskCount; }
    Mask* getMask() const { return mMask.get(); }
    Mask* getSkeltonMask() const { return mSkeltonMask.get(); }

private:
    MaskManager() = default;
    static void show(Mask* mask, int& count);
    static void hide(Mask* mask, int& count);

    eng::RefPtr<Mask> mMask;
    eng::RefPtr<Mask> mSkeltonMask;
    int mMaskCount = 0;
    int mSkeltonMaskCount = 0;
};
