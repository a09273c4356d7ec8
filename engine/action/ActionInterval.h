// Actions that take time: the clock they share, waiting, the tweens of a node's position, scale,
// rotation, opacity and colour, and the composites that chain, overlap and repeat other actions.
//
// Every interval action applies its effect in update(t) for a progress t in [0, 1]; step(dt) only keeps
// the clock. Composites drive their members through update(t) on their own timeline, so a member that
// ends inside a frame hands the rest of that frame to the next one. A member's final update is always
// update(1), which sets the exact end value (a MoveTo ends exactly at its position).
#pragma once

#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    // Adds dt to the elapsed time (never beyond the duration) and applies the progress; once the elapsed
    // time is within kTimeEpsilon of the duration the progress is exactly 1.
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(mElapsed); }

protected:
    // Fails for a negative or non-finite duration.
    bool initWithDuration(float duration);

    // Kept in double so that many frames of 1/60 s add up without drifting below the frame boundary.
    double mElapsed = 0;
    // Changes whenever the action starts or stops. A composite compares it around each member's update:
    // a member's callback may stop (or restart) the composite, which must then stop touching its members.
    unsigned mRunId = 0;
};

// Waits; does nothing else.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
};

// ---- position

// Moves by an offset. Moves that overlap add up: each one carries along whatever else moved the node
// while it runs (another move, a jump), so a jump in place combined with a sideways move does both.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The position at progress t, before the outside movement is added.
    virtual Vec2 positionAt(float t) const;

    Vec2 mDelta;
    Vec2 mStart;
    Vec2 mPrevious;  // the position this action last set
    Vec2 mDrift;     // what others moved the node by since the start
};

// Moves to a position, ending exactly there (plus whatever others moved the node by meanwhile).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 positionAt(float t) const override;
    Vec2 mEnd;
};

// Hops `jumps` times while moving by an offset: each hop is a parabola `height` high,
// y offset = height * 4 * f * (1 - f) with f = fmod(t * jumps, 1).
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;

protected:
    Vec2 positionAt(float t) const override;
    float hopOffset(float t) const;
    float mHeight = 0;
    int mJumps = 1;
};

// Hops to a position, ending exactly there.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 positionAt(float t) const override;
    Vec2 mEnd;
};

// ---- scale

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 mStart, mEnd;  // x and y scales
};

// Multiplies the scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 mFactor;
};

// ---- rotation

// Turns from the current angle straight to the given one (no wrapping: from 350 to 10 turns back 340
// degrees). The 2D form changes the clockwise screen rotation only; the 3D form sets all three axes.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec3 mStart, mEnd;
    bool mIs3D = false;
};

// Turns by the given degrees (2D: clockwise; 3D: about each axis).
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec3 mDelta;
};

// ---- opacity and colour

// Changes the opacity from its current value to the given one, rounding to the nearest step.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t mStart = 255, mEnd = 255;
};

// Fades from the current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// Fades from the current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Changes the colour from its current value to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, {r, g, b});
    }
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B mStart, mEnd;
};

// ---- composites

// Runs its members one after the other; its duration is their sum. Each member starts when the one
// before it ends, in the same step, with the time left over; members of zero length (calls, placements)
// run in order within the step that reaches them.
class Sequence : public ActionInterval {
public:
    // Nullptr when the list is empty or holds a null or endless (repeat-forever) member.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    requires(std::convertible_to<Rest, FiniteTimeAction*>&&...) static Sequence* create(
        FiniteTimeAction* first, Rest... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<double> mEnds;  // when each member ends on the sequence's timeline
    size_t mCurrent = 0;        // the first member that has not ended
    bool mCurrentStarted = false;
};

// Runs its members together; it ends with the longest. A member that ends early keeps its end value.
class Spawn : public ActionInterval {
public:
    // Nullptr when the list is empty or holds a null or endless (repeat-forever) member.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    requires(std::convertible_to<Rest, FiniteTimeAction*>&&...) static Spawn* create(FiniteTimeAction* first,
                                                                                     Rest... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<char> mEnded;
};

// Runs an action `times` times in a row, restarting it from the target's state at each round.
class Repeat : public ActionInterval {
public:
    // Nullptr for a null or endless action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return mInner.get(); }

private:
    RefPtr<FiniteTimeAction> mInner;
    unsigned mTimes = 0;
    unsigned mRoundsDone = 0;
    bool mInnerStarted = false;
};

// Runs an action over and over until stopped; never done. Rounds follow each other without losing time.
// An action of zero length runs once per step.
class RepeatForever : public ActionInterval {
public:
    // Nullptr for a null or endless action.
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    FiniteTimeAction* getInnerAction() const { return mInner.get(); }

private:
    RefPtr<FiniteTimeAction> mInner;
    double mRoundTime = 0;  // time into the current round; may dip a hair below 0 after a round ends early
};

}  // namespace eng
