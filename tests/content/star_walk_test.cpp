// The shipped locks and area openings never strand a player. For every lock, perfect clears of the
// stages open before it give enough stars; later locks ask for some perfect clears. A player who clears
// every open stage perfectly and opens every lock as soon as the stars allow reaches every stage of every
// area; the first rows of a fresh install open exactly the stages before area 1's first lock.
#include <gtest/gtest.h>

#include <set>

#include "ContentPackage.h"
#include "Progress.h"
#include "data/CharaUserData.h"

namespace {

using namespace contenttest;

class StarWalk : public ::testing::Test {
protected:
    void SetUp() override {
        installVersions(mDir, shippedVersions());
        bootstrap();
    }
    qptest::TempDataDir mDir;
};

TEST_F(StarWalk, EveryLockCanBeReachedAndTheLastOnesAskForPerfectClears) {
    const std::vector<Area> areas = AreaData::selectAreaListExcludeTutorial();
    ASSERT_EQ(areas.size(), 3u);
    for (const Area& area : areas) {
        SCOPED_TRACE("area " + std::to_string(area.area_id));
        const std::vector<AreaStage> stages = AreaData::selectAreaStageList(area.area_id);
        ASSERT_EQ(stages.size(), 30u);
        const std::vector<AreaLock> locks = AreaData::selectAreaLockListUpper(area.area_id, 0);
        ASSERT_EQ(locks.size(), 5u);
        int previous = 0;
        for (size_t k = 0; k < locks.size(); ++k) {
            const AreaLock& lock = locks[k];
            SCOPED_TRACE("lock " + std::to_string(lock.lock_no));
            EXPECT_EQ(lock.lock_no, int(k) + 1);
            EXPECT_EQ(lock.stage_no_from, 5 * lock.lock_no + 1);  // the map's padlocks stand there
            const int before = lock.stage_no_from - 1;            // stages open before this lock
            EXPECT_LE(lock.open_star_count, 2 * before) << "more stars than perfect clears give";
            EXPECT_GT(lock.open_star_count, previous);
            previous = lock.open_star_count;
        }
        EXPECT_GT(locks.back().open_star_count, locks.back().stage_no_from - 1)
            << "the last lock opens with clears alone";
        const AreaOpen open = AreaData::selectAreaOpen(area.area_id);
        if (area.area_id == 1) {
            EXPECT_EQ(open.area_id, -1) << "area 1 is open from the start";
        } else {
            EXPECT_EQ(open.open_type, AreaOpen::AREA_STAR);
            EXPECT_EQ(open.open_param.substr(0, open.open_param.find(',')), std::to_string(area.area_id - 1));
        }
    }
}

TEST_F(StarWalk, FreshInstallOpensTheStagesBeforeTheFirstLock) {
    const AreaLock first = AreaData::selectAreaLockFirst(1);
    const std::vector<AreaStageUser> open = AreaUserData::selectAreaStageUserList(1);
    ASSERT_EQ(int(open.size()), first.stage_no_from - 1);
    for (size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(open[i].stage_no, int(i) + 1);
        EXPECT_EQ(open[i].star_count, 0);
    }
    EXPECT_EQ(AreaUserData::selectAreaStageUserList(AreaData::kTutorialAreaId).size(), 1u);
    const std::map<int, AreaUser> users =
        AreaUserData::selectAreaUserMap(std::vector<int>{1, 2, 3, AreaData::kTutorialAreaId});
    EXPECT_EQ(users.size(), 2u);
    EXPECT_TRUE(users.count(1) && users.count(AreaData::kTutorialAreaId));
    EXPECT_EQ(CharaUserData::selectCharaMainUser(), 1);
}

TEST_F(StarWalk, PerfectClearsOpenEveryLockAndEveryArea) {
    clearStage(AreaData::kTutorialAreaId, 1);
    std::vector<std::string> order;  // what opened, in order, for the failure message
    bool changed = true;
    for (int round = 0; changed && round < 200; ++round) {
        changed = false;
        for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
            if (AreaUserData::selectAreaUserMap(std::vector<int>{area.area_id}).empty())
                continue;  // not open yet
            for (const AreaStageUser& row : AreaUserData::selectAreaStageUserList(area.area_id)) {
                if (row.star_count == 2) continue;
                clearStage(area.area_id, row.stage_no);
                changed = true;
            }
            if (openNextLock(area.area_id)) {
                order.push_back("area " + std::to_string(area.area_id) + " lock " +
                                std::to_string(AreaUserData::selectAreaUser(area.area_id).open_lock_no));
                changed = true;
            }
        }
    }
    std::string opened;
    for (const std::string& s : order) opened += s + "; ";
    for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
        SCOPED_TRACE("area " + std::to_string(area.area_id) + " after: " + opened);
        const AreaUser user = AreaUserData::selectAreaUser(area.area_id);
        EXPECT_EQ(nextLock(area.area_id).lock_no, 0) << "a lock stays closed";
        EXPECT_EQ(user.star_count, 60);
        const std::vector<AreaStageUser> rows = AreaUserData::selectAreaStageUserList(area.area_id);
        ASSERT_EQ(rows.size(), 30u);
        for (const AreaStageUser& row : rows) EXPECT_EQ(row.star_count, 2) << "stage " << row.stage_no;
    }
}

}  // namespace
