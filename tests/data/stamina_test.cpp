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

// Moved back while recovering, the clock would leave more than a full recovery to wait and a negative
// heart count; the wait is held to one full recovery instead.
TEST_F(StaminaTest, ClockMovedBackWhileRecoveringWaitsOneFullRecoveryAtMost) {
    stamina->use();
    stamina->use();
    clock.advance(-86400);
    EXPECT_EQ(text(stamina->getInfo()), "0 4:00");
    EXPECT_EQ(storedFullTime(), std::to_string(clockNow() + 1200));
    clock.advance(241);
    EXPECT_EQ(text(stamina->getInfo()), "1 3:59");
    clock.advance(959);
    EXPECT_TRUE(stamina->isAllHeart());
}

}  // namespace
