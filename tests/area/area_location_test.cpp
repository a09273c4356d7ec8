// The area layout tables: the fixed entries the maps are drawn around, the extent and consistency of every
// table, and lookups of areas and numbers the tables do not hold.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "area/AreaLocation.h"

using area::AreaLocation;
using eng::Vec2;

namespace {

// Checks the fixed positions that area maps are laid out by. The tables are static and filled once
// for the whole suite; the tests then read them through lookups by area and number, and an unknown
// key throws std::out_of_range. Some tests pin exact coordinates, others walk through whole tables
// to catch entries that are missing, extra or out of step with each other. The last test fills the
// tables a second time and expects nothing to move.
class AreaLocationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AreaLocation::initialize(); }
};

TEST_F(AreaLocationTest, FixedPositions) {
    struct Case {
        int area, number;
        Vec2 expected;
    };
    const Case stages[] = {{1, 1, {388, 392}},    {1, 2, {923, 527}},  {1, 3, {883, 827}},
                           {1, 4, {770, 1059}},   {1, 5, {806, 1331}}, {1, 6, {1033, 1555}},
                           {1, 30, {3386, 1643}}, {3, 1, {178, 841}}};
    for (const Case& c : stages)
        EXPECT_EQ(AreaLocation::getAreaStagePos(c.area, c.number), c.expected) << c.area << "/" << c.number;

    const Case charas[] = {{1, 2, {609, 564}}, {1, 17, {288, 1519}}, {2, 2, {252, 749}}, {3, 2, {178, 507}}};
    for (const Case& c : charas)
        EXPECT_EQ(AreaLocation::getAreaCharaPos(c.area, c.number), c.expected) << c.area << "/" << c.number;

    const Vec2 padlocks[3][5] = {
        {{1024, 1566}, {1324, 643}, {2065, 1180}, {2831, 1243}, {3360, 658}},
        {{507, 1542}, {1551, 603}, {1929, 1235}, {2811, 959}, {2499, 1737}},
        {{660, 986}, {1336, 1129}, {2401, 1323}, {2762, 403}, {3130, 1134}},
    };
    // Areas and locks count from 1 but the array from 0, so area 2, lock 3 is compared with
    // padlocks[1][2], which is (1929, 1235).
    for (int a = 1; a <= 3; ++a)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(AreaLocation::getAreaLockPos(a, k), padlocks[a - 1][k - 1]) << a << "/" << k;
}

TEST_F(AreaLocationTest, CloudsOfTheFirstLock) {
    const auto& clouds = AreaLocation::getAreaLockCloudPosList(1, 1);
    // Asserted rather than expected, because the next lines index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(clouds.size(), 13u);
    EXPECT_EQ(clouds[0], Vec2(1023, 1902));
    EXPECT_EQ(clouds[1], Vec2(1052, 1598));
    EXPECT_EQ(clouds[2], Vec2(1676, 1856));
    // Images pair with positions by index: the first cloud, at (1023, 1902), uses image 1, and the
    // 13 ids match the 13 positions.
    EXPECT_EQ(AreaLocation::getAreaLockCloudImageIdList(1, 1),
              (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 3, 4, 5, 5}));

    bool belowTheMap = false;
    // The order of the clouds does not matter here; one with a y of -15 anywhere in the list is
    // enough.
    for (const Vec2& cloud : AreaLocation::getAreaLockCloudPosList(2, 2)) belowTheMap |= cloud.y == -15;
    EXPECT_TRUE(belowTheMap) << "area 2, lock 2 reaches over the bottom edge";
}

TEST_F(AreaLocationTest, EveryAreaHoldsItsStagesCharactersLocksAndClouds) {
    struct Extent {
        int area;
        std::vector<int> charas;
        std::vector<size_t> clouds;  // locks 1 to 5
    };
    const Extent extents[] = {
        {1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 76, 80}, {13, 19, 11, 14, 12}},
        {2, {2, 5, 11, 12, 14, 23, 25, 27, 30, 31, 36, 41, 53, 80, 88}, {14, 19, 11, 17, 10}},
        {3, {2, 7, 10, 16, 17, 24, 26, 29, 32, 50, 55, 58, 65, 72, 82}, {17, 19, 14, 16, 12}},
    };
    for (const Extent& e : extents) {
        SCOPED_TRACE(testing::Message() << "area " << e.area);
        // Stages must run from 1 to 30 without a gap, and 31 must already be refused.
        for (int stage = 1; stage <= 30; ++stage)
            EXPECT_NO_THROW(AreaLocation::getAreaStagePos(e.area, stage));
        EXPECT_THROW(AreaLocation::getAreaStagePos(e.area, 31), std::out_of_range);

        const std::set<int> homes(e.charas.begin(), e.charas.end());
        // Tries each number from 1 to 100 instead of only the listed ones, so a character added to
        // the table by mistake fails as surely as one left out. Only out_of_range counts as
        // absent; another exception would fail the test.
        for (int chara = 1; chara <= 100; ++chara) {
            bool found = true;
            try {
                AreaLocation::getAreaCharaPos(e.area, chara);
            } catch (const std::out_of_range&) {
                found = false;
            }
            EXPECT_EQ(found, homes.count(chara) == 1) << "character " << chara;
        }

        std::set<int> pictures;
        for (int lock = 1; lock <= 5; ++lock) {
            const auto& clouds = AreaLocation::getAreaLockCloudPosList(e.area, lock);
            const auto& images = AreaLocation::getAreaLockCloudImageIdList(e.area, lock);
            EXPECT_EQ(clouds.size(), e.clouds[size_t(lock - 1)]) << "lock " << lock;
            // Positions and image ids are separate lists, so a cloud added to one but not to the
            // other shows up here.
            EXPECT_EQ(images.size(), clouds.size()) << "lock " << lock;
            pictures.insert(images.begin(), images.end());
            // The padlock sits on the first stage it keeps closed.
            const Vec2 padlock = AreaLocation::getAreaLockPos(e.area, lock);
            // Lock 1 belongs to stage 6, lock 2 to stage 11, and so on up to lock 5 and stage 26.
            // In area 1, lock 1 is at (1024, 1566) and stage 6 at (1033, 1555), about 14 apart and
            // well under 40.
            EXPECT_LT(padlock.distance(AreaLocation::getAreaStagePos(e.area, 5 * lock + 1)), 40.0f)
                << "lock " << lock;
        }
        // The set is sorted, so its first and last elements are the lowest and highest image ids
        // used in the area.
        EXPECT_GE(*pictures.begin(), 1);
        EXPECT_LE(*pictures.rbegin(), 6);
        EXPECT_THROW(AreaLocation::getAreaLockPos(e.area, 6), std::out_of_range);
    }
}

TEST_F(AreaLocationTest, UnknownAreaOrNumberIsAnErrorNamingIt) {
    struct Case {
        std::function<void()> lookUp;
        std::string message;
    };
    // The area is looked up before the number: stage 1 of area 4 is reported as an unknown area.
    // Zero is refused for locks and areas alike, since both count from 1.
    const Case cases[] = {
        {[] { AreaLocation::getAreaStagePos(1, 31); }, "no stage 31 in the layout of area 1"},
        {[] { AreaLocation::getAreaCharaPos(1, 12); }, "no character 12 in the layout of area 1"},
        {[] { AreaLocation::getAreaLockPos(3, 0); }, "no lock 0 in the layout of area 3"},
        {[] { AreaLocation::getAreaStagePos(4, 1); }, "no layout for area 4"},
        {[] { AreaLocation::getAreaCharaPos(99999, 1); }, "no layout for area 99999"},
        {[] { AreaLocation::getAreaLockCloudPosList(0, 1); }, "no layout for area 0"},
        {[] { AreaLocation::getAreaLockCloudImageIdList(2, 7); }, "no lock 7 in the layout of area 2"},
    };
    for (const Case& c : cases) {
        try {
            c.lookUp();
            // Reached only if the lookup did not throw; the failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const std::out_of_range& error) {
            // Looks for the message inside the error text, so the exception may say more than the
            // expected words.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(AreaLocationTest, SecondInitializeChangesNothing) {
    const auto* before = &AreaLocation::getAreaLockCloudPosList(3, 2);
    // The size is copied first because the pointer leads to the live list; read afterwards, it
    // would show the new size on both sides. An unchanged address and size mean that the second
    // call neither rebuilt the list nor appended the entries again, so references held by callers
    // stay good.
    const size_t count = before->size();
    AreaLocation::initialize();
    EXPECT_EQ(&AreaLocation::getAreaLockCloudPosList(3, 2), before);
    EXPECT_EQ(before->size(), count);
    EXPECT_EQ(AreaLocation::getAreaStagePos(1, 1), Vec2(388, 392));
}

}  // namespace
