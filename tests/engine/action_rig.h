// A private action manager with one target node, stepped in frames of exactly 1/60 s, for the action
// tests. The harness gives every test a fresh director and autorelease pool.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Node.h"

struct ActionRig {
    eng::Harness harness;
    eng::ActionManager manager;
    eng::RefPtr<eng::Node> node{eng::Node::create()};

    template <typename A>
    A* run(A* action, eng::Node* target = nullptr) {
        manager.addAction(action, target ? target : node.get(), false);
        return action;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) manager.update(eng::Harness::kFrame);
    }
    // Steps until nothing runs; returns the number of frames taken (or -1 after `limit` frames).
    int framesUntilIdle(int limit = 100000) {
        for (int i = 1; i <= limit; ++i) {
            manager.update(eng::Harness::kFrame);
            if (manager.getNumberOfRunningActions() == 0) return i;
        }
        return -1;
    }
};
