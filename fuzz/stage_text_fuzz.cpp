// The stage text format: any text either reads or gives a SourceError; a stage that reads and can be
// written back reads again from what was written.
#include "FuzzInput.h"
#include "stagelib/SourceError.h"
#include "stagelib/StageText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<stagetool::StageRecord> stages;
    try {
        stages = stagetool::parseStageText(fuzz::text(data, size), "fuzz.stage");
    } catch (const stagetool::SourceError&) {
        return 0;
    }
    for (const stagetool::StageRecord& stage : stages) {
        std::string written;
        try {
            written = stagetool::formatStageText(stage);
        } catch (const std::invalid_argument&) {
            continue;  // records the text format cannot show
        }
        const auto again = stagetool::parseStageText(written, "rewritten.stage");
        if (again.size() != 1 || again[0].squares.size() != stage.squares.size() ||
            again[0].barricades.size() != stage.barricades.size() || again[0].hints.size() != stage.hints.size())
            __builtin_trap();
    }
    return 0;
}
