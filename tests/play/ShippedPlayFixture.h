// Plays of the shipped stages with the built pictures, for the checks of what the puzzle screen shows.
#pragma once

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "data/SqliteQuery.h"
#include "support/ShippedInstall.h"

namespace playtest {

class ShippedPlayTest : public PlayTest {
protected:
    std::vector<std::string> searchPaths() const override { return {QP_BUILD_ASSETS, QP_SOURCE_ASSETS}; }
    void SetUp() override {
        QP_SKIP_WITHOUT_SHIPPED_CONTENT();
        PlayTest::SetUp();
    }

    // A play of a shipped stage with its hint opened, under the first area's name.
    SceneGameMain* openShipped(int stageId) {
        SceneGameMain::Param param = stageParam(stageId);
        param.areaNameKey = "area_1";
        param.isHintOpened = true;
        SceneGameMain* scene = open(param);
        step();
        return scene;
    }
    static std::vector<int> shippedStages() {
        return SqliteQuery::selectList<int>("select stage_id from stage order by stage_id",
                                            [](sqlite3_stmt* s) { return SqliteQuery::columnInt(s, 0); });
    }
};

}  // namespace playtest
