// The shader programs: the normal look and greyscale with its rate uniform, as the draw list records them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/ShaderManager.h"
#include "engine/base/Error.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/UiFixture.h"

namespace {

// Writes a small vertex and fragment file under mRoot before each test, so that initialize() has
// sources to load. Both main() bodies are empty because the tests judge the recorded draw
// commands, not pixels. The tests call initialize() themselves, which lets one of them remove a
// file in between.
class ShaderManagerTest : public qptest::UiTest {
protected:
    ShaderManagerTest() {
        std::filesystem::create_directories(mRoot + "shader");
        std::ofstream(mRoot + ShaderManager::kGrayscaleVertexFile) << "attribute vec2 a_position;\n"
                                                                      "uniform mat4 u_projection;\n"
                                                                      "void main() {}\n";
        // Of the two texts this one declares u_Rate, which the greyscale test then looks up in the
        // program.
        std::ofstream(mRoot + ShaderManager::kGrayscaleFragmentFile) << "uniform sampler2D u_texture;\n"
                                                                        "uniform float u_Rate;\n"
                                                                        "void main() {}\n";
    }
    static ShaderManager* shaders() { return ShaderManager::getInstance(); }
};

TEST_F(ShaderManagerTest, GreyscaleSpritesDrawWithTheSharedProgramAndRateZeroAndCanTurnBack) {
    shaders()->initialize();
    eng::Sprite* a = eng::Sprite::create("test/button.png");
    eng::Sprite* b = eng::Sprite::create("test/button.png");
    mScene->addChild(a);
    mScene->addChild(b);
    shaders()->setShader(ShaderManager::GRAYSCALE, a);
    shaders()->setShader(ShaderManager::GRAYSCALE, b);
    // Draw commands are recorded by a frame, so commandsOf() has something to return only after
    // this step.
    mHarness->step();
    const eng::DrawCommand* ca = mHarness->commandsOf(a).front();
    const eng::DrawCommand* cb = mHarness->commandsOf(b).front();
    ASSERT_NE(ca->shader, nullptr);
    EXPECT_EQ(ca->shader, cb->shader) << "one program for every sprite";
    EXPECT_EQ(ca->shader->getVertexFile(), "shader/glayscale.vert");
    EXPECT_TRUE(ca->shader->hasUniform("u_Rate"));
    EXPECT_EQ(ca->uniforms.at("u_Rate"), 0.0f);

    // Just one sprite is turned back; a null shader in its next command stands for the normal
    // look.
    shaders()->setShader(ShaderManager::NORMAL, a);
    mHarness->step();
    EXPECT_EQ(mHarness->commandsOf(a).front()->shader, nullptr);
}

TEST_F(ShaderManagerTest, UnknownTypeIsOutOfRangeAndAMissingFileIsNamed) {
    shaders()->initialize();
    eng::Sprite* sprite = eng::Sprite::create("test/button.png");
    EXPECT_THROW(shaders()->setShader(ShaderManager::eSHADER_TYPE(2), sprite), std::out_of_range);

    // initialize() succeeded above, so this second call must read the files again to notice the
    // loss. The expected path is the package one, without mRoot.
    std::filesystem::remove(mRoot + ShaderManager::kGrayscaleFragmentFile);
    try {
        shaders()->initialize();
        FAIL() << "expected a FileError";
    } catch (const eng::FileError& e) {
        EXPECT_EQ(e.path(), "shader/glayscale.frag");
    }
}

TEST_F(ShaderManagerTest, BackgroundRepeatAsksForRepeatWrapping) {
    auto texture = eng::Sprite::create("test/button.png")->getTexture();
    // Checked first, so that the later true can only come from the call.
    EXPECT_FALSE(texture->repeatWrap);
    ShaderManager::setBackgroundRepeat(texture);
    EXPECT_TRUE(texture->repeatWrap);
}

}  // namespace
