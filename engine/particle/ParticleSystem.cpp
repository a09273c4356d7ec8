// Particle emission, simulation and drawing.
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Simulates a pool of short-lived textured quads owned by one node. Creation gets the config and
// texture, and init copies the config and schedules update, which ages and moves the live
// particles, packs them together, emits new ones and then checks the duration. Birth fixes each
// particle's starting values and per-second rates from the config and random draws, so update
// mostly just integrates them. Drawing reads the same pool and appends one command per particle.
// Positions are relative to the emitter, with the birth origin kept in world units beside them for
// the free position type.
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Slack on the emission count, so that a whole number of 1/60 s frames owes whole particles exactly.
constexpr float kCountEpsilon = 1e-4f;

ParticleColor clamp01(ParticleColor c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}

// Custom is the fallback for pairs the two named modes do not cover; only then does draw pass the
// raw factors along.
BlendMode blendModeFor(uint32_t src, uint32_t dst) {
    constexpr uint32_t kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
    if ((src == kSrcAlpha || src == kOne) && dst == kOneMinusSrcAlpha) return BlendMode::Alpha;
    if ((src == kSrcAlpha || src == kOne) && dst == kOne) return BlendMode::Additive;
    return BlendMode::Custom;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    // Reading the file may throw; it happens before any node exists, so nothing leaks.
    return createWithConfig(loadParticleConfig(file));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto texture = TextureCache::getInstance()->addImage(config.textureFile);
    auto* system = createAutoreleased<ParticleSystem>(config);
    if (system) system->setTexture(std::move(texture));
    return system;
}

bool ParticleSystem::init(const ParticleConfig& config) {
    if (!Node::init()) return false;
    mConfig = config;
    // Update never lets the pool exceed maxParticles, so with this reserve the push_back in emit
    // does not reallocate.
    mParticles.reserve(size_t(config.maxParticles));
    setPosition(config.sourcePosition);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

// Dropping 8 of the 32 bits leaves 0 to 16777215; divided by 2^24 the result stays below 1, so
// randomMinus1To1 covers -1 up to but not including 1.
float ParticleSystem::random01() {
    // 24 random bits make every float in [0, 1) equally likely and the same on every platform.
    return float(mRandom() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::stopSystem() {
    mActive = false;
    mElapsed = mConfig.duration;
    mEmitCounter = 0;
}

// The generator is not reseeded, so a second run differs from the first unless setRandomSeed is
// called again.
void ParticleSystem::resetSystem() {
    mActive = true;
    mElapsed = 0;
    mEmitCounter = 0;
    mParticles.clear();
}

// Each variance takes the next number from the generator, so adding, removing or reordering draws
// changes what a given seed produces.
void ParticleSystem::emit(const Mat4& toWorld) {
    const ParticleConfig& c = mConfig;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * randomMinus1To1());
    p.position =
        Vec2(c.sourcePositionVariance.x * randomMinus1To1(), c.sourcePositionVariance.y * randomMinus1To1());
    p.birthWorld = toWorld.apply(Vec2());

    auto vary = [&](const ParticleColor& base, const ParticleColor& var) {
        return clamp01({base.r + var.r * randomMinus1To1(), base.g + var.g * randomMinus1To1(),
                        base.b + var.b * randomMinus1To1(), base.a + var.a * randomMinus1To1()});
    };
    ParticleColor start = vary(c.startColor, c.startColorVariance);
    ParticleColor end = vary(c.endColor, c.endColorVariance);
    // The floor only keeps the divisions below from dividing by zero; timeToLive itself may stay
    // 0, and such a particle is dropped by the next update.
    float life = std::max(p.timeToLive, 1e-6f);
    p.color = start;
    // Change per second: red going from 1 to 0 over a 2 s life gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
    p.size = startSize;
    // With -1 no random number is drawn and deltaSize stays 0, which keeps the start size.
    if (c.endSize != -1) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.startSpin + c.startSpinVariance * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVariance * randomMinus1To1();
    p.spin = startSpin;
    p.deltaSpin = (endSpin - startSpin) / life;

    float angle = (c.angle + c.angleVariance * randomMinus1To1()) * kDegToRad;
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        float speed = c.speed + c.speedVariance * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1();
        // atan2 gives a counter-clockwise angle while spin is clockwise, hence the minus: motion
        // along (0, 1) gives -90.
        if (c.rotationIsDir) p.spin = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
    } else {
        float startRadius = c.startRadius + c.startRadiusVariance * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVariance * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Stored in radians per second, because update adds it straight to the radian angle: 90
        // degrees becomes about 1.571.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1()) * kDegToRad;
        // Replaces the position drawn from the emission area. Angle 0 with radius 10 gives (-10,
        // 0); update uses the same formula, so the two must change together or particles jump
        // after birth.
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    mParticles.push_back(p);
}

void ParticleSystem::update(float dt) {
    RefPtr<ParticleSystem> keepAlive(this);  // auto-removal may drop the parent's reference
    const bool gravity = mConfig.emitterType == ParticleConfig::EmitterType::Gravity;
    size_t alive = 0;
    // Survivors slide down over the dead and keep their order: if the second of three dies, the
    // third is copied to index 1 and the pool shrinks to 2.
    for (size_t i = 0; i < mParticles.size(); ++i) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (gravity) {
            Vec2 radial;
            // A particle exactly on the emitter origin has no outward direction; radial stays
            // zero, so only gravity acts on it and nothing is divided by zero.
            if (float length = p.position.length(); length > 0) radial = p.position / length;
            // The outward direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + mConfig.gravity;
            // Velocity changes first and the position then uses the new velocity; swapping the two
            // lines would alter every path.
            p.direction += accel * dt;
            p.position += p.direction * dt;
            if (mConfig.rotationIsDir) p.spin = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = clamp01({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                           p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (!mConfig.rotationIsDir) p.spin += p.deltaSpin * dt;
        if (alive != i) mParticles[alive] = p;
        ++alive;
    }
    // Shrinking before the emission below frees the places of dead particles for new ones in the
    // same update.
    mParticles.resize(alive);

    // Particles born now start at their birth state; they move from the next update on.
    if (mActive && mConfig.emissionRate > 0) {
        Mat4 toWorld = getNodeToWorldTransform();
        // A long frame owes many particles; never more than the pool holds.
        mEmitCounter = std::min(mEmitCounter + dt * mConfig.emissionRate, float(mConfig.maxParticles));
        // At 60 particles per second and 1/60 s frames, rounding may leave the counter just under
        // 1; the slack still emits on that frame. Any fraction left over carries to the next
        // update.
        while (mEmitCounter >= 1 - kCountEpsilon && int(mParticles.size()) < mConfig.maxParticles) {
            emit(toWorld);
            mEmitCounter -= 1;
        }
        // A full pool forgets all but one owed particle, so no burst follows when places free up.
        if (int(mParticles.size()) >= mConfig.maxParticles) mEmitCounter = std::min(mEmitCounter, 1.0f);
    }
    if (mActive) {
        // Time is added after emission, so the frame that reaches the duration still emits its
        // share.
        mElapsed += dt;
        if (mConfig.duration != -1 && mElapsed >= mConfig.duration) stopSystem();
    }

    // Done last, when the pool is final for this frame; a node without a parent is left alone.
    if (mAutoRemoveOnFinish && !mActive && mParticles.empty() && getParent()) removeFromParent();
}

void ParticleSystem::draw(VisitContext& context, const Mat4& transform, uint8_t opacity,
                          const Color3B& color) {
    if (!context.list || !mTexture || mParticles.empty()) return;
    const bool free = mConfig.positionType == ParticleConfig::PositionType::Free;
    // Free particles stay where they were born: their origin is the emitter's world origin at birth.
    Mat4 toNode = transform.inverse2D();
    BlendMode blend = blendModeFor(mConfig.blendSrc, mConfig.blendDst);
    const float nodeOpacity = float(opacity) / 255.f;

    // Everything the particles share is filled in once; the loop copies it and sets only the quad.
    DrawCommand base;
    base.kind = DrawCommand::Kind::Quad;
    base.node = this;
    base.texture = mTexture;
    base.frameName = mTexture->getPath();
    base.transform = transform;
    base.opacity = opacity;
    base.color = color;
    base.blend = blend;
    if (blend == BlendMode::Custom) {
        base.blendSrc = mConfig.blendSrc;
        base.blendDst = mConfig.blendDst;
    }
    base.hasClip = context.hasClip;
    base.clip = context.clip;
    fillCommandShader(base);

    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // texture rows run top to bottom
    const Vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    auto& commands = context.list->commands;
    for (const Particle& p : mParticles) {
        // Bringing the birth origin back through the inverse cancels the node's later movement:
        // born at world x 100 with an unrotated, unscaled node now at 150, the origin is -50
        // locally and draws at 100 again.
        Vec2 center = free ? toNode.apply(p.birthWorld) + p.position : p.position;
        float r = -p.spin * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // Particle channels are clamped to 0..1, so the products fit a byte: alpha 0.5 under node
        // opacity 128 gives 64.
        Color4B tint(uint8_t(std::lround(p.color.r * float(color.r))),
                     uint8_t(std::lround(p.color.g * float(color.g))),
                     uint8_t(std::lround(p.color.b * float(color.b))),
                     uint8_t(std::lround(p.color.a * nodeOpacity * 255.f)));
        DrawCommand& c = commands.emplace_back(base);
        for (int i = 0; i < 4; ++i) {
            Vec2 offset = corner[i] * p.size;
            Vec2 local(center.x + offset.x * cs - offset.y * sn, center.y + offset.x * sn + offset.y * cs);
            c.quad[i] = Vertex{transform.apply(local), uv[i], tint};
        }
    }
}

}  // namespace eng
