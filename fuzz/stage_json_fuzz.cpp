// The stage JSON format: any text either reads or gives a SourceError naming the place.
#include "FuzzInput.h"
#include "stagelib/SourceError.h"
#include "stagelib/StageJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        for (const stagetool::StageRecord& stage :
             stagetool::parseStageJson(fuzz::text(data, size), "fuzz.json"))
            (void)stagetool::stageToJson(stage).dump();
    } catch (const stagetool::SourceError&) {
    }
    return 0;
}
