// Every built sheet, timeline and particle file loads with the engine's own readers, and the pictures
// keep the promises the game relies on (board frames centred on a 93 x 92 cell, celebrations that raise
// "advertise" before "finish", the replaceable capsule picture).
#include <gtest/gtest.h>

#include "BuiltAssets.h"
#include "engine/base/Ref.h"
#include "engine/particle/ParticleConfig.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/timeline/TimelineData.h"

namespace {

// Loads the built assets through the engine's own readers and checks the sizes, events and
// settings of what comes out. The set-up points file access at the built folder, so the asset
// build has to run first. Sprite frames go into a cache shared by the whole process, which the
// tear-down empties so that one test's frames do not serve another.
class BuiltAssetsLoad : public ::testing::Test {
protected:
    void SetUp() override { assettest::useBuiltAssets(); }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::AutoreleasePool::getInstance().clear();  // no director drains it here
    }

    // Matches both the folder prefix and the extension. If nothing has been built the result is
    // empty, so callers check for that before looping.
    std::vector<std::string> builtWithExtension(const std::string& root, const std::string& ext) {
        std::vector<std::string> out;
        for (const std::string& f : assettest::builtFiles())
            if (f.starts_with(root) && f.ends_with(ext)) out.push_back(f);
        return out;
    }
};

TEST_F(BuiltAssetsLoad, EverySheetLoadsWithTheEngineReader) {
    auto sheets = builtWithExtension("image/", ".plist");
    ASSERT_FALSE(sheets.empty()) << "no sheets under " << assettest::builtRoot()
                                 << "; build the 'assets' target";
    auto* cache = eng::SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets) {
        // The count is taken again for each sheet, so a sheet that loads without error but adds
        // nothing is still caught.
        size_t before = cache->getSpriteFrameCount();
        EXPECT_NO_THROW(cache->addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_GT(cache->getSpriteFrameCount(), before) << sheet << " added no frame";
    }
}

TEST_F(BuiltAssetsLoad, BoardFramesAreCentredOnTheirCell) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("image/game_main/field_object/field_object.plist");
    for (const char* name :
         {"field_object_goal_01.png", "field_object_nori_01.png", "field_object_wasabi_01.png",
          "field_object_chicken_02.png", "field_object_norimaki_3_01.png"}) {
        // The width check below compares the offset plus half the trimmed width with 46.5: a frame
        // trimmed to 60 wide may sit up to 16.5 off the centre.
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        // The original size is the one before trimming and has to stay that of the cell, however
        // small the packed picture is.
        EXPECT_EQ(frame->getOriginalSize().width, 93) << name;
        EXPECT_EQ(frame->getOriginalSize().height, 92) << name;
        // Trimmed, yet placed where the untrimmed picture would be: inside the cell.
        EXPECT_LE(std::abs(frame->getOffset().x) + frame->getRect().size.width / 2, 93 / 2.0f) << name;
    }
    // Jump frames have room above and below for the leap, still centred on the cell.
    eng::SpriteFrame* leap = cache->getSpriteFrameByName("field_object_pudding_jump_05.png");
    ASSERT_NE(leap, nullptr);
    EXPECT_EQ(leap->getOriginalSize().width, 93);
    EXPECT_GT(leap->getOffset().y, 0) << "the leaping pudding should sit above the cell centre";
}

TEST_F(BuiltAssetsLoad, EveryTimelineParsesAndItsPicturesDecode) {
    auto timelines = builtWithExtension("flash/", ".lwf");
    // The count is exact, so adding or removing a timeline means changing it here.
    ASSERT_EQ(timelines.size(), 4u);
    for (const std::string& file : timelines) {
        eng::TimelineData data = eng::loadTimeline(file);
        for (const auto& sprite : data.sprites)  // the image path is resolved beside the timeline
            EXPECT_NO_THROW(eng::TextureCache::getInstance()->addImage(sprite.image))
                << file << ": " << sprite.image;
        // Taking the last element of an empty list is undefined, so the test has to stop here.
        ASSERT_FALSE(data.events.empty()) << file;
        const eng::TimelineMark& last = data.events.back();
        EXPECT_EQ(last.name, "finish") << file;
        // Frames count from 0, so a timeline of 90 frames raises its last event on frame 89.
        EXPECT_EQ(last.frame, data.frames - 1) << file << ": finish is raised on the last frame";
        // For example, 60 frames at 30 a second last 2 s, inside the 1.5 to 3 s allowed for the
        // game_main timelines.
        float seconds = data.frames / data.fps;
        if (file.find("game_main") != std::string::npos) {
            EXPECT_GE(seconds, 1.5f) << file;
            EXPECT_LE(seconds, 3.0f) << file;
            // With exactly two events, the first must be "advertise" and the last, checked above,
            // "finish". The assertion also guards the access by index.
            ASSERT_EQ(data.events.size(), 2u) << file;
            EXPECT_EQ(data.events[0].name, "advertise") << file;
            EXPECT_LT(data.events[0].frame, last.frame) << file;
        }
    }
}

TEST_F(BuiltAssetsLoad, CapsuleTimelineShowsTheReplaceablePictureAndEveryAreaHasOne) {
    eng::TimelineData data = eng::loadTimeline("flash/gacha/gacha/gacha.lwf");
    bool found = false;
    // The leading slash makes the whole file name match and not just its end. One hit among the
    // sprites is enough.
    for (const auto& sprite : data.sprites) found |= sprite.image.ends_with("/resource_gacha_aria01.png");
    EXPECT_TRUE(found);
    for (int area = 1; area <= 3; ++area) {
        char path[64];
        // The number is padded to two digits, so area 1 gives "resource_gacha_aria01.png", the
        // same name that the timeline shows.
        std::snprintf(path, sizeof path, "flash/gacha/gacha/resource_gacha_aria%02d.png", area);
        EXPECT_NO_THROW(eng::TextureCache::getInstance()->addImage(path)) << path;
    }
}

TEST_F(BuiltAssetsLoad, TalkParticlesLoadWithTheirTextures) {
    for (const char* file : {"particle/talk/talk_light.plist", "particle/talk/talk_salt.plist"}) {
        eng::ParticleConfig config = eng::loadParticleConfig(file);
        EXPECT_GT(config.maxParticles, 0) << file;
        EXPECT_EQ(config.duration, -1) << file << ": emits until the talk stops it";
        // The texture named inside the particle file has to load too, since a readable
        // configuration alone does not prove that.
        EXPECT_NO_THROW(eng::TextureCache::getInstance()->addImage(config.textureFile)) << file;
    }
    // Salt is thrown up and falls back: gravity pulls down.
    EXPECT_LT(eng::loadParticleConfig("particle/talk/talk_salt.plist").gravity.y, 0);
}

}  // namespace
