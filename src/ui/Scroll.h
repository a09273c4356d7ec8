// Moves and scales one node inside bounds from touch lists: a one-finger drag, a fling that coasts and
// slows down, a return into the bounds for content pulled past them (rubber band), and a two-finger
// pinch. The owner forwards touches and calls update() once per fixed step. Positions are whole points
// in the node's parent space.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"
#include "ui/Easing.h"

namespace eng {
class Touch;
}

class Scroll {
public:
    // Scroller states, readable by the owner.
    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_TOUCHED = 1;   // a finger is down, not yet dragging
    static constexpr int STATE_DRAGGING = 2;  // following the finger
    static constexpr int STATE_MOVING = 3;    // coasting or returning into the bounds on its own

    // Axis states.
    static constexpr int AXIS_NONE = 0;
    static constexpr int AXIS_COASTING = 1;
    static constexpr int AXIS_RETURNING = 2;

    // A finger must move this far (whole points) from where it went down before the content follows.
    static constexpr int kDragThreshold = 24;
    // Steps of the coasting and of the return into the bounds.
    static constexpr int kEasingSteps = 45;
    // Fixed steps without movement after which a held finger leaves no inertia.
    static constexpr int kStillSteps = 59;
    static constexpr float kMaxScale = 1.4f;
    // Scale change per point of change in the distance between two fingers.
    static constexpr float kZoomPerPoint = 1.0f / 1000.0f;

    struct Option {
        bool isBounceX = false;  // dragging past the horizontal bounds is allowed (rubber band)
        bool isBounceY = false;
        bool isZoom = false;  // two-finger pinch changes the scale
        // A touch that begins inside it (screen coordinates) starts no drag; an empty one holds no point.
        eng::Rect noStartRect;
    };

    // One axis of the motion.
    struct ScrollInfo {
        int state = AXIS_NONE;
        float speed = 0;     // last sampled speed, points per second
        float speedSum = 0;  // running sum behind `step`
        float step = 0;      // last sampled displacement per sample: where coasting starts
        int pos = 0;         // the node's position on this axis as last set here
        int prevPos = 0;     // `pos` before the last move
        int minBase = 0;     // view size - content size
        int maxBase = 0;
        int viewSize = 0;
        int contentSize = 0;  // unscaled
        Easing easing;        // coasting (displacement per step) or return (absolute position)
        eng::Node* node = nullptr;
        bool isX = false;

        // The lowest and highest position at the node's current scale.
        int getMin() const;
        int getMax() const;
        // Stops any motion of this axis.
        void clear();
    };

    Scroll(eng::Node* node, const eng::Size& viewSize, const eng::Size& contentSize, const Option& option);

    void touchesBegan(const std::vector<eng::Touch*>& touches);
    void touchesMoved(const std::vector<eng::Touch*>& touches);
    void touchesEnded(const std::vector<eng::Touch*>& touches);
    void touchBegan(eng::Touch* touch) { touchesBegan({touch}); }
    void touchMoved(eng::Touch* touch) { touchesMoved({touch}); }
    void touchEnded(eng::Touch* touch) { touchesEnded({touch}); }

    // One fixed step: velocity sampling while dragging, coasting or returning afterwards.
    void update();

    // Sets the node's scale, then keeps it within the limits.
    void changeScale(float scale);
    // Raises the scale until the content covers the view on both axes, then caps it at 1.4.
    void adjusScale();
    // Clamps the node's position into the bounds (the tracked positions are not touched).
    void adjustPosition();
    void moveView(const eng::Vec2& vector);
    // One drag step of whole points.
    void scroll(int dx, int dy);
    // The part of a move that the bounds allow; with overshoot, a bouncing axis follows at a quarter
    // up to a quarter of the view past a bound.
    eng::Vec2 calcMoveVector(int dx, int dy, bool allowOvershoot) const;
    // True when a point in the node's own coordinates lies on the scaled content.
    bool isEnablePosition(const eng::Vec2& point) const;
    // Begins tracking a finger at (x, y): stops any motion and reads the node's position.
    void start(int x, int y);

    int getState() const { return mState; }
    const ScrollInfo& getInfoX() const { return mX; }
    const ScrollInfo& getInfoY() const { return mY; }
    eng::Node* getNode() const { return mNode.get(); }

private:
    void processMove();
    void processMoving();
    void sample(ScrollInfo& info, int difference);
    void end(ScrollInfo& info);
    float makeScrollingValue(ScrollInfo& info);
    bool isBounce(const ScrollInfo& info) const { return info.isX ? mOption.isBounceX : mOption.isBounceY; }
    int calcAxisMove(const ScrollInfo& info, int move, bool allowOvershoot) const;
    void pinch(const std::vector<eng::Touch*>& touches);
    void endTogether();

    Option mOption;
    eng::RefPtr<eng::Node> mNode;
    int mState = STATE_NONE;
    ScrollInfo mX, mY;
    int mFramesSinceSample = 0;
    std::map<int, eng::Vec2> mTouches;  // every finger down: id -> last known screen position
    int mPrevTouchCount = 0;
    eng::Vec2 mLastTouch;  // the dragging finger at the previous move
};
