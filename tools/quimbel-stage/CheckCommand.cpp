// quimbel-stage check: validates stage files or every stage of a database.
#include <iostream>
#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "stagelib/Checker.h"
#include "stagelib/Direction.h"
#include "stagelib/StageFiles.h"

namespace stagecli {

namespace {

// Gathers stage records either from one database or from the named files, runs the checker over
// all of them in one call and prints its reports as text or JSON. The same reports decide the exit
// status, so both output forms agree with it. Loading is finished before checking begins, so an
// exception from any file ends the command with nothing printed.
const char* kHelp = R"(usage: quimbel-stage check STAGE... [--json]
       quimbel-stage check --db FILE [--json]

Checks every stage of the files (or of the database's stage tables) for shipping: a board that fits the
screen (widths 4 to 8), records that make sense, a free start cell, a goal, walking obstacles with lists
of directions 0 to 3, perfect_count equal to the optimum, step_count not below it, and a stored solution
that clears perfectly both in the played game and in the hint replay, with a flick for every hint page.
Problems are printed as "file:line:column: error: ..." (or warning).

  --json   print {"ok": bool, "stages": [{"stage_id", "source", "ok", "optimal", "errors", "warnings"}]}

Exit status: 0 every stage passes, 1 some stage has errors, 2 bad input.
)";

}  // namespace

int runCheck(const Words& words) {
    const Args args(words, {"help", "json"}, {"db"});
    // Help is answered before the operands are looked at, so check --help works without a stage;
    // the words have been parsed by then, so an unknown option still throws first.
    if (args.has("help")) {
        std::cout << kHelp;
        return 0;
    }
    std::vector<stagetool::StageRecord> stages;
    if (args.has("db")) {
        if (!args.positional().empty()) throw UsageError("give either stage files or --db");
        stages = stagetool::loadStagesFromDatabase(*args.get("db"));
    } else {
        if (args.positional().empty()) throw UsageError("name stage files or --db FILE");
        for (const std::string& path : args.positional()) {
            // Records are added in the order of the files on the command line, and moved rather
            // than copied because the loaded list is dropped after the loop.
            for (stagetool::StageRecord& r : stagetool::loadStageFile(path)) stages.push_back(std::move(r));
        }
    }
    const std::vector<stagetool::CheckReport> reports = stagetool::checkStages(stages);
    bool ok = true;
    // One failing report makes the whole run fail; with no reports at all ok stays true and the
    // status is 0.
    for (const auto& r : reports) ok = ok && r.ok();
    if (args.has("json")) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& r : reports) list.push_back(stagetool::reportToJson(r));
        nlohmann::ordered_json out;
        out["ok"] = ok;
        out["stages"] = list;
        std::cout << out.dump(2) << "\n";
    } else {
        size_t failed = 0;
        for (const auto& r : reports) {
            std::cout << stagetool::formatReport(r);
            if (!r.ok()) ++failed;
        }
        std::cout << reports.size() << " stage" << (reports.size() == 1 ? "" : "s") << " checked, " << failed
                  << " with errors\n";
    }
    return ok ? 0 : 1;
}

}  // namespace stagecli
