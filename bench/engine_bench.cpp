// Engine frame costs: a full frame of 10,000 animated nodes, and touch dispatch over 1,000 listeners.
#include <benchmark/benchmark.h>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/headless/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

using namespace eng;

// Times the engine through Harness: each benchmark fills a scene and runs it before the loop, so
// that only frames or touches are measured. The first steps nodes with endless actions, the second
// sends a touch through listeners tied to scene nodes.
static void BM_FrameOf10000AnimatedNodes(benchmark::State& state) {
    Harness harness;
    Scene* scene = Scene::create();
    for (int i = 0; i < 10000; ++i) {
        Node* n = Node::create();
        n->setPosition(float(i % 750), float(i % 1334));
        // One round lasts 2.2 seconds, and the closing move by -10 undoes the first, so nodes do
        // not drift however long the run.
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.5f, 1.5f), FadeTo::create(0.5f, 128),
             DelayTime::create(0.2f), CallFunc::create([] {}), MoveBy::create(0.5f, Vec2(-10, 0))})));
        scene->addChild(n);
    }
    harness.runScene(scene);
    for (auto _ : state) harness.step();
    state.counters["nodes"] = 10000;
}
BENCHMARK(BM_FrameOf10000AnimatedNodes)->Unit(benchmark::kMillisecond);

static void BM_TouchDispatchOver1000Listeners(benchmark::State& state) {
    Harness harness;
    Scene* scene = Scene::create();
    int claimed = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(10, 10));
        // Rows of 70 boxes, 10 apart: node 71 sits at (10, 10).
        n->setPosition(float(i % 70) * 10, float(i / 70) * 10);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n, &claimed](Touch* t) {
            Vec2 p = n->convertTouchToNodeSpace(t);
            // The upper bounds are exclusive, so neighbouring boxes never both claim a point on
            // their shared edge.
            bool hit = p.x >= 0 && p.y >= 0 && p.x < 10 && p.y < 10;
            claimed += hit;
            return hit;
        };
        l->onTouchEnded = [](Touch*) {};
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        scene->addChild(n);
    }
    harness.runScene(scene);
    for (auto _ : state) {
        harness.touchBegan(0, Vec2(5, 5));
        // Ends the touch so that id 0 can begin again in the next iteration.
        harness.touchEnded(0, Vec2(5, 5));
    }
    benchmark::DoNotOptimize(claimed);
}
BENCHMARK(BM_TouchDispatchOver1000Listeners)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
