// The headless game that the stage tools drive: one per process. The packaged files are searched in
// the build's assets, then the committed ones; the player's data lives in a scratch folder removed at
// exit, with a database made from the packaged scripts (the compiled content when it is built), the
// messages (a stand-in text for each requested key the table lacks), and every square and obstacle kind
// marked as introduced, so no guide interrupts a replay.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "stagelib/StageRecord.h"

namespace eng {
class Harness;
}

namespace stagetool {

class GameHost {
public:
    // Starts the engine on first use.
    static GameHost& get();
    ~GameHost();

    eng::Harness& harness() { return *mHarness; }

    // Throws std::runtime_error naming a missing file when the game's pictures, animations, sounds and
    // font have not been built.
    void requireBuiltAssets();
    // Makes the database from the packaged scripts and loads the messages, once.
    void prepareData();
    // Makes the database afresh from the packaged scripts, with `folder` searched before the build's and
    // the committed assets (the content compiler's freshly written scripts; "" for none). Throws
    // std::runtime_error naming the script and statement when a script fails.
    void remakeData(const std::string& folder);
    std::string databasePath() const;
    // Adds message texts (over those of the database), such as content not yet compiled.
    void addMessages(const std::map<std::string, std::string>& messages);
    // Writes the stage's rows into the scratch database, in place of any stage with the same id.
    void putStage(const StageRecord& record);

    // The message key under which the puzzle menu finds the stage's area name.
    static constexpr const char* kAreaNameKey = "quimbel_stage_area";

private:
    GameHost();
    void refreshMessages();

    std::unique_ptr<eng::Harness> mHarness;
    std::string mScratch;
    std::string mPackageFirst;
    bool mPrepared = false;
    bool mAssetsChecked = false;
    std::map<std::string, std::string> mExtraMessages;
};

}  // namespace stagetool
