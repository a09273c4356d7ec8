// Particle plists: the XML and the emitter keys either read or give a FormatError naming file and key.
#include "FuzzInput.h"
#include "engine/base/Error.h"
#include "engine/particle/ParticleConfig.h"
#include "engine/platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const eng::PlistValue root = eng::parsePlist(fuzz::text(data, size), "fuzz.plist");
        (void)eng::parseParticleConfig(root, "particle/fuzz.plist");
    } catch (const eng::FormatError&) {
    }
    return 0;
}
