// The game as shipped, screen by screen: a fresh install with the compiled content and the built pictures,
// the services started as the game starts them, a fixed wall clock, a recording host and a harness.
// Helpers open the game's scenes, tap the way a player taps and run the layout checks on what the last
// frame drew: every label inside the picture it is written on, every button on screen and drawn on top.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/scene/Scene.h"
#include "support/ShippedInstall.h"

class SceneArea;
class TalkController;

namespace screentest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a scene at once and steps until it has settled into its first state.
    void run(eng::Scene* scene, int frames = 60);
    // The area map of an area (its explanation already seen), settled.
    SceneArea* openMap(int areaId);
    eng::Node* runningScene() const { return mHarness->runningScene(); }

    // A press and release on the centre of a node's picture, then the frames its answer takes.
    void tap(const eng::Node* node, int frames = 40);
    // Steps until the condition holds; the test fails when it still does not after maxFrames.
    void stepUntil(const std::function<bool()>& condition, int maxFrames = 1200);

    // Every label under root (the running scene when null) lies on screen and inside its picture.
    void expectLabelsInside(const std::string& screen, const eng::Node* root = nullptr);
    // Every button under root (the running scene when null) lies on screen and is drawn on top.
    void expectButtonsOnTop(const std::string& screen, eng::Node* root = nullptr);

    std::unique_ptr<qptest::ShippedInstall> mInstall;
    std::unique_ptr<eng::Harness> mHarness;
};

// Plays a talk to its end, tapping like a player: a tap finishes the typing, the next one goes on once
// the prompt shows; `atLine` runs at each line group typed out, `atQuestion` at the closing question (which
// is then answered no, so the speakers leave). `step` advances one frame.
void playThrough(eng::Harness& harness, TalkController& talk, const std::function<void()>& step,
                 const std::function<void(int group)>& atLine, const std::function<void()>& atQuestion);

}  // namespace screentest
