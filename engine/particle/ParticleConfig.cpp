// Reading particle files: every key is either one we use, one we knowingly ignore (tool metadata), or an
// error, so a typo or a feature we do not draw never passes silently.
#include "engine/particle/ParticleConfig.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace eng {

namespace {

using Setter = std::function<void(ParticleConfig&, double)>;

// Keys the authoring tools write that do not change how the particles look here.
const std::set<std::string> kIgnoredKeys = {"configName", "yCoordFlipped", "textureImageData",
                                            "absolutePosition"};

// Conversions of a file's number to a field. A value the field cannot hold is refused (an out-of-range
// conversion would be undefined, and a fraction would silently become another value).
float toFloat(double v) {
    // The exception text starts with a verb because parseParticleConfig puts the key and its value
    // in front: "key 'speed' = 1e50 is beyond the range of a float".
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw std::out_of_range("is beyond the range of a float");
    return float(v);
}
long long toWhole(double v, long long lowest, long long highest) {
    // The bounds are tested before the cast, which is only defined for values that fit. With int
    // limits, 2.5 fails the floor test and 3000000000 the upper bound.
    if (v != std::floor(v) || v < double(lowest) || v > double(highest))
        throw std::out_of_range("is not a whole number from " + std::to_string(lowest) + " to " +
                                std::to_string(highest));
    return static_cast<long long>(v);
}
int toInt(double v) {
    return int(toWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Checks only that the number fits the field; whether it names a blend factor is decided by
// isBlendFactor once all keys are read.
uint32_t toBlendFactor(double v) {
    return uint32_t(toWhole(v, 0, std::numeric_limits<uint32_t>::max()));
}

// Expands to one braced key and setter pair for the table in numericKeys. `field` may be a member
// path such as gravity.x.
#define QP_FLOAT(key, field)                                           \
    {                                                                  \
        key, [](ParticleConfig& c, double v) { c.field = toFloat(v); } \
    }
// Expands to four table entries, one per channel. Adjacent string literals join, so the prefix
// "startColor" yields the key "startColorRed"; the prefix must therefore be a literal.
#define QP_COLOR(prefix, field)                                                         \
    {prefix "Red", [](ParticleConfig& c, double v) { c.field.r = toFloat(v); }},        \
        {prefix "Green", [](ParticleConfig& c, double v) { c.field.g = toFloat(v); }},  \
        {prefix "Blue", [](ParticleConfig& c, double v) { c.field.b = toFloat(v); }}, { \
        prefix "Alpha", [](ParticleConfig& c, double v) { c.field.a = toFloat(v); }     \
    }

// Maps each numeric key to the setter that converts and stores its value. File names and field
// names differ in places: maxRadius fills startRadius and minRadius fills endRadius, so look up
// both sides before renaming either. A key missing here, and not handled apart in
// parseParticleConfig, makes the file fail to load.
const std::map<std::string, Setter>& numericKeys() {
    // Built on the first call and shared by later ones, so loading another file does not rebuild
    // the table.
    static const std::map<std::string, Setter> keys = {
        {"maxParticles", [](ParticleConfig& c, double v) { c.maxParticles = toInt(v); }},
        QP_FLOAT("duration", duration),
        QP_FLOAT("emissionRate", emissionRate),
        {"emitterType",
         [](ParticleConfig& c, double v) { c.emitterType = ParticleConfig::EmitterType(toInt(v)); }},
        {"positionType",
         [](ParticleConfig& c, double v) { c.positionType = ParticleConfig::PositionType(toInt(v)); }},
        QP_FLOAT("angle", angle),
        QP_FLOAT("angleVariance", angleVariance),
        QP_FLOAT("particleLifespan", life),
        QP_FLOAT("particleLifespanVariance", lifeVariance),
        QP_FLOAT("startParticleSize", startSize),
        QP_FLOAT("startParticleSizeVariance", startSizeVariance),
        QP_FLOAT("finishParticleSize", endSize),
        QP_FLOAT("finishParticleSizeVariance", endSizeVariance),
        QP_FLOAT("rotationStart", startSpin),
        QP_FLOAT("rotationStartVariance", startSpinVariance),
        QP_FLOAT("rotationEnd", endSpin),
        QP_FLOAT("rotationEndVariance", endSpinVariance),
        QP_COLOR("startColor", startColor),
        QP_COLOR("startColorVariance", startColorVariance),
        QP_COLOR("finishColor", endColor),
        QP_COLOR("finishColorVariance", endColorVariance),
        QP_FLOAT("sourcePositionx", sourcePosition.x),
        QP_FLOAT("sourcePositiony", sourcePosition.y),
        QP_FLOAT("sourcePositionVariancex", sourcePositionVariance.x),
        QP_FLOAT("sourcePositionVariancey", sourcePositionVariance.y),
        QP_FLOAT("speed", speed),
        QP_FLOAT("speedVariance", speedVariance),
        QP_FLOAT("gravityx", gravity.x),
        QP_FLOAT("gravityy", gravity.y),
        QP_FLOAT("radialAcceleration", radialAccel),
        QP_FLOAT("radialAccelVariance", radialAccelVariance),
        QP_FLOAT("tangentialAcceleration", tangentialAccel),
        QP_FLOAT("tangentialAccelVariance", tangentialAccelVariance),
        {"rotationIsDir", [](ParticleConfig& c, double v) { c.rotationIsDir = v != 0; }},
        QP_FLOAT("maxRadius", startRadius),
        QP_FLOAT("maxRadiusVariance", startRadiusVariance),
        QP_FLOAT("minRadius", endRadius),
        QP_FLOAT("minRadiusVariance", endRadiusVariance),
        QP_FLOAT("rotatePerSecond", rotatePerSecond),
        QP_FLOAT("rotatePerSecondVariance", rotatePerSecondVariance),
        {"blendFuncSource", [](ParticleConfig& c, double v) { c.blendSrc = toBlendFactor(v); }},
        {"blendFuncDestination", [](ParticleConfig& c, double v) { c.blendDst = toBlendFactor(v); }},
    };
    return keys;
}
#undef QP_FLOAT
#undef QP_COLOR

// The GL blend factors a blend function may name.
bool isBlendFactor(uint32_t f) {
    // Zero, one, and the contiguous block of GL constants from GL_SRC_COLOR to
    // GL_SRC_ALPHA_SATURATE. For example 771 (0x0303) passes, while 2 does not.
    return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308);
}

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and a
// name without a slash gives an empty prefix.
std::string directoryOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

}  // namespace

// Works in two stages: the loop converts and stores each key by itself, then the checks below look
// at the finished values. Rules that involve several keys must stay after the loop, since the keys
// may come in any order. Every refusal made here is a FormatError carrying the file name.
ParticleConfig parseParticleConfig(const PlistValue& root, const std::string& file) {
    // Returns the error instead of throwing it, so each caller writes `throw fail(...)` and the
    // branch visibly ends there.
    auto fail = [&](const std::string& what) -> FormatError { return FormatError(file, what); };
    if (!root.isDict()) throw fail("the top level is not a dictionary");

    ParticleConfig c;
    std::set<std::string> seen;
    std::string texture;
    for (const auto& [key, value] : root.entries()) {
        // Recorded before the ignored keys are skipped, so a repeated ignored key is refused too,
        // and the texture check below can still tell that textureImageData was present.
        if (!seen.insert(key).second) throw fail("key '" + key + "' appears twice");
        if (kIgnoredKeys.count(key)) continue;
        if (key == "textureFileName") {
            if (value.type() != PlistValue::Type::String) throw fail("key 'textureFileName' is not a string");
            texture = value.text();
            continue;
        }
        auto setter = numericKeys().find(key);
        if (setter == numericKeys().end()) throw fail("unsupported key '" + key + "'");
        double number = 0;
        try {
            // Only the reading of the number is guarded here; the setter has its own try, so that
            // "not a number" and "does not fit" give different messages.
            number = value.toNumber();
        } catch (const std::invalid_argument&) {
            throw fail("key '" + key + "' is not a number: '" + value.text() + "'");
        }
        // Must come before the setter: a NaN compares false with everything and would slip through
        // the range test in toFloat.
        if (!std::isfinite(number)) throw fail("key '" + key + "' is not a finite number");
        try {
            setter->second(c, number);
        } catch (const std::out_of_range& e) {
            throw fail("key '" + key + "' = " + value.text() + " " + e.what());
        }
    }

    // Tests `seen` rather than the field, because a field left at its default looks the same as
    // one the file set to that value.
    auto require = [&](const char* key) {
        if (!seen.count(key)) throw fail(std::string("missing key '") + key + "'");
    };
    require("maxParticles");
    require("particleLifespan");
    // Applies after the conversion to int, so a fraction has already been refused with its own
    // message.
    if (c.maxParticles < 1 || c.maxParticles > 100000)
        throw fail("key 'maxParticles' must be between 1 and 100000, not " + std::to_string(c.maxParticles));
    // The setter casts any int to the enum, so a value outside the two emitter types, such as 2,
    // is caught only here. The same goes for positionType below.
    if (c.emitterType != ParticleConfig::EmitterType::Gravity &&
        c.emitterType != ParticleConfig::EmitterType::Radius)
        throw fail("key 'emitterType' must be 0 (gravity) or 1 (radial)");
    if (int(c.positionType) < 0 || int(c.positionType) > 2)
        throw fail("key 'positionType' must be 0 (free), 1 (relative) or 2 (grouped)");
    // Zero is allowed, which is why the derived rate below tests the life before dividing. With
    // 200 particles living 4 seconds, a missing rate becomes 50 per second; with a life of 0 it
    // becomes 0.
    if (c.life < 0) throw fail("key 'particleLifespan' must not be negative");
    if (c.emissionRate < 0) throw fail("key 'emissionRate' must not be negative");
    // Only exactly -1 means endless; -2 and -0.5 are refused.
    if (c.duration < 0 && c.duration != -1) throw fail("key 'duration' must be -1 (endless) or at least 0");
    if (!isBlendFactor(c.blendSrc)) throw fail("key 'blendFuncSource' is not a GL blend factor");
    if (!isBlendFactor(c.blendDst)) throw fail("key 'blendFuncDestination' is not a GL blend factor");
    // Files without a rate emit as many particles per second as keep the pool full.
    if (!seen.count("emissionRate")) c.emissionRate = c.life > 0 ? float(c.maxParticles) / c.life : 0;

    // Covers both a missing textureFileName and one with an empty value. An embedded image gets
    // its own message, since that file does hold a texture, just not in a form accepted here.
    if (texture.empty()) {
        if (seen.count("textureImageData"))
            throw fail(
                "key 'textureImageData': embedded textures are not supported; name a file in "
                "'textureFileName'");
        throw fail("missing key 'textureFileName'");
    }
    // A texture sits beside its particle file, or is named from the package root.
    auto* files = FileUtils::getInstance();
    // The neighbour is tried first, so it wins when both places have the texture. For
    // "fx/fire.plist" naming "spark.png", that is "fx/spark.png" and then "spark.png". The path
    // that was found is stored, so users of the config need not repeat the search.
    std::string beside = directoryOf(file) + texture;
    if (files->isFileExist(beside))
        c.textureFile = beside;
    else if (files->isFileExist(texture))
        c.textureFile = texture;
    else
        throw fail("key 'textureFileName': the texture '" + texture +
                   "' is neither beside the file nor packaged");
    return c;
}

// The path is passed on as well as the parsed content, because it names the file in errors and is
// where the search for the texture starts.
ParticleConfig loadParticleConfig(const std::string& file) {
    return parseParticleConfig(loadPlist(file), file);
}

}  // namespace eng
