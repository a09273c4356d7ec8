// Touch and key delivery in scene-graph priority order.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace eng {

// Keeps a retained list of listeners bound to nodes and a table of the touches in progress, and
// delivers input to listeners whose nodes are in the scene or overlay tree. Each dispatch works on
// a sorted snapshot of the listeners, so callbacks may add or remove some, even themselves.
// Removal only marks a listener while a dispatch runs, and the outermost dispatch drops the marked
// ones at its end. A newly created listener is autoreleased, and registering it adds the reference
// that keeps it.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners;  // retained
    std::map<int, Touch*> touches;          // active touches by id, retained
    std::unordered_map<const Node*, int> liveByNode;  // most nodes have none: removal needs no scan
    int dispatching = 0;

    // Keeps liveByNode equal to the number of unmarked listeners per node. The early return
    // matters: counting one listener down twice would erase the entry while the node still has
    // another, and removeEventListenersForNode would then skip it.
    void markRemoved(EventListener* l) {
        if (l->mRemoved) return;
        l->mRemoved = true;
        if (--liveByNode[l->mNode] <= 0) liveByNode.erase(l->mNode);
    }

    void purge() {
        // This is a depth, not a flag: a callback that disables the dispatcher starts a nested
        // cancel dispatch, and the list must wait for the outer one to finish.
        if (dispatching) return;
        std::erase_if(listeners, [](EventListener* l) {
            if (!l->mRemoved) return false;
            l->release();
            return true;
        });
    }
};

EventDispatcher::EventDispatcher() : mImpl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    for (auto* l : mImpl->listeners) l->release();
    for (auto& [id, t] : mImpl->touches) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener keeps its node even after removal, so one object can be registered only once.
    if (!listener || !node || listener->mNode) return;
    listener->retain();
    listener->mNode = node;
    listener->mRemoved = false;
    mImpl->listeners.push_back(listener);
    ++mImpl->liveByNode[node];
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (auto* l : mImpl->listeners)
        if (l == listener) mImpl->markRemoved(l);
    mImpl->purge();
}

void EventDispatcher::removeEventListenersForNode(Node* node) {
    if (!mImpl->liveByNode.count(node)) return;
    for (auto* l : mImpl->listeners)
        if (l->mNode == node) mImpl->markRemoved(l);
    mImpl->purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* l : mImpl->listeners) mImpl->markRemoved(l);
    mImpl->purge();
}

size_t EventDispatcher::getListenerCount() const {
    // Listeners marked during a dispatch may still be in the list, so they are left out of the
    // count.
    return std::count_if(mImpl->listeners.begin(), mImpl->listeners.end(),
                         [](const EventListener* l) { return !l->mRemoved; });
}

namespace {

// Numbers nodes in the order they are drawn: children below zero, the node, then the others.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the sort above to put negative z orders first. With children at -1, 0 and 2, all
    // without children, the numbers are 0 for the first child, 1 for the node, then 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// Asked just before each callback rather than when the snapshot is made, since an earlier callback
// may have paused the node or disabled the listener.
bool isActive(const EventListener* l) {
    return !l->isEnabled() ? false : l->getNode() && l->getNode()->isRunning() && !l->getNode()->isPaused();
}

}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::listenersByPriority(bool keyboard) const {
    // The node drawn last comes first; the overlay is drawn above the scene.
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (mRoot) numberInDrawOrder(mRoot, order, next);
    // The counter carries on from the scene, so every overlay node that is not also in the scene
    // outranks the scene's: after 10 scene nodes (0 to 9) the overlay starts at 10.
    if (mOverlayRoot) numberInDrawOrder(mOverlayRoot, order, next);
    std::vector<RefPtr<EventListener>> sorted;
    for (auto* l : mImpl->listeners) {
        bool isKeyboard = l->getType() == EventListener::Type::Keyboard;
        // A node outside both trees has no number, so its listeners are skipped.
        if (!l->mRemoved && isKeyboard == keyboard && order.count(l->getNode())) sorted.emplace_back(l);
    }
    // Being stable, the sort leaves listeners of the same node in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return order[a->getNode()] > order[b->getNode()];
    });
    return sorted;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    if (!mEnabled || points.empty()) return;
    Impl& impl = *mImpl;

    // The touches of this event.
    std::vector<RefPtr<Touch>> touches;
    for (const TouchPoint& p : points) {
        auto it = impl.touches.find(p.id);
        if (phase == TouchPhase::Began) {
            if (it != impl.touches.end()) {  // a began for a touch still down: the old one ended unseen
                it->second->release();
                impl.touches.erase(it);
            }
            auto* t = new Touch(p.id, p.location);
            // The table owns the reference from new; it is released when the touch ends, is
            // cancelled or is replaced by a new began.
            impl.touches[p.id] = t;
            touches.emplace_back(t);
        } else {
            if (it == impl.touches.end()) continue;  // never began (or began while disabled)
            it->second->moveTo(p.location);
            touches.emplace_back(it->second);
        }
    }
    if (touches.empty()) return;

    std::vector<RefPtr<EventListener>> sorted = listenersByPriority(false);

    ++impl.dispatching;
    std::vector<Touch*> forAllAtOnce;
    for (auto& touch : touches) {
        const int id = touch->getId();
        bool swallowed = false;
        for (auto& listener : sorted) {
            // The snapshot keeps a listener alive after its removal, so the mark has to be checked
            // before each call.
            if (listener->getType() != EventListener::Type::TouchOneByOne || listener->mRemoved) continue;
            auto* one = static_cast<EventListenerTouchOneByOne*>(listener.get());
            auto claim = std::find(one->mClaimed.begin(), one->mClaimed.end(), id);
            if (phase == TouchPhase::Began) {
                if (!isActive(one) || !one->onTouchBegan) continue;
                if (one->onTouchBegan(touch.get())) {
                    one->mClaimed.push_back(id);
                    if (one->mSwallow) swallowed = true;
                }
            } else if (claim != one->mClaimed.end()) {
                // The swallow setting is read and the claim erased before any callback, which
                // could change the setting or alter mClaimed and invalidate the iterator. The
                // claim goes even when the listener is inactive, so a finished id does not linger.
                bool swallow = one->mSwallow;
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) one->mClaimed.erase(claim);
                if (isActive(one)) {
                    if (phase == TouchPhase::Moved && one->onTouchMoved) one->onTouchMoved(touch.get());
                    if (phase == TouchPhase::Ended && one->onTouchEnded) one->onTouchEnded(touch.get());
                    if (phase == TouchPhase::Cancelled && one->onTouchCancelled) one->onTouchCancelled(touch.get());
                }
                // A paused claimant gets no callback but still keeps the touch from the listeners
                // below.
                if (swallow) swallowed = true;
            }
            if (swallowed) break;
        }
        // If two touches begin together and a swallowing listener claims one, the all-at-once
        // listeners receive only the other.
        if (!swallowed) forAllAtOnce.push_back(touch.get());
    }
    if (!forAllAtOnce.empty()) {
        for (auto& listener : sorted) {
            if (listener->getType() != EventListener::Type::TouchAllAtOnce || listener->mRemoved) continue;
            if (!isActive(listener.get())) continue;
            auto* all = static_cast<EventListenerTouchAllAtOnce*>(listener.get());
            const auto& cb = phase == TouchPhase::Began   ? all->onTouchesBegan
                             : phase == TouchPhase::Moved ? all->onTouchesMoved
                             : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                          : all->onTouchesCancelled;
            if (cb) cb(forAllAtOnce);
        }
    }
    --impl.dispatching;

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& touch : touches) {
            // Looked up again by id, because a nested cancel from a callback may already have
            // removed the entry.
            auto it = impl.touches.find(touch->getId());
            if (it != impl.touches.end()) {
                it->second->release();
                impl.touches.erase(it);
            }
        }
    }
    impl.purge();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!mEnabled) return;
    Impl& impl = *mImpl;
    std::vector<RefPtr<EventListener>> sorted = listenersByPriority(true);
    ++impl.dispatching;
    // Keys have no claiming or swallowing: each active keyboard listener is called, topmost first.
    for (auto& listener : sorted) {
        if (listener->mRemoved || !isActive(listener.get())) continue;
        auto* k = static_cast<EventListenerKeyboard*>(listener.get());
        if (pressed && k->onKeyPressed) k->onKeyPressed(key);
        if (!pressed && k->onKeyReleased) k->onKeyReleased(key);
    }
    --impl.dispatching;
    impl.purge();
}

void EventDispatcher::setEnabled(bool enabled) {
    // Only the change from enabled to disabled cancels touches, so disabling twice sends nothing
    // more.
    if (!enabled && mEnabled) cancelAllTouches();
    mEnabled = enabled;
}

void EventDispatcher::cancelAllTouches() {
    std::vector<TouchPoint> points;
    // Copied out first because the dispatch below erases from the table. Each touch is cancelled
    // at its last known location.
    for (auto& [id, t] : mImpl->touches) points.push_back({id, t->getLocation()});
    if (points.empty()) return;
    bool was = mEnabled;
    // dispatchTouches ignores everything while disabled, so delivery is switched on for the cancel
    // and the earlier state restored after it.
    mEnabled = true;
    dispatchTouches(TouchPhase::Cancelled, points);
    mEnabled = was;
}

std::vector<int> EventDispatcher::activeTouchIds() const {
    std::vector<int> ids;
    for (auto& [id, t] : mImpl->touches) ids.push_back(id);
    return ids;
}

}  // namespace eng
