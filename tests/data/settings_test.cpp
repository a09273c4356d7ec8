// UserDefaultManager's key texts, defaults and typed access over the engine's store, and UserManager's
// in-memory items.
#include <gtest/gtest.h>

#include <cmath>

#include "DataFixture.h"
#include "data/ItemUserData.h"
#include "data/UserDefaultManager.h"
#include "data/UserManager.h"
#include "engine/platform/UserDefault.h"

namespace {

using U = UserDefaultManager;

// Every fixture test gets its own temporary data directory, built before the two singleton
// pointers are fetched because members are initialised in declaration order. Values go in through
// the manager's typed setters and are checked through its getters or directly in the engine's
// store, which tells a wrong key text from a wrong value. Odd contents are written as raw text
// into the store and read back through the manager. The UserManager test needs no settings and
// works on that singleton's item map.
class SettingsTest : public ::testing::Test {
protected:
    qptest::TempDataDir dir;
    U* settings = U::getInstance();
    eng::UserDefault* store = eng::UserDefault::getInstance();
};

TEST_F(SettingsTest, KeyTextsAreTheNumbersWithTheirSubKeys) {
    // Each write is a lambda so that its key can be looked up before it runs. The literals pin the
    // stored form: number 500 with sub-key "3" must give "500_3", or values saved under the old
    // text would no longer be found.
    const std::pair<std::function<void()>, const char*> writes[] = {
        {[&] { settings->setInt(U::CURRENT_AREA_ID, 3); }, "0"},
        {[&] { settings->setString(U::STAMINA_RECOVERY_TIME, "1700000000"); }, "1"},
        {[&] { settings->setFloat(U::BGM_VOLUME, 0.25f); }, "8"},
        {[&] { settings->setFloat(U::SE_VOLUME, 0.75f); }, "9"},
        {[&] { settings->setInt(U::SERVICE_DAY, 31); }, "12"},
        {[&] { settings->setBool(U::IS_SQUARE_TUTORIAL_SHOWN, "2", true); }, "100_2"},
        {[&] { settings->setBool(U::IS_BARRICADE_TUTORIAL_SHOWN, "1", true); }, "150_1"},
        {[&] { settings->setInt(U::AREA_FOCUS_STAGE_NO, "3", 6); }, "500_3"},
        {[&] { settings->setInt(U::TALK_SHOW_COUNT, 2); }, "602"},
        {[&] { settings->setBool(U::IS_SENT_COLLECTION_COMPLETE, "12", true); }, "604_12"},
        {[&] { settings->setIsInitVersion("1.0.2"); }, "IsInitVersion_1.0.2"},
    };
    for (const auto& [write, key] : writes) {
        EXPECT_FALSE(store->hasKey(key)) << key;
        write();
        EXPECT_TRUE(store->hasKey(key)) << key;
    }
    // The settings pointer was fetched before this call and is used after it, so a restart must
    // keep the manager object alive.
    qptest::TempDataDir::restartSettings();
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 3);
    EXPECT_EQ(settings->getString(U::STAMINA_RECOVERY_TIME), "1700000000");
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.25f);
    EXPECT_TRUE(settings->getBool(U::IS_SQUARE_TUTORIAL_SHOWN, "2"));
    // Only sub-key "2" was written, so a flag set for one sub-key must not show under another.
    EXPECT_FALSE(settings->getBool(U::IS_SQUARE_TUTORIAL_SHOWN, "3"));
    EXPECT_EQ(settings->getInt(U::AREA_FOCUS_STAGE_NO, "3", 1), 6);
    EXPECT_TRUE(settings->getIsInitVersion("1.0.2"));
    EXPECT_FALSE(settings->getIsInitVersion("1.0.3"));
}

TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 0);
    // The last argument is the fallback; nothing was stored for area "9", so 1 comes back.
    EXPECT_EQ(settings->getInt(U::AREA_FOCUS_STAGE_NO, "9", 1), 1);
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.0f);
    // The read above returned 0 for the same key, so reading an absent key must not store its
    // default.
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME, 0.5f), 0.5f);
    EXPECT_FALSE(settings->getBool(U::IS_TUTORIAL_AREA_DONE));
    EXPECT_FALSE(settings->getBool(U::IS_SENT_FIRST_GACHA, "1"));
    EXPECT_EQ(settings->getString(U::STAMINA_RECOVERY_TIME), "");
}

TEST_F(SettingsTest, MisusedKeysAreErrorsNamingThem) {
    const std::function<void()> misuses[] = {
        [&] { settings->getInt(U::IS_TALK_RESERVED); },                   // a bool read as int
        [&] { settings->setFloat(U::CURRENT_AREA_ID, 1.0f); },            // an int written as float
        [&] { settings->getInt(U::AREA_FOCUS_STAGE_NO); },                // needs its area
        [&] { settings->setBool(U::IS_TUTORIAL_AREA_DONE, "1", true); },  // takes no sub-key
    };
    for (const auto& misuse : misuses) {
        try {
            misuse();
            ADD_FAILURE() << "a misuse passed";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("setting "), std::string::npos) << e.what();
        }
    }
    // std::out_of_range is itself a std::logic_error, so these two checks are narrower than the
    // catch above.
    EXPECT_THROW(settings->getInt(U::eTYPE(99)), std::out_of_range);
    EXPECT_THROW(U::keyInfo(U::eTYPE(-1)), std::out_of_range);
}

TEST_F(SettingsTest, VolumesOutOfRangeAreClampedAndNaNIsRefused) {
    // Expected values assume a fallback of 0.5. Text that is not finite gives the fallback, while
    // finite numbers are clamped to 0..1: "-0.5" reads as 0 and "7" as 1.
    const std::pair<const char*, float> stored[] = {
        {"nan", 0.5f}, {"-inf", 0.5f}, {"-0.5", 0.0f}, {"7", 1.0f}, {"0.25", 0.25f},
    };
    for (const auto& [text, expected] : stored) {
        // Writing raw text goes round setFloat, which refuses NaN, so the check on reading is
        // tested by itself.
        eng::UserDefault::getInstance()->setStringForKey(U::makeKey(U::BGM_VOLUME), text);
        EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME, 0.5f), expected) << text;
    }
    EXPECT_THROW(settings->setFloat(U::SE_VOLUME, std::nanf("")), std::invalid_argument);
    settings->setFloat(U::SE_VOLUME, -2.0f);
    // The clamp also applies before storing: -2 is kept as "0".
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(U::makeKey(U::SE_VOLUME)), "0");
}

TEST(UserManager, HoldsTheItemsReadAtStartUp) {
    qptest::FixtureDatabase db{"world.sql"};
    UserManager* user = UserManager::getInstance();
    user->initialize(ItemUserData::selectItemUserMap());
    ASSERT_EQ(user->getData().size(), 2u);
    EXPECT_EQ(user->getData().at(1).qty, 3);
    // The quantity is replaced, not added to: 3 becomes 9, not 12.
    user->updateItem({1, 9});
    EXPECT_EQ(user->getData().at(1).qty, 9);
    // Item 5 was not among the items read, and an update does not add it.
    EXPECT_THROW(user->updateItem({5, 1}), std::out_of_range);
    // The singleton outlives this test, so its items are emptied again.
    user->initialize({});
    EXPECT_TRUE(user->getData().empty());
}

}  // namespace
