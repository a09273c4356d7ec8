// Pictures loaded on worker threads: a scene brought in by a fade shows only once all its textures have
// their pixels; load callbacks run on the game thread in request order; a host's own decoder hands its
// pixels in during the update, and a picture needed before it answers is decoded on the game thread; a picture that fails to decode in
// the background is reported and drawn transparent; a file's pixel copy can go and come back; and a
// finished scene change releases the textures and sheets only the scene before it used.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/headless/Harness.h"
#include "engine/render/PictureDecoder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"
#include "support/FixtureSheet.h"

using namespace eng;

namespace {

class TextureLoadingTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        cache().setBackgroundLoading(false);
        Director::getInstance()->reset();
        RenderTest::TearDown();
    }
    static TextureCache& cache() { return *TextureCache::getInstance(); }
    // Noise compresses badly, so decoding it takes long enough for a fade to reach its middle first.
    std::string writeNoisePng(const std::string& name, int size, unsigned seed) {
        std::mt19937 random(seed);
        return writePng(name, size, size, [&random](int, int) {
            return Color4B(uint8_t(random()), uint8_t(random()), uint8_t(random()), 255);
        });
    }
    static Scene* sceneShowing(const std::vector<std::string>& files) {
        Scene* scene = Scene::create();
        for (const std::string& file : files) scene->addChild(Sprite::create(file));
        return scene;
    }
    static std::set<const Texture*> texturesDrawn(const DrawList& list) {
        std::set<const Texture*> drawn;
        for (const DrawCommand& command : list.commands)
            if (command.texture) drawn.insert(command.texture.get());
        return drawn;
    }
};

TEST_F(TextureLoadingTest, FadeShowsTheNewSceneOnlyWithEveryTextureLoaded) {
    Harness harness;
    harness.runScene(Scene::create());
    cache().setBackgroundLoading(true);
    std::vector<std::string> files;
    for (unsigned i = 0; i < 4; ++i) files.push_back(writeNoisePng("noise" + std::to_string(i) + ".png", 768, i));
    Scene* next = sceneShowing(files);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));

    bool held = false, shown = false;
    for (int frame = 0; frame < 6000 && !shown; ++frame) {
        const bool loadingBefore = cache().isLoading();
        harness.step();
        auto* fade = dynamic_cast<TransitionFade*>(Director::getInstance()->getRunningScene());
        if (fade && !fade->isShowingInScene() && loadingBefore && frame > 30) held = true;
        if (fade && !fade->isShowingInScene()) continue;
        shown = true;
        const std::set<const Texture*> drawn = texturesDrawn(harness.drawList());
        EXPECT_EQ(drawn.size(), files.size());
        for (const Texture* texture : drawn) {
            EXPECT_TRUE(texture->isLoaded()) << texture->getPath();
            EXPECT_EQ(texture->getPixels().size(), size_t(768 * 768 * 4)) << texture->getPath();
            EXPECT_EQ(texture->getLoadError(), "");
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(held) << "the pictures were decoded before the fade's middle, so the wait went untested";
}

TEST_F(TextureLoadingTest, CallbacksRunOnALaterUpdateInRequestOrder) {
    writePng("a.png", 4, 4, [](int, int) { return Color4B(1, 2, 3, 255); });
    writePng("b.png", 8, 2, [](int, int) { return Color4B(4, 5, 6, 255); });
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "at once");
        cache().removeAllTextures();
        cache().setBackgroundLoading(background);
        std::vector<std::string> order;
        cache().addImageAsync("b.png", [&](std::shared_ptr<Texture> t) {
            order.push_back("b");
            EXPECT_EQ(t->getPixels()[0], 4);
        });
        cache().addImageAsync("a.png", [&](std::shared_ptr<Texture> t) {
            order.push_back("a");
            EXPECT_TRUE(t->isLoaded());
            EXPECT_EQ(t->getPixelsWide(), 4);
        });
        EXPECT_TRUE(order.empty());
        // Frames until both have called (a busy machine may take a while to decode).
        for (int i = 0; i < 10000 && order.size() < 2; ++i) {
            cache().update();
            if (order.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (background) {
            // In the background, whichever finishes first may call first; both call exactly once.
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
        } else {
            EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
        }
        cache().update();
        EXPECT_EQ(order.size(), 2u);
        EXPECT_FALSE(cache().isLoading());
    }
}

TEST_F(TextureLoadingTest, DamagedPictureDecodedInTheBackgroundIsReportedAndTransparent) {
    const std::string path = writeNoisePng("damaged.png", 64, 7);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header survives, the image data is cut short.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    cache().setBackgroundLoading(true);
    std::shared_ptr<Texture> texture = cache().addImage("damaged.png");
    EXPECT_EQ(texture->getPixelsWide(), 64);
    const std::vector<uint8_t>& pixels = texture->getPixels();
    ASSERT_EQ(pixels.size(), size_t(64 * 64 * 4));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_NE(texture->getLoadError().find(path), std::string::npos) << texture->getLoadError();
}

// A host's decoder that answers only when its poll is told to, on the game thread, as the browser's does.
class HandInDecoder : public PictureDecoder {
public:
    explicit HandInDecoder(std::vector<std::shared_ptr<PendingPixels>>& started) : mStarted(started) {}
    void start(std::shared_ptr<PendingPixels> pending) override { mStarted.push_back(std::move(pending)); }
    void poll() override {
        if (polled) polled();
    }
    std::function<void()> polled;

private:
    std::vector<std::shared_ptr<PendingPixels>>& mStarted;
};

TEST_F(TextureLoadingTest, HostDecoderHandsPixelsInDuringUpdateAndAPictureNeededFirstIsDecodedHere) {
    writePng("a.png", 2, 1, [](int, int) { return Color4B(1, 2, 3, 255); });
    writePng("b.png", 2, 1, [](int, int) { return Color4B(40, 50, 60, 255); });
    std::vector<std::shared_ptr<PendingPixels>> started;
    auto owned = std::make_unique<HandInDecoder>(started);
    HandInDecoder* decoder = owned.get();
    cache().setUploadQueue(true);  // as a GPU backend has it: pixels are premultiplied for the upload
    cache().setBackgroundDecoder(std::move(owned));
    std::vector<std::string> called;
    cache().addImageAsync("a.png", [&](std::shared_ptr<Texture> texture) {
        called.push_back("a");
        // The pixels the decoder handed in, premultiplied, not the file's.
        ASSERT_NE(texture->getPremultipliedPixels(), nullptr);
        EXPECT_EQ(*texture->getPremultipliedPixels(), (std::vector<uint8_t>{100, 50, 0, 128, 0, 0, 0, 0}));
    });
    std::shared_ptr<Texture> b = cache().addImage("b.png");
    ASSERT_EQ(started.size(), 2u);
    cache().update();
    EXPECT_TRUE(called.empty());
    EXPECT_TRUE(cache().isLoading());

    decoder->polled = [&] { EXPECT_TRUE(started[0]->offer(Image{2, 1, {200, 100, 0, 128, 9, 9, 9, 0}})); };
    cache().update();
    EXPECT_EQ(called, std::vector<std::string>{"a"});

    // b is needed before its decoder answered: the game thread decodes it, and the late answer is dropped.
    const unsigned long late = Texture::lateDecodes();
    ASSERT_NE(b->getPremultipliedPixels(), nullptr);
    EXPECT_EQ((*b->getPremultipliedPixels())[0], 40);
    EXPECT_EQ(Texture::lateDecodes(), late + 1);
    EXPECT_FALSE(started[1]->offer(Image{2, 1, std::vector<uint8_t>(8, 0)}));
    decoder->polled = nullptr;
    cache().update();
    cache().endUploadFrame();
    while (cache().nextToUpload()) {
    }
    EXPECT_FALSE(cache().isLoading());
    cache().setUploadQueue(false);
}

TEST_F(TextureLoadingTest, DroppedPixelsOfAFileComeBackAndRuntimePicturesKeepTheirs) {
    writePng("c.png", 3, 3, [](int x, int y) { return Color4B(uint8_t(x * 10), uint8_t(y * 10), 7, 255); });
    std::shared_ptr<Texture> file = cache().addImage("c.png");
    const std::vector<uint8_t> before = file->getPixels();
    file->dropPixels();
    EXPECT_FALSE(file->hasPixelCopy());
    EXPECT_EQ(file->getPixels(), before);

    auto made = std::make_shared<Texture>("made", 1, 1, std::vector<uint8_t>{9, 8, 7, 6});
    made->dropPixels();
    EXPECT_TRUE(made->hasPixelCopy());
    EXPECT_EQ(made->getPixels(), (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST_F(TextureLoadingTest, FinishedSceneChangeReleasesWhatOnlyTheOldSceneUsed) {
    writePng("old.png", 4, 4, [](int, int) { return Color4B(1, 1, 1, 255); });
    writePng("new.png", 4, 4, [](int, int) { return Color4B(2, 2, 2, 255); });
    qptest::writeFixtureSheet(dir.path(), "old_sheet.plist", {"old_a", "old_b"}, 4, 4);
    qptest::writeFixtureSheet(dir.path(), "new_sheet.plist", {"new_a", "new_b"}, 4, 4);
    auto* frames = SpriteFrameCache::getInstance();
    Harness harness;

    harness.runScene(Scene::create());
    Scene* old = sceneShowing({"old.png"});
    frames->addSpriteFramesWithFile("old_sheet.plist");
    old->addChild(Sprite::createWithSpriteFrameName("old_a"));
    Director::getInstance()->replaceScene(TransitionFade::create(0.1f, old));
    harness.step(20);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), old);
    EXPECT_NE(cache().getTextureForKey("old.png"), nullptr);

    // The new scene loads its sheet but holds none of its frames yet: a frame it asks for later must
    // still be there.
    Scene* next = sceneShowing({"new.png"});
    frames->addSpriteFramesWithFile("new_sheet.plist");
    Director::getInstance()->replaceScene(TransitionFade::create(0.1f, next));
    harness.step(20);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);

    EXPECT_EQ(cache().getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache().getTextureForKey("new.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("old_a"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("old_sheet.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("new_b"), nullptr);
    // A released sheet asked for again is read again, whole.
    frames->addSpriteFramesWithFile("old_sheet.plist");
    EXPECT_NE(frames->getSpriteFrameByName("old_b"), nullptr);
}

TEST_F(TextureLoadingTest, RemovingUnusedFramesOfASheetLetsItLoadAgainWhole) {
    qptest::writeFixtureSheet(dir.path(), "sheet.plist", {"kept", "dropped"}, 4, 4);
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheet.plist");
    RefPtr<SpriteFrame> held(frames->getSpriteFrameByName("kept"));
    AutoreleasePool::getInstance().clear();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("dropped"), nullptr);
    frames->addSpriteFramesWithFile("sheet.plist");
    EXPECT_NE(frames->getSpriteFrameByName("dropped"), nullptr);
}

}  // namespace
