// The timeline format: any text either reads or gives a FormatError; a timeline that reads can be posed
// at every frame, before its start and after its end.
#include <algorithm>

#include "FuzzInput.h"
#include "engine/base/Error.h"
#include "engine/timeline/TimelineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::TimelineData timeline;
    try {
        timeline = eng::parseTimeline(fuzz::text(data, size), "flash/fuzz.lwf");
    } catch (const eng::FormatError&) {
        return 0;
    }
    const int last = std::min(timeline.frames, 400);
    for (const eng::TimelineSprite& sprite : timeline.sprites) {
        for (int frame = -1; frame <= last + 1; ++frame) (void)eng::TimelineData::poseAt(sprite, frame);
    }
    return 0;
}
