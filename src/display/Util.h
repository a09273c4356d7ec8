// Where the visible area lies in design units, for laying out scenes on screens of any aspect.
#pragma once

#include "engine/math/Geometry.h"

class Util {
public:
    // The centre of the visible area.
    static eng::Vec2 getDisplayCenterPos();
    // Visible origin + visible size: the top-right corner of the visible area.
    static eng::Size getDisplayVisibleSize();
    // 750 / visible width, at most 1: below 1 when the screen shows more than the design width.
    static float getSceneScaleY();
    static bool isWidthLongerScreen();
    // How far the centred design area's left edge sits from the visible area's left edge, truncated.
    static int getResolution0X();
};
