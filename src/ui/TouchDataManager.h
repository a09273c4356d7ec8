// The process-wide touch lock: while one touch target (a button, a tappable area, a character on the map)
// holds a touch, no other target accepts a press.
#pragma once

class TouchDataManager {
public:
    static TouchDataManager* getInstance();
    virtual ~TouchDataManager() = default;

    // Whether the lock applies at all; always true in the game.
    bool isExclusive() const { return mIsExclusive; }
    bool isTouching() const { return mIsTouching; }
    void setTouching(bool touching) { mIsTouching = touching; }
    // True when a new press must be refused.
    bool isLocked() const { return mIsExclusive && mIsTouching; }

private:
    TouchDataManager() = default;

    bool mIsExclusive = true;
    bool mIsTouching = false;
};
