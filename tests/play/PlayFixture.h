// The puzzle play tests' world: stand-in pictures, sheets, timelines, sounds and the font under their
// packaged names, the shipped schema with the rows of tests/fixtures/play/world.sql as the data scripts,
// a fresh data directory per test, a fixed wall clock, a recording host, and helpers that play the way
// a person does (drags through the touch dispatcher, taps on buttons).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "puzzle/SceneGameMain.h"
#include "support/RecordingHost.h"

class GameController;
class TouchSprite;

namespace playtest {

// Stand-in pictures, sheets, timelines, sounds and the font (no data scripts), made once per run.
const std::string& picturePackage();
// The fixture world's data scripts ("init/..."), made once per run.
const std::string& worldPackage();

// The moment the fixed wall clock shows at the start of each test.
inline constexpr int64_t kStartTime = 1'800'000'000;

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The search paths of the test's packaged files; the default is the fixture world and pictures.
    virtual std::vector<std::string> searchPaths() const;
    // Runs the data scripts on the fresh data directory, loads messages and hearts (once SetUp has set
    // the paths); the default SetUp calls it.
    void prepareData();
    // Marks every square and obstacle kind as introduced, so no guide pops up (tests of the guides
    // leave them unmarked).
    static void markKindsIntroduced();

    // The play of a stage on the area map, its records read as the map reads them.
    static SceneGameMain::Param areaParam(int area, int stageNo);
    // A play of a stage that has no place on the map (area 0).
    static SceneGameMain::Param stageParam(int stageId);
    // Runs the puzzle scene at once and steps until the entrance is over (the controller plays).
    SceneGameMain* open(const SceneGameMain::Param& param);
    GameController* controller() const;
    SceneGameMain* game() const;

    // A finger drag from the flick start point, `distance` units in a direction (0 up .. 3 left).
    void drag(int direction, float distance = 60);
    // Steps until the play rests (NORMAL, piece still, board still, no dialog) or is decided.
    bool settle(int maxFrames = 900);
    // Drags each direction once the play rests; false when the play stopped taking flicks.
    bool play(const std::vector<int>& directions);
    // The same as a person plays: guides and messages that pop up on the way are paged through and
    // closed with taps first.
    bool playAsPerson(const std::vector<int>& directions);
    // Steps, closing whatever dialog pops up, until the play rests or is decided.
    bool restAsPerson(int maxFrames = 3000);
    // Taps a button and steps past its click animation.
    void tap(const eng::Node* button, int frames = 20);
    // Steps frames.
    void step(int frames = 1) { mHarness->step(frames); }

    // The visible picture button under `root` showing the file, or null.
    static TouchSprite* findButton(const eng::Node* root, const std::string& file);

    static int hearts();
    static void setHearts(int count);
    // Sound files played since the last clear of the history.
    std::vector<std::string> sounds() const;
    int countSound(const std::string& path) const;
    // Host calls made so far, as "method(arg, ...)".
    std::vector<std::string> hostCalls() const { return mHost->described(); }

    std::unique_ptr<eng::Harness> mHarness;
    std::unique_ptr<qptest::ScopedRecordingHost> mHost;
    std::string mDataDir;
    std::vector<std::string> mSavedSearchPaths;
    int64_t mNow = kStartTime;
};

// Directions of a stage's stored solution, from the database.
std::vector<int> storedSolution(int stageId);

}  // namespace playtest
