// A tween counted in fixed steps: a start and an end value, a number of steps and one of the classic
// easing curves. The scroller uses it for coasting after a fling and for returning into its bounds.
#pragma once

class Easing {
public:
    // The curve; the numbers are stable.
    enum eFUNCTION {
        LINEAR = 0,
        QUAD_IN = 1,
        QUAD_OUT = 2,
        QUAD_IN_OUT = 3,
        CUBIC_IN = 4,
        CUBIC_OUT = 5,
        CUBIC_IN_OUT = 6,
        QUART_IN = 7,
        QUART_OUT = 8,
        QUART_IN_OUT = 9,
        QUINT_IN = 10,
        QUINT_OUT = 11,
        QUINT_IN_OUT = 12,
        SINE_IN = 13,
        SINE_OUT = 14,
        SINE_IN_OUT = 15,
        EXPO_IN = 16,
        EXPO_OUT = 17,
        EXPO_IN_OUT = 18,
        CIRC_IN = 19,
        CIRC_OUT = 20,
        CIRC_IN_OUT = 21,
    };

    Easing() { reset(LINEAR, 0.0f, 0.0f, 0); }
    Easing(eFUNCTION function, int from, int to, int duration) {
        reset(function, float(from), float(to), duration);
    }
    Easing(eFUNCTION function, float from, float to, int duration) { reset(function, from, to, duration); }

    // Starts over at step 0.
    void reset(eFUNCTION function, float from, float to, int duration);
    void update() { ++mStep; }
    void toEnd() { mStep = mDuration; }

    // step / duration, at most 1; a tween of no steps is complete from the start.
    float getProgress() const;
    // The end value once every step is taken, the curve's value before that.
    float getValue() const;
    // The curve at time t, from b, over the change c, in d steps. A value outside the curve table gives 0.
    float getValue(float t, float b, float c, float d) const;

    eFUNCTION getFunction() const { return mFunction; }
    float getFrom() const { return mFrom; }
    float getTo() const { return mTo; }
    int getStep() const { return mStep; }
    int getDuration() const { return mDuration; }

private:
    eFUNCTION mFunction = LINEAR;
    float mFrom = 0;
    float mTo = 0;
    int mStep = 0;
    int mDuration = 0;
};
