// The director: resolution policies, the fade between scenes and scene builds spread over frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;

TEST(ResolutionPolicy, FixedHeightWidensTheDesignAndShowAllLetterboxes) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        Rect viewport;
    };
    // FixedHeight keeps the height of 1334 and derives the width: 1334 * 1080 / 1920 = 750.4.
    // ShowAll keeps the whole design and takes the smaller scale: for 900 x 2000 that is 900 / 750
    // = 1.2, not 2000 / 1334, so the viewport is 1334 * 1.2 = 1600.8 high.
    const Case cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedHeight, {751, 1334}, {0, 0, 751 * 1920 / 1334.f, 1920}},  // 750.4 rounds up
        {{750, 1334}, ResolutionPolicy::ShowAll, {750, 1334}, {0, 0, 750, 1334}},
        {{900, 2000}, ResolutionPolicy::ShowAll, {750, 1334}, {0, 0, 900, 1600.8f}},
    };
    for (const Case& c : cases) {
        ViewMapping v;
        v.frameSize = c.frame;
        v.policy = c.policy;
        // The visible size and viewport are derived here, so frame size and policy must be set
        // first. The design size stays at its default, which the cases take to be 750 x 1334.
        v.recompute();
        EXPECT_EQ(v.visibleSize(), c.visible);
        EXPECT_NEAR(v.viewport.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(v.viewport.size.height, c.viewport.size.height, 0.01);
    }
}

TEST(ResolutionPolicy, FramePixelsMapToDesignUnitsWithYUp) {
    ViewMapping v;
    v.frameSize = Size(375, 667);  // half size
    v.policy = ResolutionPolicy::ShowAll;
    v.recompute();
    // One frame pixel covers two design units, and the y axis flips: the top row of the frame is y
    // = 1334 in the design and the bottom edge is 0.
    Vec2 p = v.frameToDesign(Vec2(0, 0));  // top-left pixel
    EXPECT_NEAR(p.x, 0, 0.01);
    EXPECT_NEAR(p.y, 1334, 0.01);
    p = v.frameToDesign(Vec2(187.5f, 667));
    EXPECT_NEAR(p.x, 375, 0.01);
    EXPECT_NEAR(p.y, 0, 0.01);
}

TEST(SceneChange, FadeReplacesTheSceneAfterItsDurationAndBlocksTouches) {
    Harness harness;
    RefPtr<Scene> first = Scene::create();  // kept so it can be asked about after the fade drops it
    harness.runScene(first.get());
    // No build steps are added, so this scene counts as built and can run as soon as the fade
    // starts.
    Scene* second = Scene::create();
    Director::getInstance()->replaceScene(TransitionFade::create(1.5f, second));
    harness.step();
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_TRUE(second->isRunning());  // the new scene runs from the start of the fade
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    // This makes 89 frames, one short of the end, so the fade must still be on.
    harness.step(88);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    harness.step();  // 90 frames = 1.5 s
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST(SceneChange, FadeDrawsTheOldSceneFirstAndTheNewOneInTheSecondHalf) {
    Harness harness;
    Scene* first = Scene::create();
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255));
    first->addChild(red);
    harness.runScene(first);
    Scene* second = Scene::create();
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255));
    second->addChild(blue);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, second));
    harness.step(15);  // a quarter of the way
    ASSERT_FALSE(harness.commandsOf(red).empty());
    EXPECT_TRUE(harness.commandsOf(blue).empty());
    // The cover is drawn last, over the scene. It goes from clear to opaque during the first half,
    // so a quarter of the way in it is at about half of 255.
    const DrawCommand& veil = harness.drawList().commands.back();
    EXPECT_EQ(veil.color, Color3B::BLACK);
    EXPECT_NEAR(veil.opacity, 128, 2);
    harness.step(30);  // three quarters
    EXPECT_TRUE(harness.commandsOf(red).empty());
    EXPECT_FALSE(harness.commandsOf(blue).empty());
}

TEST(MainLoop, StoppedAnimationSkipsFrames) {
    Harness harness;
    harness.runScene(Scene::create());
    auto frames = Director::getInstance()->getTotalFrames();
    Director::getInstance()->stopAnimation();
    harness.step(5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    Director::getInstance()->startAnimation();
    // Exactly one more frame is counted: the five skipped while stopped are not made up for.
    harness.step();
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST(ResolutionPolicy, WiderThanTheDesignAspectMeansFixedHeight) {
    // The comparison is strict: 1080 / 1920 = 0.5625 is just above 750 / 1334 = 0.5622 and gets
    // FixedHeight, while an equal aspect stays with ShowAll.
    const Size design(750, 1334);
    EXPECT_EQ(fixedHeightWhenWider({1080, 1920}, design), ResolutionPolicy::FixedHeight);  // 9:16, just wider
    EXPECT_EQ(fixedHeightWhenWider({1536, 2048}, design), ResolutionPolicy::FixedHeight);  // 3:4
    EXPECT_EQ(fixedHeightWhenWider({1080, 2400}, design), ResolutionPolicy::ShowAll);      // 9:20
    EXPECT_EQ(fixedHeightWhenWider({750, 1334}, design), ResolutionPolicy::ShowAll);       // exactly the design
}

// A scene whose build is spread over frames: one step a frame during the fade's first half, entered only
// once built, and the fade holds its covered middle until then, however short the fade.
TEST(SceneChange, SpreadBuildRunsAStepAFrameAndTheSceneShowsOnlyWhenBuilt) {
    Harness harness;
    harness.runScene(Scene::create());
    // This setting belongs to the Scene class, not to one scene, so the test has to switch it off
    // again or later tests would inherit it.
    Scene::setSpreadBuilds(true);
    Scene* next = Scene::create();
    std::vector<int> ran;
    // The index is captured by value because the steps run frames later, when the loop variable is
    // gone.
    for (int i = 0; i < 4; ++i)
        next->addBuildStep([&ran, next, i] {
            ran.push_back(i);
            next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        });
    EXPECT_TRUE(ran.empty());
    // 0.05 s is 3 frames with the middle at 1.5, while four steps at one per frame need at least
    // 4. The fade therefore has to wait for the build.
    auto* fade = TransitionFade::create(0.05f, next);  // its middle comes before the build is done
    Director::getInstance()->replaceScene(fade);
    size_t lastRan = 0;
    int framesToShow = 0;
    // The limit of 100 frames ends the loop if the build gets stuck; the checks below would then
    // fail instead of the test hanging.
    while (!fade->isShowingInScene() && framesToShow < 100) {
        harness.step();
        ++framesToShow;
        EXPECT_LE(ran.size(), lastRan + 1) << "more than one step in a frame";
        lastRan = ran.size();
        // Checked after every frame and in both directions: the scene must not be entered while
        // steps are left, nor be left waiting once they are done.
        EXPECT_EQ(next->isRunning(), next->isBuilt());
        if (!next->isBuilt()) EXPECT_FALSE(fade->isShowingInScene());
    }
    Scene::setSpreadBuilds(false);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GE(framesToShow, 4);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(next->getChildrenCount(), 4u);
    // Enough frames for the second half of the fade. The fade pointer is not used after this,
    // since the director has moved on to the new scene.
    harness.step(10);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
}

TEST(SceneChange, BuildStepsRunAtOnceUnlessSpreadAndBeforeASceneEntersWithoutAFade) {
    Harness harness;
    Scene* first = Scene::create();
    int ran = 0;
    first->addBuildStep([&ran] { ++ran; });
    EXPECT_EQ(ran, 1);  // not spread: at once
    harness.runScene(first);

    Scene::setSpreadBuilds(true);
    Scene* second = Scene::create();
    second->addBuildStep([&ran] { ++ran; });
    second->addBuildStep([&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    // There is no fade to hide a spread build, so both waiting steps must run before the scene is
    // entered, all within the next frame: 1 + 2 = 3.
    Director::getInstance()->replaceScene(second);
    harness.step();
    Scene::setSpreadBuilds(false);
    EXPECT_EQ(ran, 3);
    EXPECT_TRUE(second->isBuilt());
    EXPECT_TRUE(second->isRunning());
}

// A step that waits for work done elsewhere holds the build, and the fade its covered middle, for as many
// frames as it takes, without running; a build finished at once runs it regardless.
TEST(SceneChange, AStepThatIsNotReadyHoldsTheBuildAndTheFadeUntilItIs) {
    Harness harness;
    harness.runScene(Scene::create());
    Scene::setSpreadBuilds(true);
    Scene* next = Scene::create();
    bool ready = false;
    std::vector<std::string> ran;
    next->addBuildStep([&ran] { ran.push_back("before"); });
    // The second argument is asked whether the step may run. It reads the flag by reference, so
    // the test can release the step later.
    next->addBuildStep([&ran] { ran.push_back("waiting"); }, [&ready] { return ready; });
    next->addBuildStep([&ran] { ran.push_back("after"); });
    auto* fade = TransitionFade::create(0.05f, next);
    Director::getInstance()->replaceScene(fade);
    // Far longer than the 3-frame fade, so it is the waiting step alone that holds everything up.
    // The step behind it must not overtake it, even though it has no condition of its own.
    harness.step(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(fade->isShowingInScene());
    EXPECT_FALSE(next->isRunning());
    ready = true;
    harness.step(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "waiting", "after"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);

    Scene* atOnce = Scene::create();
    // This condition stays false for good. Without a fade the build is finished at once, and
    // waiting for the condition there would block the scene change forever.
    atOnce->addBuildStep([&ran] { ran.push_back("finished regardless"); }, [] { return false; });
    Director::getInstance()->replaceScene(atOnce);
    harness.step();
    Scene::setSpreadBuilds(false);
    EXPECT_EQ(ran.back(), "finished regardless");
    EXPECT_TRUE(atOnce->isRunning());
}

// A step that splits itself: what it adds runs next, before the steps already waiting, so a build runs in
// the same order spread or not.
TEST(SceneChange, StepsAddedByARunningStepRunNextInTheOrderAdded) {
    Harness harness;
    for (bool spread : {false, true}) {
        Scene::setSpreadBuilds(spread);
        // The scene is not handed to the director, so the test holds its own reference while the
        // steps run.
        RefPtr<Scene> scene = Scene::create();
        std::vector<std::string> ran;
        // When spread, the queue is a, b. Running a puts a1 and a2 ahead of b, and running a1 puts
        // a1x ahead of a2, which gives a, a1, a1x, a2, b.
        scene->addBuildStep([&] {
            ran.push_back("a");
            scene->addBuildStep([&] {
                ran.push_back("a1");
                scene->addBuildStep([&] { ran.push_back("a1x"); });
            });
            scene->addBuildStep([&] { ran.push_back("a2"); });
        });
        scene->addBuildStep([&] { ran.push_back("b"); });
        // Runs whatever is still queued, including steps added along the way, without stepping a
        // frame. The lambdas refer to locals of this loop pass, so they must all have run before
        // it ends.
        scene->finishBuild();
        Scene::setSpreadBuilds(false);
        EXPECT_EQ(ran, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}))
            << (spread ? "spread" : "at once");
    }
}

TEST(SceneChange, AFadeReplacedBeforeItsSceneIsBuiltLeavesThatSceneUnentered) {
    Harness harness;
    harness.runScene(Scene::create());
    Scene::setSpreadBuilds(true);
    RefPtr<Scene> abandoned = Scene::create();
    // Three steps at one per frame cannot be finished in the single frame stepped before the fade
    // is replaced. They are empty because only their number matters.
    abandoned->addBuildStep([] {});
    abandoned->addBuildStep([] {});
    abandoned->addBuildStep([] {});
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, abandoned.get()));
    harness.step();
    Scene* instead = Scene::create();
    // Replacing the fade finishes the build of the scene now coming in, not of the one given up:
    // that scene keeps its remaining steps and is not entered. The test's own reference lets it be
    // asked about afterwards.
    Director::getInstance()->replaceScene(instead);
    harness.step();
    Scene::setSpreadBuilds(false);
    EXPECT_FALSE(abandoned->isRunning());
    EXPECT_FALSE(abandoned->isBuilt());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), instead);
}
