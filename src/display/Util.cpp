// Visible-area helpers.
#include "display/Util.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace {
// Derives layout figures from the director's visible origin and size, compared with a design width
// of 750.
constexpr float kDesignWidth = 750.0f;
}

eng::Vec2 Util::getDisplayCenterPos() {
    auto* director = eng::Director::getInstance();
    eng::Vec2 origin = director->getVisibleOrigin();
    eng::Size size = director->getVisibleSize();
    return eng::Vec2(origin.x + size.width / 2, origin.y + size.height / 2);
}

eng::Size Util::getDisplayVisibleSize() {
    auto* director = eng::Director::getInstance();
    eng::Vec2 origin = director->getVisibleOrigin();
    eng::Size size = director->getVisibleSize();
    return eng::Size(origin.x + size.width, origin.y + size.height);
}

float Util::getSceneScaleY() {
    float width = eng::Director::getInstance()->getVisibleSize().width;
    // Avoids dividing by zero when there is no visible width.
    if (width <= 0) return 1.0f;
    // A width of 1000 gives 0.75; 600 would give 1.25 and is capped at 1.
    return std::min(1.0f, kDesignWidth / width);
}

bool Util::isWidthLongerScreen() {
    return getSceneScaleY() < 1.0f;
}

int Util::getResolution0X() {
    // 375 is half the design width: a right edge at 1000 gives 500 - 375 = 125.
    return static_cast<int>(getDisplayVisibleSize().width * 0.5f - 375.0f);
}
