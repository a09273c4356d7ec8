// Delivers touches and keys to listeners that belong to nodes. Listeners of nodes drawn later get a
// touch first; a one-by-one listener claims a touch by answering true to its began callback, and a
// swallowing listener keeps a claimed touch from the listeners below it. A listener is inactive
// while its node is not running or is paused.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
    Type getType() const { return mType; }
    Node* getNode() const { return mNode; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

protected:
    explicit EventListener(Type type) : mType(type) {}

private:
    friend class EventDispatcher;
    Type mType;
    Node* mNode = nullptr;
    bool mEnabled = true;
    bool mRemoved = false;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool isSwallowTouches() const { return mSwallow; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool mSwallow = false;
    std::vector<int> mClaimed;  // ids of the touches this listener claimed
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Callback = std::function<void(const std::vector<Touch*>&)>;
    Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id;
    Vec2 location;  // design units, y up
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener lives as long as its node; removing the node removes its listeners.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    // Touches and keys from the backend or a test. While disabled (a scene transition), nothing is
    // delivered and touches in progress are cancelled.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Cancels every touch in progress (a dialog closing the scene, the app going to the background).
    void cancelAllTouches();
    std::vector<int> activeTouchIds() const;

    // The root to search for listener priority; set by the director to the running scene.
    void setRoot(Node* root) { mRoot = root; }
    // A second tree above the scene (the director's notification node); its listeners come first.
    void setOverlayRoot(Node* root) { mOverlayRoot = root; }

private:
    // Active or not, the touch (or keyboard) listeners of nodes in the tree, highest priority first.
    std::vector<RefPtr<EventListener>> listenersByPriority(bool keyboard) const;

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mEnabled = true;
    Node* mRoot = nullptr;
    Node* mOverlayRoot = nullptr;
};

}  // namespace eng
