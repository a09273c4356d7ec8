// Easing curves against reference values of the classic equations, and the stepping of a tween.
#include <gtest/gtest.h>

#include <array>

#include "ui/Easing.h"

namespace {

// One curve with its expected values. The index into `values` is step / 2, so QUAD_IN at step 2 is
// values[1]: 10 + 100 x (2 / 8)^2 = 16.25.
struct CurveCase {
    Easing::eFUNCTION function;
    std::array<float, 4> values;  // from 10 to 110 over 8 steps, at steps 0, 2, 4 and 6
};

// The reference values were computed in double precision from the equations in their usual written form.
const CurveCase kCurves[] = {
    {Easing::LINEAR, {10.0000f, 35.0000f, 60.0000f, 85.0000f}},
    {Easing::QUAD_IN, {10.0000f, 16.2500f, 35.0000f, 66.2500f}},
    {Easing::QUAD_OUT, {10.0000f, 53.7500f, 85.0000f, 103.7500f}},
    {Easing::QUAD_IN_OUT, {10.0000f, 22.5000f, 60.0000f, 97.5000f}},
    {Easing::CUBIC_IN, {10.0000f, 11.5625f, 22.5000f, 52.1875f}},
    {Easing::CUBIC_OUT, {10.0000f, 67.8125f, 97.5000f, 108.4375f}},
    {Easing::CUBIC_IN_OUT, {10.0000f, 16.2500f, 60.0000f, 103.7500f}},
    {Easing::QUART_IN, {10.0000f, 10.3906f, 16.2500f, 41.6406f}},
    {Easing::QUART_OUT, {10.0000f, 78.3594f, 103.7500f, 109.6094f}},
    {Easing::QUART_IN_OUT, {10.0000f, 13.1250f, 60.0000f, 106.8750f}},
    {Easing::QUINT_IN, {10.0000f, 10.0977f, 13.1250f, 33.7305f}},
    {Easing::QUINT_OUT, {10.0000f, 86.2695f, 106.8750f, 109.9023f}},
    {Easing::QUINT_IN_OUT, {10.0000f, 11.5625f, 60.0000f, 108.4375f}},
    {Easing::SINE_IN, {10.0000f, 17.6120f, 39.2893f, 71.7317f}},
    {Easing::SINE_OUT, {10.0000f, 48.2683f, 80.7107f, 102.3880f}},
    {Easing::SINE_IN_OUT, {10.0000f, 24.6447f, 60.0000f, 95.3553f}},
    // The exponential curves have no special case at the ends: they start a little off `from`.
    {Easing::EXPO_IN, {10.0977f, 10.5524f, 13.1250f, 27.6777f}},
    {Easing::EXPO_OUT, {10.0000f, 92.3223f, 106.8750f, 109.4476f}},
    {Easing::EXPO_IN_OUT, {10.0488f, 11.5625f, 60.0000f, 108.4375f}},
    {Easing::CIRC_IN, {10.0000f, 13.1754f, 23.3975f, 43.8562f}},
    {Easing::CIRC_OUT, {10.0000f, 76.1438f, 96.6025f, 106.8246f}},
    {Easing::CIRC_IN_OUT, {10.0000f, 16.6987f, 60.0000f, 103.3013f}},
};

TEST(Easing, EveryCurveFollowsItsEquationAndEndsExactlyAtItsTarget) {
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(testing::Message() << "function " << int(curve.function));
        Easing easing(curve.function, 10.0f, 110.0f, 8);
        for (int step = 0; step <= 8; ++step) {
            // Odd steps and step 8 have no entry in the table; they only advance the tween.
            if (step % 2 == 0 && step < 8) {
                EXPECT_NEAR(easing.getValue(), curve.values[size_t(step / 2)], 1e-3f) << "step " << step;
                // The overload with explicit arguments takes the distance to travel, not the
                // target: 100 here, since 10 + 100 = 110. It must agree with the stepped tween.
                EXPECT_NEAR(easing.getValue(float(step), 10, 100, 8), curve.values[size_t(step / 2)], 1e-3f);
            }
            easing.update();
        }
        // Exact equality needs the end handled apart from the equation: EXPO_OUT at step 8 would
        // compute 10 + 100 x (1 - 2^-10), about 109.90.
        EXPECT_EQ(easing.getValue(), 110.0f) << "past the last step the value is the target itself";
    }
}

TEST(Easing, FallingTweenFromWholeNumbers) {
    // The scroller's return into bounds: from a position past the bound back to the bound.
    Easing easing(Easing::EXPO_OUT, 330, 0, 45);
    EXPECT_EQ(easing.getFrom(), 330.0f);
    float previous = easing.getValue();
    // The loop stops at step 44, where the curve still gives 330 x 2^(-10 x 44 / 45), about 0.38,
    // so the value can be required to stay above 0 throughout.
    for (int step = 1; step < 45; ++step) {
        easing.update();
        EXPECT_LT(easing.getValue(), previous) << "step " << step;
        EXPECT_GT(easing.getValue(), 0.0f) << "step " << step;
        previous = easing.getValue();
    }
    // This is the 45th update. The equation alone would leave 330 / 1024, about 0.32, so an exact
    // 0 means the target takes over as soon as the step count is reached.
    easing.update();
    EXPECT_EQ(easing.getValue(), 0.0f);
}

TEST(Easing, ProgressStepsAndEnd) {
    Easing easing(Easing::LINEAR, 0.0f, 40.0f, 4);
    EXPECT_EQ(easing.getProgress(), 0.0f);
    easing.update();
    EXPECT_EQ(easing.getProgress(), 0.25f);
    EXPECT_EQ(easing.getValue(), 10.0f);
    easing.toEnd();
    EXPECT_EQ(easing.getStep(), 4);
    EXPECT_EQ(easing.getValue(), 40.0f);
    // One update beyond the end: progress must stay at 1 rather than read 5 / 4.
    easing.update();
    EXPECT_EQ(easing.getProgress(), 1.0f) << "capped at 1 past the end";

    // The tween stands past its end here, so reset has to bring the step back to 0 along with
    // setting the new range.
    easing.reset(Easing::QUAD_IN, 5.0f, 6.0f, 10);
    EXPECT_EQ(easing.getStep(), 0);
    EXPECT_EQ(easing.getValue(), 5.0f);
}

TEST(Easing, NoStepsMeansDoneAtOnce) {
    Easing standing;
    EXPECT_EQ(standing.getFunction(), Easing::LINEAR);
    EXPECT_EQ(standing.getValue(), 0.0f);
    EXPECT_EQ(standing.getProgress(), 1.0f);

    Easing instant(Easing::EXPO_OUT, 3.0f, 9.0f, 0);
    EXPECT_EQ(instant.getValue(), 9.0f);
    EXPECT_EQ(instant.getProgress(), 1.0f) << "a finished tween, not a division by zero";
}

TEST(Easing, FunctionOutsideTheTableGivesZero) {
    // The table above lists 22 curves, and this value is meant to lie past them. The expected 0
    // differs from both 10 and 110, so neither end of the tween can pass for it.
    Easing easing(static_cast<Easing::eFUNCTION>(22), 10.0f, 110.0f, 8);
    EXPECT_EQ(easing.getValue(), 0.0f);
    EXPECT_EQ(easing.getValue(4, 10, 100, 8), 0.0f);
}

}  // namespace
