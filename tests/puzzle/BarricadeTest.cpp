// What each barricade kind answers, how moving obstacles step and land, and the walking obstacle's
// direction list.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "audio/AudioManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "puzzle/Animal.h"
#include "puzzle/Barricade.h"
#include "puzzle/BarricadeFactory.h"
#include "puzzle/GameData.h"

namespace puzzletest {
namespace {

using Strings = std::vector<std::string>;

// Builds obstacles through BarricadeFactory::make from a type and a parameter string, then checks
// what they answer, how they travel and which pictures they show. A move starts with a target,
// each update() advances it by one frame, and isEffect() stays true until the obstacle lies on
// that target. updateForceEnd() finishes the same move in one call, and changeState() turns a
// walking obstacle to the next entry of its direction list. The tests also read the recorded
// sounds, and one of them switches the static replay flag, which has to be switched back.
class BarricadeTest : public PuzzleTest {};

TEST_F(BarricadeTest, EveryKindAnswersItsRules) {
    const struct {
        StageBarricade::eBARRICADE_TYPE type;
        const char* param;
        bool canSlipTo;
        GameDefine::eDIRECTION direction;
        Strings pictures;
    } cases[] = {
        {StageBarricade::CRAP, "", false, GameDefine::NONE, {"field_object_chicken_01.png"}},
        {StageBarricade::ANIMAL, "3,0", false, GameDefine::LEFT, {"field_object_norimaki_3_01.png"}},
        {StageBarricade::NONE, "", true, GameDefine::NONE, {}},
    };
    // Each kind is checked in the state make() leaves it in, before any move or turn. The list
    // "3,0" therefore answers LEFT, its first entry, and shows the picture numbered 3.
    for (const auto& c : cases) {
        SCOPED_TRACE("barricade type " + std::to_string(int(c.type)));
        eng::RefPtr<Barricade> barricade(BarricadeFactory::make(c.type, c.param));
        ASSERT_TRUE(barricade);
        EXPECT_EQ(barricade->canSlipTo(), c.canSlipTo);
        EXPECT_FALSE(barricade->isStop());
        EXPECT_FALSE(barricade->isEffect());
        EXPECT_EQ(barricade->getTartgetDirection(), c.direction);
        // The loop runs up to and including NONE, so a kind must answer yes to its own type and no
        // to the others. NONE is a real object here, not a null pointer.
        for (int t = 0; t <= StageBarricade::NONE; ++t) {
            EXPECT_EQ(barricade->isType(StageBarricade::eBARRICADE_TYPE(t)), t == c.type) << t;
        }
        EXPECT_EQ(visibleFrames(barricade.get()), c.pictures);
    }
}

TEST_F(BarricadeTest, MovingObstaclesStepAtTheirSpeedAndLandExactlyOnTheTarget) {
    // A pushed obstacle covers 5 units a frame: 93 units take 18 full steps and land on the 19th,
    // which overshoots. A walking one covers 5.5: 92 units land on the 17th.
    eng::RefPtr<Barricade> crap(BarricadeFactory::make(StageBarricade::CRAP, ""));
    eng::RefPtr<Barricade> animal(BarricadeFactory::make(StageBarricade::ANIMAL, "0"));
    const struct {
        Barricade* barricade;
        eng::Vec2 from, to;
        int frames;
        eng::Vec2 before;  // position after frames - 1
    } cases[] = {
        {crap.get(), {235, 486}, {328, 486}, 19, {325, 486}},
        {animal.get(), {235, 486}, {235, 578}, 17, {235, 574}},
        {crap.get(), {328, 486}, {328, 401}, 17, {328, 406}},  // 85 units: the 17th step ends exactly on it
    };
    for (const auto& c : cases) {
        c.barricade->setPosition(c.from);
        // The two kinds take their target differently: the pushed one gets it as the argument of
        // move(), while the walking one has it set beforehand and then starts with the move() that
        // takes none. The order matters for the walker, since that move() has no other source for
        // its target.
        if (c.barricade->isType(StageBarricade::CRAP)) {
            c.barricade->move(c.to);
        } else {
            c.barricade->setTartgetPosition(c.to);
            c.barricade->move();
        }
        // Runs frames - 1 updates, so the checks below see the last frame in which the obstacle is
        // still moving. For the first case that is 18 updates of 5 units, from x = 235 to 325.
        for (int f = 1; f < c.frames; ++f) c.barricade->update();
        EXPECT_TRUE(c.barricade->isEffect());
        EXPECT_EQ(c.barricade->getPosition(), c.before);
        c.barricade->update();
        EXPECT_FALSE(c.barricade->isEffect());
        EXPECT_EQ(c.barricade->getPosition(), c.to);
        c.barricade->update();  // at rest nothing moves
        EXPECT_EQ(c.barricade->getPosition(), c.to);
    }
    // Only the pushed obstacle sounds, once per push.
    const std::string push = AudioManager::getFilePath(AudioManager::SE_ROCK_MOVE);
    EXPECT_EQ(sounds(), (Strings{push, push}));
}

TEST_F(BarricadeTest, ForcedEndPutsAMovingObstacleOnItsTarget) {
    for (auto type : {StageBarricade::CRAP, StageBarricade::ANIMAL}) {
        // Both kinds go through the same steps, so the parameter "2" is passed to the pushed one
        // too, and both forms of move() are called because each kind starts with a different one.
        eng::RefPtr<Barricade> barricade(BarricadeFactory::make(type, "2"));
        barricade->setPosition(eng::Vec2(235, 486));
        barricade->updateForceEnd();  // at rest: stays
        EXPECT_EQ(barricade->getPosition(), eng::Vec2(235, 486));
        barricade->setTartgetPosition(eng::Vec2(328, 486));
        barricade->move(eng::Vec2(328, 486));
        barricade->move();
        // One update leaves the obstacle far short of the 93 units to its target, so the final
        // position can come only from the forced end.
        barricade->update();
        barricade->updateForceEnd();
        EXPECT_FALSE(barricade->isEffect());
        EXPECT_EQ(barricade->getPosition(), eng::Vec2(328, 486)) << type;
    }
}

// The list is circular: after its last entry the obstacle faces the first again, so "0,3,1" gives
// up, left, down, up. A list of one entry keeps its facing, and spaces around an entry are
// ignored.
TEST_F(BarricadeTest, WalkingObstacleTurnsThroughItsList) {
    const struct {
        const char* param;
        std::vector<GameDefine::eDIRECTION> facings;  // at the start, then after each turn
    } cases[] = {
        {"0,1", {GameDefine::UP, GameDefine::DOWN, GameDefine::UP}},
        {"2", {GameDefine::RIGHT, GameDefine::RIGHT}},
        {"0,3,1", {GameDefine::UP, GameDefine::LEFT, GameDefine::DOWN, GameDefine::UP}},
        {" 1 , 2", {GameDefine::DOWN, GameDefine::RIGHT}},
    };
    for (const auto& c : cases) {
        eng::RefPtr<Barricade> animal(BarricadeFactory::make(StageBarricade::ANIMAL, c.param));
        ASSERT_TRUE(animal) << c.param;
        for (size_t k = 0; k < c.facings.size(); ++k) {
            // The first pass checks the facing as built; a turn comes before each later one, so
            // three facings mean two turns.
            if (k) animal->changeState();
            const int d = c.facings[k];
            EXPECT_EQ(animal->getTartgetDirection(), d) << c.param << " turn " << k;
            EXPECT_EQ(visibleFrames(animal.get()),
                      Strings{"field_object_norimaki_" + std::to_string(d) + "_01.png"});
        }
    }
}

// One bad piece spoils the whole list: make() returns null instead of keeping the readable
// entries. An empty piece counts as bad too, as between the two commas of "0,,1".
TEST_F(BarricadeTest, UnreadableDirectionListBuildsNothing) {
    for (const char* param : {"", ",", "0,,1", "up", "1x", "2,"}) {
        // A trailing comma adds no piece, so "2," is the list {2}.
        const bool readable = std::string(param) == "2,";
        EXPECT_EQ(BarricadeFactory::make(StageBarricade::ANIMAL, param) != nullptr, readable) << param;
    }
}

TEST_F(BarricadeTest, ReplayPushIsSilent) {
    // The flag is static and would carry over into later tests, so it is cleared straight after
    // the push. The push still starts the movement during a replay; only its sound is left out.
    GameData::isSimulate = true;
    eng::RefPtr<Barricade> crap(BarricadeFactory::make(StageBarricade::CRAP, ""));
    crap->move(eng::Vec2(100, 0));
    GameData::isSimulate = false;
    EXPECT_TRUE(crap->isEffect());
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace puzzletest

namespace puzzletest {
namespace {

TEST_F(BarricadeTest, ObstaclesShowTheirTwoFramesInTurnEverySixTenthsOfASecond) {
    auto field = makeField({".c .a2,1 . ."});
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(field->getNode());
    mHarness->runScene(scene);  // one frame
    const Strings first = {"field_object_chicken_01.png", "field_object_norimaki_2_01.png"};
    const Strings second = {"field_object_chicken_02.png", "field_object_norimaki_2_02.png"};
    auto shown = [&] {
        Strings names = visibleFrames(field->getBarricade(0));
        for (const std::string& name : visibleFrames(field->getBarricade(1))) names.push_back(name);
        return names;
    };
    // At 60 frames a second 0.6 s is 36 frames. runScene() has already used one, so 34 more make
    // 35, and the next single step brings the change.
    mHarness->step(34);  // 35 frames: just short of 0.6 s
    EXPECT_EQ(shown(), first);
    mHarness->step(1);
    EXPECT_EQ(shown(), second);
    mHarness->step(36);
    EXPECT_EQ(shown(), first);
    // The list is "2,1", so this turn moves the walker from direction 2 to 1. Another 36 frames
    // later the second picture of direction 1 must be the visible one.
    field->getBarricade(1)->changeState();  // the new facing animates too
    mHarness->step(36);
    EXPECT_EQ(visibleFrames(field->getBarricade(1)), Strings{"field_object_norimaki_1_02.png"});
}

}  // namespace
}  // namespace puzzletest
