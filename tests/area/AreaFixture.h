// The area map tests' world: a fresh data directory whose database holds the shipped schema and the
// rows of tests/fixtures/area/world.sql, stand-in pictures for the map (background tiles, stage squares,
// padlocks and clouds) ahead of the built assets on the search path, the messages the map shows, a
// fixed wall clock and a recording host. Helpers open the map and tap what a player taps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "support/RecordingHost.h"
#include "support/TempDataDir.h"

class SceneArea;
class TouchSprite;
namespace area {
class AreaMediator;
struct AreaParam;
class AreaField;
class StageCoordinator;
class LockCoordinator;
class AreaUi;
}  // namespace area

namespace areatest {

// Background tile size of the stand-in pictures (3 columns x 2 rows make a 3600 x 2000 map).
inline constexpr int kTileWidth = 1200;
inline constexpr int kTileHeight = 1000;
// Sizes of the stand-in pictures of the buttons over the map: the bottom buttons, the selector's area
// buttons and the option dialog's volume lamps.
inline constexpr int kUiButtonSize = 100;
inline constexpr int kAreaButtonWidth = 120;
inline constexpr int kAreaButtonHeight = 100;
inline constexpr int kLampSize = 60;

class AreaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the area scene for CURRENT_AREA_ID and runs it at once (its entrance counts as finished).
    SceneArea* openArea();
    SceneArea* scene() const { return mScene; }
    area::AreaMediator* mediator() const;
    area::AreaParam* param() const;
    area::StageCoordinator* stages() const;
    area::LockCoordinator* locks() const;
    area::AreaUi* ui() const;

    // The screen point of a node's anchor.
    static eng::Vec2 screenOf(const eng::Node* node);
    // Centres the map on a field point, then taps the node's anchor and steps past the click animation.
    void tapOnField(eng::Node* node);
    // Taps a picture button and steps past its click animation.
    void tapButton(const eng::Node* button);
    // The yes and no buttons (or the one close button) of a dialog, in order.
    static std::vector<TouchSprite*> buttonsOf(eng::Node* dialog);

    static int queryInt(const std::string& sql);
    int countHostCalls(const std::string& part) const;
    static int hearts();
    static void setHearts(int count);

    std::unique_ptr<qptest::TempDataDir> mData;
    std::unique_ptr<eng::Harness> mHarness;
    std::unique_ptr<qptest::ScopedRecordingHost> mHost;
    SceneArea* mScene = nullptr;
};

}  // namespace areatest
