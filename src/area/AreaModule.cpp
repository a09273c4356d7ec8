// Touch routing of the area modules: whole lists or one tracked finger.
#include "area/AreaModule.h"

namespace area {

// Passes each touch list on whole in multi-touch mode, or otherwise reduces it to one finger,
// whose id is kept in mTrackedTouchId from its begin to its end.
void AreaModule::touchesBegan(const TouchList& touches) {
    if (mMultiTouch) {
        _touchesBegan(touches);
        return;
    }
    if (mTrackedTouchId != -1 || touches.empty()) return;
    // Only the front touch is taken; others in the same list are dropped. An id of -1 means no
    // finger is being followed.
    mTrackedTouchId = touches.front()->getId();
    _touchBegan(touches.front());
}

void AreaModule::touchesMoved(const TouchList& touches) {
    if (mMultiTouch) {
        _touchesMoved(touches);
        return;
    }
    if (eng::Touch* touch = findTracked(touches)) _touchMoved(touch);
}

void AreaModule::touchesEnded(const TouchList& touches) {
    if (mMultiTouch) {
        _touchesEnded(touches);
        return;
    }
    if (eng::Touch* touch = findTracked(touches)) {
        _touchEnded(touch);
        // Released after the hook, so _touchEnded can still read the id.
        mTrackedTouchId = -1;
    }
}

eng::Touch* AreaModule::findTracked(const TouchList& touches) const {
    if (mTrackedTouchId == -1) return nullptr;
    for (eng::Touch* touch : touches)
        if (touch->getId() == mTrackedTouchId) return touch;
    return nullptr;
}

}  // namespace area
