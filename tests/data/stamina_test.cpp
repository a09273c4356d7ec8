// StaminaManager against a fixed clock: the countdown table, spending and refunding hearts, the stored
// moment, the clock moved forward and back.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"

namespace {

constexpr int64_t kNow = 1700000000;

std::string text(const StaminaManager::StaminaInfo& info) {
    char out[32];
    std::snprintf(out, sizeof out, "%d %d:%02d", info.heartCount, info.recoveryMinutes, info.recoverySeconds);
    return out;
}

class StaminaTest : public ::testing::Test {
protected:
    void SetUp() override { stamina->initialize(); }
    // Starts from a stored full-again moment, as after a restart.
    void storeFullTime(int64_t fullTime) {
        settings->setString(UserDefaultManager::STAMINA_RECOVERY_TIME, std::to_string(fullTime));
        stamina->initialize();
    }
    int64_t clockNow() const { return WallClock::now(); }
    std::string storedFullTime() { return settings->getString(UserDefaultManager::STAMINA_RECOVERY_TIME); }

    qptest::TempDataDir dir;
    qptest::FixedClock clock{kNow};
    UserDefaultManager* settings = UserDefaultManager::getInstance();
    StaminaManager* stamina = StaminaManager::getInstance();
};

TEST_F(StaminaTest, HeartsAndCountdownFromTheRemainingTime) {
    const std::pair<int64_t, const char*> cases[] = {
        {-5, "5 0:00"},  {0, "5 0:00"},    {1, "4 0:01"},    {60, "4 1:00"},
        {239, "4 3:59"}, {240, "4 4:00"},  {241, "3 0:01"},  {480, "3 4:00"},
        {959, "1 3:59"}, {1199, "0 3:59"}, {1200, "0 4:00"},
    };
    for (const auto& [remaining, expected] : cases) {
        storeFullTime(kNow + remaining);
        EXPECT_EQ(text(stamina->getInfo()), expected) << remaining << " s remaining";
        EXPECT_EQ(stamina->isAllHeart(), remaining <= 0);
    }
}

TEST_F(StaminaTest, StoredMomentThatIsNotANumberMeansFullHearts) {
    for (const char* stored : {"", "abc", "12x", "99999999999999999999999"}) {
        settings->setString(UserDefaultManager::STAMINA_RECOVERY_TIME, stored);
        stamina->initialize();
        EXPECT_EQ(stamina->getFullTime(), 0) << stored;
        EXPECT_TRUE(stamina->isAllHeart()) << stored;
    }
}

TEST_F(StaminaTest, SpendingHearts) {
    stamina->use();
    EXPECT_EQ(text(stamina->getInfo()), "4 4:00") << "spending at full starts a 4:00 countdown";
    EXPECT_EQ(storedFullTime(), std::to_string(kNow + 240));
    clock.advance(10);
    stamina->use();
    EXPECT_EQ(stamina->getFullTime(), kNow + 480) << "the second heart queues behind the first";
    EXPECT_EQ(text(stamina->getInfo()), "3 3:50");
    clock.advance(470);
    EXPECT_TRUE(stamina->isAllHeart());

    for (int i = 0; i < 5; ++i) stamina->use();
    EXPECT_EQ(stamina->getInfo().heartCount, 0);
    EXPECT_THROW(stamina->use(), std::logic_error);
    EXPECT_EQ(stamina->getFullTime(), clockNow() + 1200) << "a refused use changes nothing";
}

TEST_F(StaminaTest, RecoveringHearts) {
    stamina->use();
    stamina->recoveryForce(1);
    EXPECT_TRUE(stamina->isAllHeart()) << "one back at 4 hearts fills them all";
    EXPECT_EQ(storedFullTime(), std::to_string(kNow));

    for (int i = 0; i < 3; ++i) stamina->use();
    stamina->recoveryForce(1);
    EXPECT_EQ(text(stamina->getInfo()), "3 4:00");
    EXPECT_EQ(stamina->getFullTime(), kNow + 480);

    for (int hearts = 0; hearts <= 5; ++hearts) {
        storeFullTime(kNow + (5 - hearts) * 240);
        stamina->recoveryForce(5);
        EXPECT_TRUE(stamina->isAllHeart()) << "from " << hearts << " hearts";
    }
}

TEST_F(StaminaTest, ClockMovedForwardFillsAndBackTakesNothingOnceFull) {
    for (int i = 0; i < 3; ++i) stamina->use();
    clock.advance(3600);
    EXPECT_TRUE(stamina->isAllHeart());
    clock.advance(-7200);
    EXPECT_TRUE(stamina->isAllHeart()) << "the clock is not read again while the hearts are full";
}

// The stamina clock never runs backwards: a clock moved back pauses the recovery until it is where it
// was, so no sequence of moves back (a move forward cannot be told from time passing), in any order and
// across restarts, gives a heart that waiting would not.
TEST_F(StaminaTest, NoSequenceOfClockMovesGivesHearts) {
    struct Step {
        int64_t move;   // seconds the clock is moved (0: it only runs on)
        int64_t wait;   // seconds that really pass afterwards
        bool restart;   // the game starts again (the stored moments are read back)
    };
    const std::pair<const char*, std::vector<Step>> cases[] = {
        {"back a day, then restored", {{-86400, 0, false}, {86400, 0, false}}},
        {"back a day, restored after a restart", {{-86400, 0, true}, {86400, 0, true}}},
        {"back a day, wait, restored", {{-86400, 300, false}, {86400, 0, false}}},
        {"back an hour twice, then restored", {{-3600, 0, false}, {-3600, 0, true}, {7200, 0, false}}},
        {"back a minute, restored", {{-60, 0, false}, {60, 0, false}}},
    };
    for (const auto& [name, steps] : cases) {
        clock.set(kNow);
        settings->setString(UserDefaultManager::STAMINA_CLOCK_SEEN, "");
        storeFullTime(kNow);
        for (int i = 0; i < 4; ++i) stamina->use();  // 1 heart left, 16 minutes to wait
        int64_t waited = 0;
        for (const Step& step : steps) {
            clock.advance(step.move);
            stamina->getInfo();
            if (step.restart) stamina->initialize();
            clock.advance(step.wait);
            waited += step.wait;
            stamina->getInfo();
        }
        const int hearts = stamina->getInfo().heartCount;
        const int earned = int(waited / 240);
        EXPECT_LE(hearts, 1 + earned) << name;
        // And the hearts spent while the clock was off cannot come back earlier either.
        if (hearts > 0) stamina->use();
        clock.set(kNow + waited + 60);
        EXPECT_LE(stamina->getInfo().heartCount, std::min(5, 1 + int((waited + 60) / 240))) << name;
    }
}

TEST_F(StaminaTest, ClockMovedBackPausesTheRecoveryUntilItIsBack) {
    stamina->use();
    stamina->use();
    EXPECT_EQ(text(stamina->getInfo()), "3 4:00");
    clock.advance(-86400);
    EXPECT_EQ(text(stamina->getInfo()), "3 4:00") << "no heart is lost and none is gained";
    clock.advance(86400 + 241);
    EXPECT_EQ(text(stamina->getInfo()), "4 3:59") << "back where it was, the recovery goes on";
}

}  // namespace
