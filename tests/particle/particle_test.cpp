// The particle system: reading emitter files (good and bad), emission and lifetimes, the gravity and
// radial emitters, and the quads it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Error.h"
#include "engine/headless/Harness.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// A plist dictionary of the given <key>/<value> entries.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entries keep their order and go in unescaped, so each value must already be a complete XML
    // element.
    std::string body;
    for (const auto& [key, value] : entries) body += "<key>" + key + "</key>" + value + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}
// std::to_string writes six decimals, 0.99 as 0.990000, so a test that needs an exponent or an
// exact spelling writes the element itself.
std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}
std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}
std::string string(const std::string& s) {
    return "<string>" + s + "</string>";
}

// A gravity emitter: 10 particles a second (one every 6 frames) living 0.99 s (59 more frames after the
// one of their birth), shot straight up at 100 units a second.
std::vector<std::pair<std::string, std::string>> fountain() {
    // A list of pairs lets a test change, drop or append single keys before writing. About 10
    // particles live at once (10 a second for 0.99 s), well under the pool of 50, so the pool size
    // never limits emission. The duration of -1 means endless.
    return {{"maxParticles", integer(50)},
            {"duration", real(-1)},
            {"emitterType", integer(0)},
            {"emissionRate", real(10)},
            {"particleLifespan", real(0.99)},
            {"particleLifespanVariance", real(0)},
            {"angle", real(90)},
            {"angleVariance", real(0)},
            {"speed", real(100)},
            {"speedVariance", real(0)},
            {"gravityx", real(0)},
            {"gravityy", real(0)},
            {"startParticleSize", real(10)},
            {"finishParticleSize", real(30)},
            {"startColorRed", real(1)},
            {"startColorGreen", real(0.5)},
            {"startColorBlue", real(0)},
            {"startColorAlpha", real(1)},
            {"finishColorRed", real(1)},
            {"finishColorGreen", real(0.5)},
            {"finishColorBlue", real(0)},
            {"finishColorAlpha", real(0)},
            {"blendFuncSource", integer(770)},
            {"blendFuncDestination", integer(1)},
            {"configName", string("fountain")},
            {"textureFileName", string("spark.png")}};
}

class ParticleTest : public ::testing::Test {
protected:
    // The texture is written before any emitter file is loaded, since loading fails when the
    // texture is found neither beside the file nor packaged.
    void SetUp() override {
        dir.writePng("particle/spark.png", 4, 4, Color4B(255, 255, 255, 255));
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    // Returns the path relative to the scratch directory, the form the loader resolves through the
    // search path.
    std::string write(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
        dir.writeText("particle/" + name, plist(entries));
        return "particle/" + name;
    }
    // The returned pointer owns nothing; the scene keeps the node alive. A test in which the node
    // leaves the scene must hold its own reference.
    ParticleSystem* run(const std::string& file) {
        Scene* scene = Scene::create();
        ParticleSystem* system = ParticleSystem::create(file);
        system->setPosition(375, 600);
        scene->addChild(system);
        harness.runScene(scene);
        return system;
    }
    // Steps to the frame in which the first particle is born.
    void stepToFirstBirth(ParticleSystem* system) {
        // A birth is due every 6 frames, so 20 is ample. A failed assertion leaves only this
        // helper, and the calling test would carry on.
        ASSERT_TRUE(harness.stepUntil([&] { return system->getParticleCount() == 1; }, 20));
    }

    Harness harness;
    qptest::ScratchDir dir{"particle"};
};

TEST_F(ParticleTest, AGoodFileIsReadWithItsTextureBesideIt) {
    ParticleConfig c = loadParticleConfig(write("fountain.plist", fountain()));
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.emissionRate, 10);
    EXPECT_FLOAT_EQ(c.endSize, 30);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(c.blendDst, 1u);
    // The file says just spark.png; the result carries the directory of the emitter file in front.
    EXPECT_EQ(c.textureFile, "particle/spark.png");

    auto noRate = fountain();
    // With emissionRate gone, the rate comes from the pool: 50 particles / 0.99 s, about 50.5 a
    // second.
    std::erase_if(noRate, [](auto& e) { return e.first == "emissionRate"; });
    EXPECT_FLOAT_EQ(loadParticleConfig(write("norate.plist", noRate)).emissionRate, 50 / 0.99f)
        << "without a rate the pool refills once per lifespan";
}

TEST_F(ParticleTest, BadFilesNameTheFileAndTheKey) {
    struct Case {
        const char* key;
        std::string value;  // "" removes the key
        const char* message;
    };
    // Each row spoils one key of a valid emitter, so the error can only come from that key. The
    // raw real elements are there because the message quotes the text as written: 770.5, not
    // 770.500000.
    const Case cases[] = {
        {"maxParticles", "", "missing key 'maxParticles'"},
        {"maxParticles", integer(0), "'maxParticles' must be between 1 and 100000"},
        {"speed", string("fast"), "key 'speed' is not a number: 'fast'"},
        {"emitterType", integer(2), "'emitterType' must be 0 (gravity) or 1 (radial)"},
        {"blendFuncSource", integer(5), "'blendFuncSource' is not a GL blend factor"},
        {"blendFuncDestination", integer(-1), "'blendFuncDestination' = -1 is not a whole number from 0"},
        {"blendFuncSource", "<real>770.5</real>", "'blendFuncSource' = 770.5 is not a whole number"},
        {"maxParticles", "<real>1e12</real>", "'maxParticles' = 1e12 is not a whole number"},
        {"speed", "<real>1e300</real>", "'speed' = 1e300 is beyond the range of a float"},
        {"duration", real(-3), "'duration' must be -1 (endless) or at least 0"},
        {"textureFileName", string("missing.png"),
         "the texture 'missing.png' is neither beside the file nor packaged"},
        {"textureFileName", "", "missing key 'textureFileName'"},
        {"emitterShape", integer(1), "unsupported key 'emitterShape'"},
    };
    for (const Case& c : cases) {
        auto entries = fountain();
        // Erasing before appending avoids a duplicate key. For emitterShape nothing is erased and
        // the unknown key is simply added.
        std::erase_if(entries, [&](auto& e) { return e.first == c.key; });
        if (!c.value.empty()) entries.emplace_back(c.key, c.value);
        std::string file = write("bad.plist", entries);
        try {
            // Creation has to throw; the failure below is reached only if it returns.
            ParticleSystem::create(file);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.path(), file);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Cut-off XML counts as a format error, while a file that does not exist is a FileError.
    dir.writeText("particle/broken.plist", "<plist><dict><key>maxParticles</key>");
    EXPECT_THROW(ParticleSystem::create("particle/broken.plist"), FormatError);
    EXPECT_THROW(ParticleSystem::create("particle/none.plist"), FileError);
}

TEST_F(ParticleTest, EmitsAtItsRateAndStoppedParticlesLiveOutTheirLives) {
    ParticleSystem* system = run(write("fountain.plist", fountain()));
    stepToFirstBirth(system);
    // 54 frames / 6 gives nine births, and the oldest particle, at 54 frames, is still within its
    // 59.
    harness.step(54);  // nine more born, none has died
    EXPECT_EQ(system->getParticleCount(), 10u);
    harness.step(60);  // a steady state: as many born as die
    EXPECT_EQ(system->getParticleCount(), 10u);

    system->stopSystem();
    // At the stop the ages are 0, 6, ... 54 frames. Thirty frames later they are 30 to 84, and
    // only 30, 36, 42, 48 and 54 are within 59.
    harness.step(30);
    EXPECT_EQ(system->getParticleCount(), 5u) << "no new particles, the old ones go on";
    // The youngest is now 61 frames old, past its 59.
    harness.step(31);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    // One birth interval of 6 frames plus one to spare; a second birth would need about 12.
    harness.step(7);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleTest, GravityParticlesMoveSizeAndFadeOverTheirLife) {
    ParticleSystem* system = run(write("fountain.plist", fountain()));
    stepToFirstBirth(system);
    // Positions are relative to the emitter, so a newborn is at the origin although the node
    // stands at (375, 600). It does not move in the frame of its birth.
    EXPECT_EQ(system->getParticles()[0].position, Vec2());
    harness.step(30);
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.position.y, 50, 0.01) << "100 units a second for half a second";
    EXPECT_NEAR(p.position.x, 0, 0.01);
    // Size runs linearly from 10 to 30 over the lifespan: after 0.5 of 0.99 s it is about 20.1.
    // Alpha runs from 1 to 0 the same way, to about 0.495.
    EXPECT_NEAR(p.size, 10 + 20 * 0.5 / 0.99, 0.01);
    EXPECT_NEAR(p.color.a, 1 - 0.5 / 0.99, 0.01);
}

TEST_F(ParticleTest, RadialParticlesCircleTheEmitterWhileTheirRadiusChanges) {
    auto radial = fountain();
    // The radial keys join the gravity ones, which stay in the file and are accepted there.
    radial.insert(radial.end(),
                  {{"maxRadius", real(100)}, {"minRadius", real(0)}, {"rotatePerSecond", real(180)}});
    for (auto& e : radial)
        if (e.first == "emitterType") e.second = integer(1);
    ParticleSystem* system = run(write("radial.plist", radial));
    stepToFirstBirth(system);
    // Born at angle 90 degrees and radius 100: straight below the emitter.
    EXPECT_NEAR(system->getParticles()[0].position.x, 0, 0.01);
    // The offset is the negated direction times the radius: at 90 degrees that is -(0, 1) * 100.
    EXPECT_NEAR(system->getParticles()[0].position.y, -100, 0.01);
    harness.step(30);  // half a second: a quarter turn, and half way to radius 0
    // The angle has gone from 90 to 180 degrees, where the negated direction is (1, 0), so x
    // equals the remaining radius, about 49.5.
    const float radius = 100 - 100 * 0.5f / 0.99f;
    EXPECT_NEAR(system->getParticles()[0].position.x, radius, 0.01);
    EXPECT_NEAR(system->getParticles()[0].position.y, 0, 0.01);
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleWithTheFilesBlendAndStaysWhereItWasBorn) {
    ParticleSystem* system = run(write("fountain.plist", fountain()));
    stepToFirstBirth(system);
    auto commands = harness.commandsOf(system);
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = *commands[0];
    // The file's factors 770 and 1 have to come out as the additive mode.
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.texture, system->getTexture());
    // Corner 0 gives the left edge and corner 3 the top, in world units: 370 and 605.
    EXPECT_NEAR(c.quad[0].position.x, 375 - 5, 0.01);  // a 10 unit quad on the emitter
    EXPECT_NEAR(c.quad[3].position.y, 600 + 5, 0.01);
    // Green 0.5 * 255 is 127.5, which rounds to 128.
    EXPECT_EQ(c.quad[0].color, Color4B(255, 128, 0, 255));
    // Commands are fetched afresh on each call because every step changes them. The midpoint of
    // two opposite corners is the centre whatever the size, and the particle grows between calls.
    auto centreX = [&] {
        const DrawCommand& first = *harness.commandsOf(system)[0];
        return (first.quad[0].position.x + first.quad[3].position.x) / 2;
    };

    // Free particles keep to the world when the emitter moves; relative ones move with it.
    system->setPosition(100, 600);
    // Only two frames pass in this part, fewer than the 6 to the next birth, so the first quad is
    // still the same particle.
    harness.step();
    EXPECT_NEAR(centreX(), 375, 0.01);
    // The switch also affects particles already alive: the one that stayed at 375 moves to the
    // emitter at 100.
    system->setPositionType(ParticleConfig::PositionType::Relative);
    harness.step();
    EXPECT_NEAR(centreX(), 100, 0.01);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // The variances are zero in the fountain, and without them different seeds would give
    // identical particles.
    auto varied = fountain();
    for (auto& e : varied)
        if (e.first == "angleVariance" || e.first == "speedVariance" || e.first == "particleLifespanVariance")
            e.second = real(e.first == "particleLifespanVariance" ? 0.5 : 30);
    std::string file = write("varied.plist", varied);
    auto positions = [&](uint32_t seed) {
        ParticleSystem* system = run(file);
        // The seed goes in before the steps that bear particles, so every random draw compared
        // here follows from it.
        system->setRandomSeed(seed);
        // Six births fall within 40 frames. The shortest life is 0.99 - 0.5 = 0.49 s, about 29
        // frames, so the latest ones are certainly alive.
        harness.step(40);
        std::vector<float> out;
        for (const auto& p : system->getParticles())
            out.insert(out.end(), {p.position.x, p.position.y, p.timeToLive});
        return out;
    };
    auto a = positions(7), b = positions(7), c = positions(8);
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, AFiniteDurationEndsTheEmissionAndCanRemoveTheNode) {
    auto burst = fountain();
    for (auto& e : burst)
        if (e.first == "duration") e.second = real(0.5);
    ParticleSystem* system = run(write("burst.plist", burst));
    // Automatic removal drops the scene's reference, so this one keeps the node valid for the
    // checks after it.
    RefPtr<ParticleSystem> keep(system);
    system->setAutoRemoveOnFinish(true);
    // Emission lasts 30 frames, five births at 6 frames each. At frame 40 the oldest is about 34
    // frames old, so all five still live.
    harness.step(40);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 5u);
    // The last particle, born near frame 30, ends near frame 90, before the 100 reached here.
    // Removal waits for it, not just for the end of emission.
    harness.step(60);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
}

}  // namespace
