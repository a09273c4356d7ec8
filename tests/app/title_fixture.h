// The title tests' world: a fresh data directory whose package folder holds a version set of its own
// ("init/": the shipped schema, and the puzzle tests' fixture world as the data script) beside links to
// the built and committed asset folders (pictures, sounds, font, shaders, ad settings), a fixed wall
// clock, a recording host and a harness. A gate lets a test pace the worker's reports one by one.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "app/SceneTitle.h"
#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "support/RecordingHost.h"
#include "support/TempDataDir.h"

namespace titletest {

// Holds the worker before each report until the test lets one through.
class Gate {
public:
    // Worker side, around each report.
    void before();
    void after();
    // Lets one report through and waits (in real time) until the worker has posted it; false when it
    // did not within seconds.
    bool passOne();
    // Lets everything through from now on (the end of a test, even a failed one).
    void open();

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mAllowed = 0;
    int mPosted = 0;
    bool mOpen = false;
};

class TitleTest : public ::testing::Test {
protected:
    TitleTest();
    ~TitleTest() override;

    // Applies every pending version at once, as an earlier start of the game would have.
    static void prepareAsBefore();
    // From now on the worker runs the real bootstrap but waits at the gate before each report.
    void paceWorker();

    // Runs a new title scene at once (no fade) and steps one frame; the test keeps the layer, so it can
    // still be read while a scene change takes it away.
    SceneTitle* runTitle();
    SceneTitle* title() const { return mTitle.get(); }
    std::string labelText(const char* name) const;
    bool isShown(const char* name) const;
    bool isTouchLayerPresent() const;
    // A press and release in the middle of the screen.
    void tapScreen();

    qptest::TempDataDir mData;
    std::unique_ptr<qptest::ScopedRecordingHost> mHost;
    std::unique_ptr<eng::Harness> mHarness;
    Gate mGate;
    eng::RefPtr<SceneTitle> mTitle;
    std::atomic<int> mBootstrapRuns = 0;
    int64_t mNow = 1'800'000'000;
};

}  // namespace titletest
