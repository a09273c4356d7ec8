// The tutorial area tests' world: a fresh install made from the compiled content and the built pictures
// (the real tutorial stage, area 1 and the texts), a fixed wall clock, a recording host and a harness.
// Helpers run the scenes, tap what a player taps and play a stage by its stored solution.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/Harness.h"
#include "support/ShippedInstall.h"

class SceneArea;
class SceneGameMain;
class SceneTutorialArea;
class UserDefaultManager;

namespace tutorialtest {

class TutorialAreaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a new tutorial area scene at once (its entrance counts as finished).
    SceneTutorialArea* openTutorialArea();
    // Runs a new area map scene at once.
    SceneArea* openArea();
    // The layers of the running scene (also inside a fade), or null.
    SceneTutorialArea* tutorialArea() const;
    SceneArea* area() const;
    SceneGameMain* game() const;

    // A press and release on a node, then the frames of its click animation.
    void tap(const eng::Node* node);
    // Steps until the running scene holds a layer of that kind and its fade is over; false after a while.
    bool stepUntilTutorialArea();
    bool stepUntilArea();
    bool stepUntilGame();
    // Plays the running puzzle by the stage's stored solution, closing the guides on the way; true when
    // the play was decided.
    bool playStoredSolution();

    static UserDefaultManager* settings();
    static bool isMasked();

    std::unique_ptr<qptest::ShippedInstall> mGame;
    std::unique_ptr<eng::Harness> mHarness;
};

}  // namespace tutorialtest
