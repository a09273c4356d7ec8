// Action manager costs: one frame of 10,000 nodes each running a sequence (move, scale, fade, wait,
// call), with and without rounds ending every few frames, and stopping the actions of 10,000 nodes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {
constexpr int kNodes = 10000;

Sequence* makeSequence(float scale, int& calls) {
    return Sequence::create({MoveBy::create(0.5f * scale, Vec2(10, 0)), ScaleTo::create(0.5f * scale, 1.5f),
                             FadeTo::create(0.5f * scale, 128), DelayTime::create(0.2f * scale),
                             CallFunc::create([&calls] { ++calls; })});
}

struct Nodes {
    std::vector<RefPtr<Node>> nodes;
    Nodes() {
        nodes.reserve(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            nodes.emplace_back(Node::create());
            nodes.back()->setPosition(float(i % 750), float(i % 1334));
        }
        AutoreleasePool::getInstance().clear();
    }
};
}  // namespace

// Long sequences that stay in their first member: the steady cost of a frame.
static void BM_FrameOf10000Sequences(benchmark::State& state) {
    Harness harness;
    Nodes n;
    ActionManager manager;
    int calls = 0;
    for (auto& node : n.nodes) manager.addAction(makeSequence(1000, calls), node.get(), false);
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) manager.update(Harness::kFrame);
    benchmark::DoNotOptimize(calls);
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_FrameOf10000Sequences)->Unit(benchmark::kMillisecond);

// Short repeating sequences: members hand over and the call fires every few frames.
static void BM_FrameOf10000RepeatingSequences(benchmark::State& state) {
    Harness harness;
    Nodes n;
    ActionManager manager;
    int calls = 0;
    for (int i = 0; i < kNodes; ++i)
        manager.addAction(RepeatForever::create(makeSequence(0.05f + 0.001f * (i % 50), calls)),
                          n.nodes[i].get(), false);
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) manager.update(Harness::kFrame);
    benchmark::DoNotOptimize(calls);
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_FrameOf10000RepeatingSequences)->Unit(benchmark::kMillisecond);

// A scene change: every node's actions are started, then stopped one target at a time.
static void BM_RunAndStop10000Targets(benchmark::State& state) {
    Harness harness;
    Nodes n;
    ActionManager manager;
    int calls = 0;
    for (auto _ : state) {
        for (auto& node : n.nodes) manager.addAction(makeSequence(1, calls), node.get(), false);
        for (auto& node : n.nodes) manager.removeAllActionsFromTarget(node.get());
        state.PauseTiming();
        AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_RunAndStop10000Targets)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
