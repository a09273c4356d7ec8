// The desktop run loop end to end: launching the application in a window, stepping a fixed number of
// frames and writing the screenshot; and the design-resolution rule it keeps when the window changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "VirtualDisplay.h"
#include "engine/base/Error.h"
#include "engine/desktop/DesktopRun.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// What the application saw; it outlives the application, which the run owns.
struct Seen {
    int launched = 0, backgrounds = 0;
    Size frameAtLaunch;
};

// Writes what it sees into a record owned by the test, since the run destroys the application
// before the test can ask it. The record must therefore live until the run has returned.
class TestApp : public Application {
public:
    explicit TestApp(Seen& seen, bool launch = true) : mSeen(seen), mLaunch(launch) {}
    bool applicationDidFinishLaunching() override {
        // Counted before the refusal below, so a launch that answers false is counted too.
        ++mSeen.launched;
        if (!mLaunch) return false;
        Director* director = Director::getInstance();
        // Read before the design resolution is set, because the policy chosen below depends on the
        // shape of the frame.
        mSeen.frameAtLaunch = director->getFrameSize();
        const Size& frameAtLaunch = mSeen.frameAtLaunch;
        director->setDesignResolutionSize(750, 1334, desktop::policyForFrame(frameAtLaunch));
        Scene* scene = Scene::create();
        // Blue lies under everything and red, added later, covers it up to x = 375, so the two
        // halves of the screenshot show whether the picture is placed and scaled rightly.
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        auto* red =
            LayerColor::create(Color4B(255, 0, 0, 255), 375, 1334);  // the left half of the design area
        scene->addChild(red);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++mSeen.backgrounds; }
    void applicationWillEnterForeground() override {}

private:
    Seen& mSeen;
    bool mLaunch;
};

TEST(DesktopRun, RunsTheFramesAskedForAndWritesTheLastOneAsAPng) {
    if (std::string why = qptest::ensureDisplay(); !why.empty()) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    qptest::ScratchDir dir("run");
    Seen app;
    RunOptions options;
    options.frames = 3;
    options.screenshotPath = dir.path() + "shot.png";
    // With the statistics shown, the two places checked below must still have their pure colours.
    options.showStats = true;
    EmbedConfig config;
    config.dataDir = dir.path() + "data";
    int status = 0;
    try {
        // The run takes over the application, so the test reads its own record from here on.
        status = desktop::run(std::make_unique<TestApp>(app), std::move(config), options);
    } catch (const EngineError& e) {
        GTEST_SKIP() << "no window: " << e.what();
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app.launched, 1);
    // A run that ends after its frames must not tell the application that it went to the
    // background.
    EXPECT_EQ(app.backgrounds, 0);
    EXPECT_GT(app.frameAtLaunch.width, 0);
    EXPECT_GT(app.frameAtLaunch.height, app.frameAtLaunch.width) << "a portrait window";
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << "the run ends the scene";

    Image shot = loadPng(options.screenshotPath);
    // The screenshot has one pixel for each frame pixel, with no scaling to the design size.
    EXPECT_EQ(shot.width, int(app.frameAtLaunch.width));
    EXPECT_EQ(shot.height, int(app.frameAtLaunch.height));
    auto at = [&](int x, int y) { return qptest::pixelAt(shot.rgba, shot.width, x, y); };
    // Both points lie a quarter of the width from a side, well away from the seam in the middle:
    // in a frame 375 wide they are x = 93 and x = 281.
    EXPECT_EQ(at(shot.width / 4, shot.height / 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(shot.width * 3 / 4, shot.height / 2), Color4B(0, 0, 255, 255));
}

TEST(DesktopRun, AFailedLaunchStopsTheRunWithAnError) {
    if (std::string why = qptest::ensureDisplay(); !why.empty()) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Seen seen;
    // The false makes the application refuse its launch.
    auto app = std::make_unique<TestApp>(seen, false);
    RunOptions options;
    options.frames = 3;
    try {
        desktop::run(std::move(app), EmbedConfig{}, options);
        // Reached when the run returns normally, which must not happen: a refused launch has to
        // arrive as an exception and not as a status.
        ADD_FAILURE() << "the run went on after the launch failed";
    } catch (const EngineError& e) {
        const std::string what = e.what();
        // A machine that cannot open a window fails earlier with another error; its text tells the
        // two cases apart, and that one skips the test.
        if (what.find("window") != std::string::npos) GTEST_SKIP() << "no window: " << what;
        EXPECT_NE(what.find("did not launch"), std::string::npos) << what;
    }
}

// The design aspect is 750 / 1334, about 0.5622. A frame of 900 x 1600 has 0.5625 and already
// counts as wider, while an equal aspect goes with the narrower frames to ShowAll. The first and
// third cases thus hold the border from both sides.
TEST(DesktopRun, FramesWiderThanTheDesignAspectKeepTheHeight) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
    };
    const Case cases[] = {
        {Size(900, 1600), ResolutionPolicy::FixedHeight},  // 9:16 is just wider than 750:1334
        {Size(750, 1000), ResolutionPolicy::FixedHeight},  // 3:4
        {Size(750, 1334), ResolutionPolicy::ShowAll},
        {Size(900, 2000), ResolutionPolicy::ShowAll},  // 9:20, narrower: letterboxed
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::policyForFrame(c.frame), c.policy) << c.frame.width << "x" << c.frame.height;
}

}  // namespace
