// The action manager: every running action with its target, stepped once per frame.
//
// Targets are kept in the order they got their first action, each with its actions in the order they
// were added. Actions may be added and removed at any time, also from inside an action's callback while
// update() runs: removal then only marks the slot (the action and its target stay retained), and the
// marked slots are swept when the outermost update() ends. Objects are released only after the
// bookkeeping is consistent again, because a destructor may call back into the manager.
#include "engine/action/ActionManager.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Error.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

struct Slot {
    Action* action;        // retained
    uint64_t firstUpdate;  // the number of the first update that steps it
    bool removed = false;  // stopped or finished; released at the next sweep
};

struct TargetEntry {
    Node* node;  // retained; null once the entry is dead (waiting to be compacted away)
    std::vector<Slot> slots;
    bool paused = false;
    bool needsSweep = false;
    size_t live = 0;  // slots not removed
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetEntry>> order;  // insertion order, dead entries included
    std::unordered_map<const Node*, TargetEntry*> index;
    uint64_t updates = 0;  // updates started so far
    int updating = 0;      // nesting depth of update()
    size_t live = 0;
    size_t dead = 0;
    bool sweepPending = false;

    TargetEntry* find(const Node* target) const {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    // Stops the action of a live slot and marks it for release.
    void remove(TargetEntry& entry, size_t i) {
        Slot& slot = entry.slots[i];
        slot.removed = true;
        --entry.live;
        --live;
        entry.needsSweep = true;
        sweepPending = true;
        Action* action = slot.action;  // `slot` may move if stop() adds actions
        if (action->getTarget()) action->stop();
    }

    // Drops the entry's removed slots, and the entry itself when it has none left.
    void sweep(TargetEntry& entry, std::vector<Ref*>& releases) {
        if (!entry.needsSweep) return;
        entry.needsSweep = false;
        size_t kept = 0;
        for (size_t i = 0; i < entry.slots.size(); ++i) {
            if (entry.slots[i].removed)
                releases.push_back(entry.slots[i].action);
            else
                entry.slots[kept++] = entry.slots[i];
        }
        entry.slots.resize(kept);
        if (kept == 0 && entry.node) {
            index.erase(entry.node);
            releases.push_back(entry.node);
            entry.node = nullptr;
            ++dead;
        }
    }

    void compact() {
        std::erase_if(order, [](const std::unique_ptr<TargetEntry>& e) { return e->node == nullptr; });
        dead = 0;
    }

    // Outside update(): sweeps what is marked and releases it.
    void settle() {
        if (updating > 0 || !sweepPending) return;
        sweepPending = false;
        std::vector<Ref*> releases;
        for (auto& entry : order) sweep(*entry, releases);
        if (dead > 0) compact();
        for (Ref* object : releases) object->release();
    }

    // Sweeps one entry at once (removal outside update()), without walking every target.
    void settle(TargetEntry& entry) {
        if (updating > 0) return;
        std::vector<Ref*> releases;
        sweep(entry, releases);
        if (dead > order.size() / 2 + 16) compact();
        for (Ref* object : releases) object->release();
    }
};

ActionManager::ActionManager() : mImpl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete mImpl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget())
        throw EngineError("ActionManager::addAction: the action (tag " + std::to_string(action->getTag()) +
                          ") is already running; run a clone of it instead");
    TargetEntry* entry = mImpl->find(target);
    if (!entry) {
        mImpl->order.push_back(std::make_unique<TargetEntry>());
        entry = mImpl->order.back().get();
        entry->node = target;
        entry->paused = paused;
        target->retain();
        mImpl->index.emplace(target, entry);
    }
    action->retain();
    // Whether added between frames or from a callback during one, it is first stepped by the next update.
    entry->slots.push_back(Slot{action, mImpl->updates + 1});
    ++entry->live;
    ++mImpl->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (size_t t = 0; t < mImpl->order.size(); ++t) {
        TargetEntry* entry = mImpl->order[t].get();
        for (size_t i = 0; i < entry->slots.size(); ++i)
            if (!entry->slots[i].removed) mImpl->remove(*entry, i);
    }
    mImpl->settle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = mImpl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        if (!entry->slots[i].removed) mImpl->remove(*entry, i);
    mImpl->settle(*entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = mImpl->find(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action == action) {
            mImpl->remove(*entry, i);
            break;
        }
    }
    mImpl->settle(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = mImpl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action->getTag() == tag) {
            mImpl->remove(*entry, i);
            break;
        }
    }
    mImpl->settle(*entry);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = mImpl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        if (!entry->slots[i].removed && entry->slots[i].action->getTag() == tag) mImpl->remove(*entry, i);
    mImpl->settle(*entry);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = mImpl->find(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->slots)
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = mImpl->find(target);
    return entry ? entry->live : 0;
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const TargetEntry* entry = mImpl->find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (const Slot& slot : entry->slots)
        if (!slot.removed && slot.action->getTag() == tag) ++count;
    return count;
}

size_t ActionManager::getNumberOfRunningActions() const {
    return mImpl->live;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = mImpl->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = mImpl->find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = *mImpl;
    const uint64_t serial = ++m.updates;
    // Ends the update even when a callback throws, so that later removals are not deferred forever.
    struct UpdateScope {
        Impl& m;
        explicit UpdateScope(Impl& impl) : m(impl) { ++m.updating; }
        ~UpdateScope() {
            --m.updating;
            m.settle();
        }
    } scope(m);
    // Indexes, not iterators: callbacks may add targets and actions (and so reallocate) at any point.
    for (size_t t = 0; t < m.order.size(); ++t) {
        TargetEntry* entry = m.order[t].get();
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (!entry->node || entry->paused) break;
            const Slot& slot = entry->slots[i];
            if (slot.removed || slot.firstUpdate > serial) continue;
            Action* action = slot.action;
            action->step(dt);
            if (!entry->slots[i].removed && action->isDone()) m.remove(*entry, i);
        }
    }
}

}  // namespace eng
