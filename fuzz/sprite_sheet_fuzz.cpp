// Sprite-sheet plists: the XML and the frames either read or give a FormatError naming the file.
#include "FuzzInput.h"
#include "engine/base/Error.h"
#include "engine/platform/Plist.h"
#include "engine/render/SpriteSheetData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const eng::PlistValue root = eng::parsePlist(fuzz::text(data, size), "fuzz.plist");
        (void)eng::parseSpriteSheet(root, "sheets/fuzz.plist", "");
    } catch (const eng::FormatError&) {
    }
    return 0;
}
