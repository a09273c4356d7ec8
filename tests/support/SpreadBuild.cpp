/*
 * Turns what a node draws into lines of text and uses them to compare one scene built in two ways.
 * A first scene is built whole and its lines are kept; a second is then built across frames, faded
 * in by the game's own scene change and recorded by a build step of its own. Because the lines
 * leave out node addresses, two separate scene objects can compare equal.
 */
#include "support/SpreadBuild.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "display/SceneUtil.h"
#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/ScreenCheck.h"

namespace qptest {

namespace {

// Pictures are told apart by frame name and pixel size. The shader is written as its address, so
// lines can only be compared within one run of the process.
std::string describeCommand(const eng::DrawCommand& c) {
    std::string out = std::to_string(int(c.kind)) + " " + c.frameName;
    if (c.label) out += " \"" + c.label->getString() + "\"";
    if (c.texture)
        out += " " + std::to_string(c.texture->getPixelsWide()) + "x" +
               std::to_string(c.texture->getPixelsHigh());
    char part[160];
    for (const eng::Vertex& v : c.quad) {
        // Rounding to two and three decimals hides tiny float differences between two layouts:
        // 10.001 and 10.004 both print as 10.00.
        std::snprintf(part, sizeof part, " (%.2f %.2f / %.3f %.3f / %d %d %d %d)", v.position.x, v.position.y,
                      v.texCoord.x, v.texCoord.y, v.color.r, v.color.g, v.color.b, v.color.a);
        out += part;
    }
    std::snprintf(part, sizeof part, " opacity %d colour %d %d %d blend %d %u %u", c.opacity, c.color.r,
                  c.color.g, c.color.b, int(c.blend), c.blendSrc, c.blendDst);
    out += part;
    if (c.hasClip) out += " clip " + describe(c.clip);
    if (c.shader) out += " shader " + std::to_string(reinterpret_cast<uintptr_t>(c.shader));
    for (const auto& [name, value] : c.uniforms) out += " " + name + "=" + std::to_string(value);
    return out;
}

}  // namespace

// Visits the node directly into a local list, with an identity transform and full opacity, so no
// frame is stepped and the result doesn't depend on a running fade. The root must not be null.
std::vector<std::string> drawingOf(eng::Node* root) {
    eng::DrawList list;
    eng::VisitContext context;
    context.list = &list;
    const eng::Director* director = eng::Director::getInstance();
    context.visibleRect = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    root->visit(context, eng::Mat4(), 255, eng::Color3B::WHITE);
    std::vector<std::string> lines;
    for (const eng::DrawCommand& command : list.commands) lines.push_back(describeCommand(command));
    return lines;
}

void expectSpreadBuildDrawsAsBuiltAtOnce(eng::Harness& harness, const std::function<eng::Scene*()>& make,
                                         const std::function<void()>& reset) {
    if (reset) reset();
    std::vector<std::string> atOnce;
    {
        eng::RefPtr<eng::Scene> scene(make());
        ASSERT_TRUE(scene->isBuilt());
        atOnce = drawingOf(scene.get());
    }
    // Without this, two empty drawings would compare equal and the check would pass on nothing.
    ASSERT_FALSE(atOnce.empty());

    if (!harness.runningScene()) harness.runScene(eng::Scene::create());
    if (reset) reset();
    // The destructor switches spread builds off even when an ASSERT returns early, so later tests
    // don't inherit the setting.
    struct Spreading {
        Spreading() { eng::Scene::setSpreadBuilds(true); }
        ~Spreading() { eng::Scene::setSpreadBuilds(false); }
    } spreading;
    eng::Scene* scene = make();
    ASSERT_FALSE(scene->isBuilt()) << "nothing of the build was left for later frames";
    // Added last, this step runs once the scene's own steps have, before the scene enters.
    std::vector<std::string> spread;
    scene->addBuildStep([&spread, scene] { spread = drawingOf(scene); });
    SceneUtil::replaceScene(scene);
    int framesBuilding = 0;
    auto* director = eng::Director::getInstance();
    // The second condition keeps the loop going until a building frame has been counted, even if
    // the transition hasn't begun. The limit of 600 ends a fade that never finishes.
    for (int frame = 0; frame < 600 && (director->isInTransition() || framesBuilding == 0); ++frame) {
        // Read before the step, so the frame that completes the build counts too: a build finished
        // by the third step gives 3, the least that passes below.
        const bool wasBuilt = scene->isBuilt();
        harness.step();
        if (!wasBuilt) ++framesBuilding;
        if (scene->isBuilt()) continue;
        for (const eng::DrawCommand& command : harness.drawList().commands)
            ASSERT_FALSE(isUnder(command.node, scene)) << "frame " << frame << " drew the scene half built";
    }
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_GT(framesBuilding, 2);
    EXPECT_EQ(spread, atOnce);
}

}  // namespace qptest
