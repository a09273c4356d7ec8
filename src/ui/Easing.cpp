// The easing curves, evaluated straight from their formulas (Penner's equations, without special cases
// at the ends of the exponential curves).
#include "ui/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float pow2(float x) {
    return x * x;
}
float pow3(float x) {
    return x * x * x;
}
float pow4(float x) {
    return pow2(pow2(x));
}
float pow5(float x) {
    return pow4(x) * x;
}

}  // namespace

// `from` may be larger than `to`: getValue works with the signed change, so 100 to 40 runs over
// -60.
void Easing::reset(eFUNCTION function, float from, float to, int duration) {
    mFunction = function;
    mFrom = from;
    mTo = to;
    mDuration = duration;
    mStep = 0;
}

float Easing::getProgress() const {
    // Tested first so that a duration of 0 is never divided by.
    if (mDuration <= 0) return 1.0f;
    // update() does not stop at the duration, so the ratio needs a cap: step 12 of 10 still gives
    // 1.
    return std::min(float(mStep) / float(mDuration), 1.0f);
}

float Easing::getValue() const {
    // Returns the end value exactly, which the curves alone would not do: EXPO_OUT at its end
    // reaches only 1 - 2^-10, about 0.999 of the change. It also catches a duration of 0 before
    // the division in the overload below.
    if (mStep >= mDuration) return mTo;
    return getValue(float(mStep), mFrom, mTo - mFrom, float(mDuration));
}

float Easing::getValue(float t, float b, float c, float d) const {
    const float u = t / d;
    // Runs from 0 to 2 over the tween, so the in-out curves change halves at h = 1, the midpoint
    // in time.
    const float h = t / (d / 2);
    switch (mFunction) {
        case LINEAR:
            return c * t / d + b;
        case QUAD_IN:
            return c * pow2(u) + b;
        case QUAD_OUT:
            return -c * u * (u - 2) + b;
        case QUAD_IN_OUT:
            if (h < 1) return c / 2 * pow2(h) + b;
            // At h = 1.5 this gives -c / 2 * (0.5 * -1.5 - 1) = 0.875 * c, and at h = 1 it gives c
            // / 2, where the first half ends.
            return -c / 2 * ((h - 1) * (h - 3) - 1) + b;
        case CUBIC_IN:
            return c * pow3(u) + b;
        case CUBIC_OUT:
            return c * (pow3(u - 1) + 1) + b;
        case CUBIC_IN_OUT:
            if (h < 1) return c / 2 * pow3(h) + b;
            return c / 2 * (pow3(h - 2) + 2) + b;
        case QUART_IN:
            return c * pow4(u) + b;
        case QUART_OUT:
            // An even power loses the sign of u - 1, so the curve is negated here, unlike the
            // cubic and quintic ones.
            return -c * (pow4(u - 1) - 1) + b;
        case QUART_IN_OUT:
            if (h < 1) return c / 2 * pow4(h) + b;
            return -c / 2 * (pow4(h - 2) - 2) + b;
        case QUINT_IN:
            return c * pow5(u) + b;
        case QUINT_OUT:
            return c * (pow5(u - 1) + 1) + b;
        case QUINT_IN_OUT:
            if (h < 1) return c / 2 * pow5(h) + b;
            return c / 2 * (pow5(h - 2) + 2) + b;
        case SINE_IN:
            return -c * std::cos(u * (kPi / 2)) + c + b;
        case SINE_OUT:
            return c * std::sin(u * (kPi / 2)) + b;
        case SINE_IN_OUT:
            return -c / 2 * (std::cos(kPi * u) - 1) + b;
        case EXPO_IN:
            // Starts slightly off b: at u = 0 the factor is 2^-10, so a change of 1000 begins
            // about 1 above b.
            return c * std::exp2(10 * (u - 1)) + b;
        case EXPO_OUT:
            return c * (1 - std::exp2(-10 * u)) + b;
        case EXPO_IN_OUT:
            if (h < 1) return c / 2 * std::exp2(10 * (h - 1)) + b;
            return c / 2 * (2 - std::exp2(-10 * (h - 1))) + b;
        case CIRC_IN:
            // Needs t no greater than d, or the root of a negative number gives NaN. The overload
            // without arguments keeps to this; direct callers must do so themselves.
            return -c * (std::sqrt(1 - pow2(u)) - 1) + b;
        case CIRC_OUT:
            return c * std::sqrt(1 - pow2(u - 1)) + b;
        case CIRC_IN_OUT:
            if (h < 1) return -c / 2 * (std::sqrt(1 - pow2(h)) - 1) + b;
            return c / 2 * (std::sqrt(1 - pow2(h - 2)) + 1) + b;
    }
    return 0.0f;
}
