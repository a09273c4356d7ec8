// Touches, keys and frames for the journey.
#include "Hands.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "ui/TouchSprite.h"

namespace journey {

// Plays a finger and a keyboard on the harness and lets frames pass between events. Taps, drags,
// keys and waits all advance time through step, which keeps mFrames and the caller's counter equal
// after each frame, so a difference of frames measures a wait.
eng::Vec2 Hands::centreOf(const eng::Node* node) {
    if (auto* button = dynamic_cast<const TouchSprite*>(node); button && button->getSprite())
        node = button->getSprite();
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

bool Hands::isInView(eng::Vec2 point, float margin) {
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    return point.x >= origin.x + margin && point.x <= origin.x + size.width - margin &&
           point.y >= origin.y + margin && point.y <= origin.y + size.height - margin;
}

void Hands::tap(eng::Vec2 point) {
    ++mTaps;
    mHarness.touchBegan(0, point);
    step(2);
    mHarness.touchEnded(0, point);
    step();
}

void Hands::drag(eng::Vec2 from, eng::Vec2 to, int moves) {
    mHarness.touchBegan(0, from);
    for (int i = 1; i <= moves; ++i) {
        step();
        // With 4 moves the finger stands at 1/4, 2/4, 3/4 and the full way, one frame apart; with
        // 0 the loop and its division are skipped.
        mHarness.touchMoved(0, from + (to - from) * (float(i) / float(moves)));
    }
    mHarness.touchEnded(0, to);
    step();
}

void Hands::key(eng::KeyCode code) {
    mHarness.key(code);
    step();
}

void Hands::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        mHarness.step();
        ++mFrames;
        if (mFrameCounter) *mFrameCounter = mFrames;
    }
}

bool Hands::waitFor(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    // One last look, as the final step may have made it true; with maxFrames 0 this is the only
    // test.
    return condition();
}

}  // namespace journey
