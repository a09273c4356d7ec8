// One finger on the screen: its id and its start, previous and current locations in design units (y up).
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : mId(id), mStart(location), mPrevious(location), mLocation(location) {}
    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }
    void moveTo(Vec2 location) {
        mPrevious = mLocation;
        mLocation = location;
    }

private:
    int mId;
    Vec2 mStart, mPrevious, mLocation;
};

enum class KeyCode {
    None,
    Escape, Back, Enter, Space, Backspace, Tab,
    Left, Right, Up, Down,
    A, D, S, W, F1, F12, Plus, Minus,
    Other,
};

}  // namespace eng
