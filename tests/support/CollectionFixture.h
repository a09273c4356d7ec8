// A small world for the capsule machine, character detail and collection tests: a database with the
// packaged schema and fixture areas, characters, actions and progress; stand-in pictures under the
// names those screens load; a capsule timeline; messages; a recording host and a settable local clock.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "support/RecordingHost.h"
#include "support/UiFixture.h"

namespace qptest {

// Areas 1, 2 and 3 (1 and 2 opened) and the tutorial area. Residents: area 1 holds 2, 3, 4 and the
// area-completion character 45; area 2 holds 3, 5 and 6; area 3 holds 7. Character 1 is the player's.
// Each talk is a line or two. Character 2: talk 1 (201, opens on obtaining), talk 2 (202, after area 1 stage
// 5), an animation as action 3 and talk 7 (207). Character 3: in area 1 group 1 with talk 1 (301); in area 2
// group 2 with talks 1 and 3 (303, after its puzzle challenge). Character 4: only talk 2 (402, after area 1
// stage 1), so obtaining it opens nothing. Characters 5, 6, 7: talk 1 (501, 601, 701) on obtaining.
extern const char* kCollectionWorldSql;

class CollectionTest : public UiTest {
protected:
    // `progressSql` runs after the world rows (owned characters, opened talks).
    explicit CollectionTest(const std::string& progressSql = "");
    ~CollectionTest() override;

    // Runs statements on the game's database; throws with SQLite's message when one fails.
    static void runSql(const std::string& sql);
    static int queryInt(const std::string& sql);

    // Sets the local clock to noon of that day.
    void setLocalDay(int year, int month, int day);
    // Steps frames until the condition holds (fails the test otherwise).
    void stepUntil(const std::function<bool()>& condition, int maxFrames = 1200);

    std::unique_ptr<ScopedRecordingHost> mHost;
    int64_t mNow = 0;
};

}  // namespace qptest
