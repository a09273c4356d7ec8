// Frame animation: an Animation lists sprite frames shown for an equal time each, played `loops`
// times; Animate plays one on a sprite, showing frame k of a round from k * delay seconds into it.
#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    // Nullptr when the list is empty or holds a null frame, the delay is negative or not a number, or
    // loops is 0.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return mFrames; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    unsigned getLoops() const { return mLoops; }
    // All rounds: frames x delay x loops.
    float getDuration() const;
    // When set, a stopped or finished Animate puts back the frame the sprite showed before it started.
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }

private:
    std::vector<RefPtr<SpriteFrame>> mFrames;
    float mDelayPerUnit = 0;
    unsigned mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

// Plays an animation on a Sprite target; on any other node it only takes its time.
class Animate : public ActionInterval {
public:
    // Nullptr for a null animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return mAnimation.get(); }

private:
    RefPtr<Animation> mAnimation;
    Sprite* mSprite = nullptr;  // the target as a sprite, or null
    RefPtr<SpriteFrame> mOriginalFrame;
    size_t mShown = 0;  // frames shown so far in all rounds (the next one to show is mShown)
};

}  // namespace eng
