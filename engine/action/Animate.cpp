// Frame animation on sprites.
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Holds a validated, retained list of frames and plays it on a sprite by turning progress t into
// the number of frames due so far. startWithTarget() resets that number, update() sets a frame
// only when it grows, and stop() can put the earlier frame back before letting go of the sprite.
// Clones share one Animation.
Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerFrame, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    if (frames.empty() || std::find(frames.begin(), frames.end(), nullptr) != frames.end()) return false;
    if (!std::isfinite(delayPerFrame) || delayPerFrame < 0 || loops == 0) return false;
    mFrames.assign(frames.begin(), frames.end());
    mDelayPerUnit = delayPerFrame;
    mLoops = loops;
    return true;
}

float Animation::getDuration() const {
    return static_cast<float>(double(mDelayPerUnit) * mFrames.size() * mLoops);
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    mAnimation = animation;
    return initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const {
    return create(mAnimation.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mSprite = dynamic_cast<Sprite*>(target);
    mOriginalFrame = mSprite ? mSprite->getSpriteFrame() : nullptr;
    mShown = 0;
}

void Animate::stop() {
    // The restore flag is read here, so changing it while the animation runs still counts.
    if (mTarget && mSprite && mAnimation->getRestoreOriginalFrame() && mOriginalFrame)
        mSprite->setSpriteFrame(mOriginalFrame.get());
    mSprite = nullptr;
    mOriginalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!mTarget || !mSprite) return;
    const auto& frames = mAnimation->getFrames();
    const size_t total = frames.size() * mAnimation->getLoops();
    // Frame k is due from k * delay on, with the same tolerance that ends an action.
    const double delay = mAnimation->getDelayPerUnit();
    size_t due = total;
    // With 4 frames of 0.5 s in one loop, t = 0.25 gives 0.5 / 0.5 + 1 = 2 frames due. At t = 1 or
    // with a zero delay, all are due at once, which also avoids dividing by zero.
    if (t < 1 && delay > 0)
        due = std::min(total, static_cast<size_t>((double(t) * mDuration + kTimeEpsilon) / delay) + 1);
    // Only the last frame due is shown; a frame is set once, when it becomes due.
    if (due > mShown) {
        mShown = due;
        mSprite->setSpriteFrame(frames[(due - 1) % frames.size()].get());
    }
}

}  // namespace eng
