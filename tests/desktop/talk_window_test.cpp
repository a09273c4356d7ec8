// A shipped talk in a real window: the counter's closing scene brings both speakers in, puts the effect
// layer in front with the medal and the light, and both speakers call out in narration cards; the
// pictures the content names draw where the talk places them.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShotWindow.h"
#include "content/ContentPackage.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/RecordingHost.h"
#include "support/TestPaths.h"
#include "talk/TalkController.h"
#include "ui/TouchDataManager.h"

namespace {

using qptest::ShotWindow;

bool near(eng::Color4B c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

TEST(TalkWindowTest, TheCountersClosingSceneDrawsItsMedalAndNarrationCards) {
    if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) + "image/common/talk/effect/medal.png"))
        GTEST_SKIP() << "no built pictures in " << QP_BUILD_ASSETS;
    qptest::TempDataDir dir;
    contenttest::installVersions(dir, contenttest::shippedVersions());
    contenttest::bootstrap();
    eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    eng::Harness harness{eng::Size(ShotWindow::kWidth, ShotWindow::kHeight)};
    ShotWindow shots;
    if (std::string why = shots.open("talk window test"); !why.empty()) GTEST_SKIP() << why;
    qptest::ScopedRecordingHost host;
    TouchDataManager::getInstance()->setTouching(false);
    {
        eng::Scene* scene = eng::Scene::create();
        harness.runScene(scene);
        TalkController talk;
        scene->addChild(talk.getRootNode());
        scene->schedule([&](float) { talk.update(); }, 0, "talk");
        talk.startNormal(205, 2, 1, false, [] {});
        // The two speakers' greetings, one tap each; then the effect group and the cards run by themselves.
        for (int line = 0; line < 2; ++line) {
            ASSERT_TRUE(
                harness.stepUntil([&] { return talk.getState() == TalkController::STATE_TALK; }, 600));
            harness.step(120);
            harness.tap(eng::Vec2(375, 900));
        }
        harness.step(360);
        const qptest::Shot shot = shots.render(harness);
        ASSERT_TRUE(shots.renderer().errors().empty()) << shots.renderer().errors().front();

        // The medal has come down to 80 above the effect origin (375, 440): its gold disc, left of the
        // star, 25 below the picture's centre.
        EXPECT_TRUE(near(shot.at(335, 495), 0xff, 0xc9, 0x3c, 40))
            << "medal gold, found " << int(shot.at(335, 495).r) << "," << int(shot.at(335, 495).g) << ","
            << int(shot.at(335, 495).b);
        // The newest line's card sits at the bottom of the speech frames (its centre 85 above 634): cream
        // near its right edge, where the centred text does not reach.
        const eng::Color4B card = shot.at(630, 719);
        EXPECT_TRUE(near(card, 0xff, 0xf1, 0xd6, 40))
            << "narration card, found " << int(card.r) << "," << int(card.g) << "," << int(card.b);
        scene->unschedule("talk");
    }
    TouchDataManager::getInstance()->setTouching(false);
    eng::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
