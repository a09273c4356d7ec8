// Every stage played by its stored solution through the puzzle scene, with drags through the touch
// dispatcher, the way a person plays from the map: the stage is opened, a heart is spent, guides that
// pop up are paged through and closed, and the flicks are made. Each must end in a perfect clear with
// exactly its perfect count of counted moves, with the clear written to the player's progress (two
// stars, the area's star total, the heart back, the area and stages its stars open) and the clear
// animation started. Once over the stages the build packages, once over the fixture world.
#include <set>

#include "PlayFixture.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "puzzle/EffectClear.h"
#include "puzzle/GameController.h"
#include "ui/FlashNode.h"

namespace playtest {
namespace {

class ScenarioTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // A fresh player meets every guide.
        mHarness->step();
    }

    // The map opens a stage: its area and stage rows exist for the player.
    static void openOnMap(int area, int stageNo) {
        auto* db = SqliteManager::getInstance();
        db->startTransactionWithOpen();
        AreaUserData::insertIgnore(area, 0, 0);
        AreaUserData::insertIgnoreAreaStageList({AreaStageUser{area, stageNo, 0}});
        db->commitTransactionWithClose();
    }

    // The areas whose opening condition a star total of `stars` in `area` meets.
    static std::vector<int> areasOpenedBy(int area, int stars) {
        std::vector<int> out;
        for (const AreaOpen& entry : AreaData::selectAreaOpenList(AreaOpen::AREA_STAR)) {
            const size_t comma = entry.open_param.find(',');
            if (comma == std::string::npos) continue;
            if (std::stoi(entry.open_param.substr(0, comma)) == area &&
                std::stoi(entry.open_param.substr(comma + 1)) <= stars)
                out.push_back(entry.area_id);
        }
        return out;
    }

    void playStage(const AreaStage& place) {
        SCOPED_TRACE("area " + std::to_string(place.area_id) + " stage " + std::to_string(place.stage_no) +
                     " (stage id " + std::to_string(place.stage_id) + ")");
        openOnMap(place.area_id, place.stage_no);
        const int heartsBefore = hearts();
        const int areaStarsBefore = AreaUserData::selectAreaUser(place.area_id).star_count;
        StaminaManager::getInstance()->use();
        const SceneGameMain::Param param = areaParam(place.area_id, place.stage_no);
        open(param);
        ASSERT_TRUE(controller()->isState(GameController::NORMAL));

        EXPECT_TRUE(playAsPerson(storedSolution(place.stage_id)));
        ASSERT_TRUE(controller()->isResultDecided()) << "the stored solution does not reach the goal";
        EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
        EXPECT_EQ(controller()->getCount(), param.stage.perfect_count);
        EXPECT_TRUE(controller()->getEffectClear()->isStarted());
        EXPECT_TRUE(controller()->getEffectClear()->getPerfectFlash()->isVisible());

        EXPECT_EQ(AreaUserData::selectAreaStageUser(place.area_id, place.stage_no).star_count, 2);
        const int areaStars = AreaUserData::selectAreaUser(place.area_id).star_count;
        EXPECT_EQ(areaStars, areaStarsBefore + 2);
        EXPECT_EQ(hearts(), heartsBefore) << "the first clear gives the heart back";
        for (int opened : areasOpenedBy(place.area_id, areaStars)) {
            EXPECT_EQ(AreaUserData::selectAreaUser(opened).area_id, opened) << "area " << opened << " opens";
            const AreaLock lock = AreaData::selectAreaLockFirst(opened);
            for (const AreaStage& stage : AreaData::selectAreaStageList(opened)) {
                if (lock.area_id >= 0 && stage.stage_no >= lock.stage_no_from) break;
                EXPECT_GE(AreaUserData::selectAreaStageUser(opened, stage.stage_no).area_id, 0)
                    << "area " << opened << " stage " << stage.stage_no << " opens";
            }
        }
        // Let the clear screen run to its buttons, as a player would see it.
        step(60);
    }

    // Every stage of every area, in map order; answers how many were played.
    int playEveryStage() {
        int played = 0;
        for (const Area& area : AreaData::selectAreaList()) {
            for (const AreaStage& place : AreaData::selectAreaStageList(area.area_id)) {
                playStage(place);
                if (HasFatalFailure()) return played;
                ++played;
            }
        }
        return played;
    }
};

// The stages the build packages (the data scripts of the source tree and of the content build), with
// the built pictures where they exist and stand-ins for the rest.
class ShippedScenarioTest : public ScenarioTest {
protected:
    std::vector<std::string> searchPaths() const override {
        return {QP_BUILD_ASSETS, QP_SOURCE_ASSETS, picturePackage()};
    }
};

TEST_F(ShippedScenarioTest, EveryShippedStagePlaysItsStoredSolutionToAPerfectClear) {
    if (AreaData::selectAreaList().empty()) GTEST_SKIP() << "the packaged data holds no stages yet";
    const int played = playEveryStage();
    EXPECT_GT(played, 0);
}

TEST_F(ScenarioTest, EveryFixtureStagePlaysItsStoredSolutionToAPerfectClear) {
    // The fixture world introduces every kind to a fresh player, so the guides pop up on the way.
    auto* settings = UserDefaultManager::getInstance();
    for (int type = 0; type <= 5; ++type)
        settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), false);
    for (int type = 0; type <= 2; ++type)
        settings->setBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(type), false);
    EXPECT_EQ(playEveryStage(), 7);
    EXPECT_TRUE(settings->getBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, "4"));
    EXPECT_TRUE(settings->getBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, "1"));
}

}  // namespace
}  // namespace playtest
