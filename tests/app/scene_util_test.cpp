// Scene changes: a 1.5 s fade whose optional callback runs once, 0.75 s in, when the new scene shows.
#include <gtest/gtest.h>

#include "display/SceneUtil.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Scene.h"

TEST(SceneUtil, ReplaceSceneRunsTheCallbackOnceHalfwayThroughTheFade) {
    eng::Harness harness;
    harness.runScene(eng::Scene::create());
    eng::Scene* next = eng::Scene::create();
    int calls = 0;
    int calledAtFrame = -1;
    int frame = 0;
    SceneUtil::replaceScene(next, [&] {
        ++calls;
        calledAtFrame = frame;
    });
    for (frame = 1; frame <= 120; ++frame) harness.step();
    EXPECT_EQ(calls, 1);
    // The change begins with the first frame, so its 45th frame ends 0.75 s into the fade.
    EXPECT_EQ(calledAtFrame, 45);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), next);
}

TEST(SceneUtil, ReplaceSceneWithoutCallbackStillFades) {
    eng::Harness harness;
    harness.runScene(eng::Scene::create());
    eng::Scene* next = eng::Scene::create();
    SceneUtil::replaceScene(next);
    harness.step();
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.step(90);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), next);
}
