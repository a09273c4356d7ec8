// A particle emitter node made from a particle file: while active it emits particles at the file's rate,
// each living its own life of motion, size, spin and colour; stopping the emission lets the particles
// already out finish their lives. Every particle draws as one quad of the texture. The random numbers come
// from the node's own generator, so a seeded system behaves the same on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/particle/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;    // relative to the emitter origin, in node units
        Vec2 birthWorld;  // the emitter origin in world units when it was born (free position type)
        ParticleColor color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;  // degrees, clockwise
        float timeToLive = 0;
        // Gravity emitter.
        Vec2 direction;  // velocity, units per second
        float radialAccel = 0, tangentialAccel = 0;
        // Radial emitter.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Throws FileError or FormatError naming the file (and the key) when it cannot be used.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init(const ParticleConfig& config);

    // Stops emitting; the particles already out live on.
    void stopSystem();
    // Starts emitting again from the beginning of the duration, dropping the particles that are out.
    void resetSystem();
    bool isActive() const { return mActive; }
    // Removes the node from its parent once emission has ended and the last particle has died.
    void setAutoRemoveOnFinish(bool on) { mAutoRemoveOnFinish = on; }

    void setRandomSeed(uint32_t seed) { mRandom.seed(seed); }
    void setPositionType(ParticleConfig::PositionType type) { mConfig.positionType = type; }
    void setEmissionRate(float perSecond) { mConfig.emissionRate = perSecond; }
    void setDuration(float seconds) { mConfig.duration = seconds; }

    const ParticleConfig& getConfig() const { return mConfig; }
    const std::vector<Particle>& getParticles() const { return mParticles; }
    size_t getParticleCount() const { return mParticles.size(); }
    const std::shared_ptr<Texture>& getTexture() const { return mTexture; }
    void setTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }

    void update(float dt) override;
    void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) override;

private:
    void emit(const Mat4& toWorld);
    float random01();
    float randomMinus1To1() { return random01() * 2 - 1; }

    ParticleConfig mConfig;
    std::shared_ptr<Texture> mTexture;
    std::vector<Particle> mParticles;
    std::mt19937 mRandom;
    bool mActive = true;
    bool mAutoRemoveOnFinish = false;
    float mElapsed = 0;
    float mEmitCounter = 0;  // particles owed to the emission rate
};

}  // namespace eng
