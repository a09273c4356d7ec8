// The interval clock, waiting, and the tweens of position, scale, rotation, opacity and colour.
#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // Rounds before narrowing, as a plain cast would cut the fraction off: from 0 to 255 at t =
    // 0.5 the value is 127.5 and becomes 128. The clamp keeps the cast within a byte.
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}
}  // namespace

// ---- clock

bool ActionInterval::initWithDuration(float duration) {
    // Zero is allowed; such an action completes in its first step.
    if (!std::isfinite(duration) || duration < 0) return false;
    mDuration = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0;
    // A restart counts as a new run, so a composite restarted by a member's callback leaves the
    // update it was in.
    ++mRunId;
}

void ActionInterval::stop() {
    FiniteTimeAction::stop();
    ++mRunId;
}

bool ActionInterval::isDone() const {
    // A zero duration is done from the start, so step passes 1 and never divides by it.
    return mElapsed >= double(mDuration) - kTimeEpsilon;
}

void ActionInterval::step(float dt) {
    if (!mTarget) return;
    // The upper bound discards any time beyond the duration; the lower one keeps a negative dt
    // from taking the clock below 0.
    mElapsed = std::clamp(mElapsed + double(dt), 0.0, double(mDuration));
    update(isDone() ? 1.0f : static_cast<float>(mElapsed / mDuration));
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}
DelayTime* DelayTime::clone() const {
    return create(mDuration);
}

// ---- position

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!initWithDuration(duration)) return false;
    mDelta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(mDuration, mDelta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // mPrevious starts equal to mStart, so the first update counts just what moved the node after
    // this point.
    mStart = mPrevious = target->getPosition();
    mDrift = {};
}

void MoveBy::update(float t) {
    if (!mTarget) return;
    // Whatever separates the node from the place this action last put it was done by others. If
    // this move set x = 50 and something added 10, the drift grows by 10; when positionAt next
    // gives 60, the node goes to 70.
    mDrift += mTarget->getPosition() - mPrevious;
    // With nothing else moving the node the drift stays exactly zero and the end value is exact.
    Vec2 position = positionAt(t) + mDrift;
    mTarget->setPosition(position);
    // Remembers the position with the drift included; otherwise the next update would count the
    // same drift again.
    mPrevious = position;
}

Vec2 MoveBy::positionAt(float t) const {
    return t >= 1 ? mStart + mDelta : mStart + mDelta * t;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!initWithDuration(duration)) return false;
    mEnd = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(mDuration, mEnd);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The offset can't be known before the start, as it depends on where the node is by then. This
    // must follow the base call, which sets mStart.
    mDelta = mEnd - mStart;
}

Vec2 MoveTo::positionAt(float t) const {
    // Returns the target itself, since mStart + (mEnd - mStart) may differ from it by a rounding
    // error.
    return t >= 1 ? mEnd : MoveBy::positionAt(t);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!MoveBy::init(duration, delta) || !std::isfinite(height) || jumps < 0) return false;
    mHeight = height;
    mJumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(mDuration, mDelta, mHeight, mJumps);
}

float JumpBy::hopOffset(float t) const {
    // The last hop lands exactly on the path, with no rounding left over from fmod.
    if (t >= 1) return 0;
    // The fraction is the progress within the current hop. With 2 jumps and height 30, t = 0.25
    // gives f = 0.5 and the peak, 30 * 4 * 0.25 = 30; t = 0.5 gives f = 0, on the ground between
    // hops. Zero jumps give a plain move.
    float f = std::fmod(t * float(mJumps), 1.0f);
    return mHeight * 4 * f * (1 - f);
}

Vec2 JumpBy::positionAt(float t) const {
    return MoveBy::positionAt(t) + Vec2(0, hopOffset(t));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    // The empty offset is a placeholder that startWithTarget replaces once the start position is
    // known.
    if (!JumpBy::init(duration, Vec2(), height, jumps)) return false;
    mEnd = position;
    return true;
}

JumpTo* JumpTo::clone() const {
    return create(mDuration, mEnd, mHeight, mJumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Runs after the base start, which reads mStart from the node.
    mDelta = mEnd - mStart;
}

Vec2 JumpTo::positionAt(float t) const {
    return t >= 1 ? mEnd : JumpBy::positionAt(t);
}

// ---- scale

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) return false;
    mEnd = Vec2(scaleX, scaleY);
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(mDuration, mEnd.x, mEnd.y);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t) {
    if (!mTarget) return;
    // The end is used as given rather than interpolated, so the final scale carries no rounding.
    Vec2 scale = t >= 1 ? mEnd : Vec2(lerp(mStart.x, mEnd.x, t), lerp(mStart.y, mEnd.y, t));
    mTarget->setScale(scale.x, scale.y);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    if (!ScaleTo::init(duration, factorX, factorY)) return false;
    mFactor = Vec2(factorX, factorY);
    return true;
}

ScaleBy* ScaleBy::clone() const {
    // Cloned from the factors, because startWithTarget overwrites mEnd with the scale reached from
    // one particular start.
    return create(mDuration, mFactor.x, mFactor.y);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Computed anew at each start: a factor of 1.5 on a scale of 2 ends at 3, and a second round
    // takes 3 to 4.5.
    mEnd = Vec2(mStart.x * mFactor.x, mStart.y * mFactor.y);
}

// ---- rotation

namespace {
bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, Vec3(0, 0, degrees), false);
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    return createAutoreleased<RotateTo>(duration, degrees, true);
}

bool RotateTo::init(float duration, const Vec3& degrees, bool is3D) {
    if (!initWithDuration(duration) || !isFinite(degrees)) return false;
    mEnd = degrees;
    mIs3D = is3D;
    return true;
}

RotateTo* RotateTo::clone() const {
    // Goes past the create overloads, as each of them fixes the 2D or 3D form, while a clone has
    // to keep the flag it was given.
    return createAutoreleased<RotateTo>(mDuration, mEnd, mIs3D);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The 2D form keeps its angle in z and leaves x and y at 0, so both forms share the same
    // interpolation.
    mStart = mIs3D ? target->getRotation3D() : Vec3(0, 0, target->getRotation());
}

void RotateTo::update(float t) {
    if (!mTarget) return;
    Vec3 angles =
        t >= 1 ? mEnd : Vec3(lerp(mStart.x, mEnd.x, t), lerp(mStart.y, mEnd.y, t), lerp(mStart.z, mEnd.z, t));
    // The 2D form must not go through setRotation3D, which would pass its zero x and y on to the
    // node.
    if (mIs3D)
        mTarget->setRotation3D(angles);
    else
        mTarget->setRotation(angles.z);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, Vec3(0, 0, degrees), false);
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
    return createAutoreleased<RotateBy>(duration, degrees, true);
}

bool RotateBy::init(float duration, const Vec3& degrees, bool is3D) {
    if (!RotateTo::init(duration, degrees, is3D)) return false;
    // Kept apart from mEnd, which each start replaces with an absolute angle; clone needs the
    // original turn.
    mDelta = degrees;
    return true;
}

RotateBy* RotateBy::clone() const {
    return createAutoreleased<RotateBy>(mDuration, mDelta, mIs3D);
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // No wrapping: a turn of 90 from 300 ends at 390, and a turn of 720 makes two full rounds.
    mEnd = mStart + mDelta;
}

// ---- opacity and colour

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    if (!initWithDuration(duration)) return false;
    mEnd = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(mDuration, mEnd);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starts from the current opacity, so a fade that follows an interrupted one doesn't jump.
    mStart = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!mTarget) return;
    mTarget->setOpacity(t >= 1 ? mEnd : lerpByte(mStart, mEnd, t));
}

FadeIn* FadeIn::create(float duration) {
    // Uses the init of FadeTo with a fixed end value; the duration is all that clone has to carry
    // over.
    return createAutoreleased<FadeIn>(duration, uint8_t(255));
}
FadeIn* FadeIn::clone() const {
    return create(mDuration);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, uint8_t(0));
}
FadeOut* FadeOut::clone() const {
    return create(mDuration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    if (!initWithDuration(duration)) return false;
    mEnd = color;
    return true;
}

TintTo* TintTo::clone() const {
    return create(mDuration, mEnd);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, so a tint in a sequence begins from the colour its predecessors left.
    mStart = target->getColor();
}

void TintTo::update(float t) {
    if (!mTarget) return;
    if (t >= 1) {
        mTarget->setColor(mEnd);
        return;
    }
    // Each channel is interpolated and rounded by itself: from (0, 100, 200) to (100, 100, 0), t =
    // 0.25 gives (25, 100, 150).
    mTarget->setColor(
        {lerpByte(mStart.r, mEnd.r, t), lerpByte(mStart.g, mEnd.g, t), lerpByte(mStart.b, mEnd.b, t)});
}

}  // namespace eng
