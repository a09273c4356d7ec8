// A play built over the frames of its fade, as the desktop game builds it: it draws what the play built at
// once draws, and a stage whose records cannot be played is still named when a later part fails.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "support/SpreadBuild.h"

namespace playtest {
namespace {

class SpreadBuildTest : public PlayTest {};

TEST_F(SpreadBuildTest, AStageBuiltOverFramesDrawsWhatItDrawsBuiltAtOnce) {
    const SceneGameMain::Param param = areaParam(1, 4);  // squares and obstacles, one of them walking
    qptest::expectSpreadBuildDrawsAsBuiltAtOnce(*mHarness,
                                                [&param] { return SceneGameMain::createScene(param); });
}

TEST_F(SpreadBuildTest, ABoardThatFailsInALaterPartIsNamed) {
    eng::Scene::setSpreadBuilds(true);
    eng::RefPtr<eng::Scene> scene(
        SceneGameMain::createScene(stageParam(404)));  // an obstacle without directions
    eng::Scene::setSpreadBuilds(false);
    try {
        scene->finishBuild();
        ADD_FAILURE() << "stage 404 was built";
    } catch (const StageError& e) {
        EXPECT_EQ(e.stageId(), 404);
        EXPECT_NE(std::string(e.what()).find("stage 404"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace playtest
