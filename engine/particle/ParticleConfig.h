// What a particle system file (a plist dictionary in the widely used emitter format) describes: the
// emitter, the particles' life, size, spin and colour with their variances, the motion of the gravity or
// radial emitter, the blend functions and the texture. Reading checks every key and value.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Geometry.h"

namespace eng {

class PlistValue;

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };
    // Free: emitted particles stay where they were born when the emitter moves; Relative and Grouped:
    // they move with it.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    int maxParticles = 0;
    float duration = -1;     // seconds of emission; -1 = until stopped
    float emissionRate = 0;  // particles per second
    EmitterType emitterType = EmitterType::Gravity;
    PositionType positionType = PositionType::Free;

    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    float life = 0, lifeVariance = 0;    // seconds
    float startSize = 0, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;     // -1 = keep the start size
    float startSpin = 0, startSpinVariance = 0;  // degrees, clockwise
    float endSpin = 0, endSpinVariance = 0;
    ParticleColor startColor, startColorVariance, endColor, endColorVariance;
    Vec2 sourcePosition;          // where the emitter starts, in its parent's units
    Vec2 sourcePositionVariance;  // half-extent of the emission area

    // Gravity emitter.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;  // particles turn to face their direction of motion

    // Radial emitter: particles circle the emitter while their radius goes from start to end.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

    uint32_t blendSrc = 0x0302, blendDst = 0x0303;  // GL blend factors (straight alpha by default)
    std::string textureFile;  // as found through FileUtils (resolved beside the particle file first)
};

// Reads the dictionary of a particle file; `file` names it in errors. Throws FormatError naming the
// file and the key for an unknown key, a value of the wrong kind or out of range, or a missing key.
ParticleConfig parseParticleConfig(const PlistValue& root, const std::string& file);

// Loads a particle file through FileUtils (FileError when missing) and parses it.
ParticleConfig loadParticleConfig(const std::string& file);

}  // namespace eng
