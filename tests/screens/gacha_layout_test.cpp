// The capsule machine on the shipped content, before, during and after a draw and in the dialogs of its
// video: every label lies inside the picture it is written on, and every button lies on screen, drawn
// over everything else.
#include "ScreenFixture.h"
#include "bridge/AdvertiseManager.h"
#include "collection/CharacterDetailNode.h"
#include "gacha/GachaEffectNode.h"
#include "gacha/GachaListNode.h"
#include "gacha/GachaResultNode.h"
#include "gacha/SceneGacha.h"
#include "ui/AlertDialog.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace screentest {
namespace {

using GachaLayout = ScreenTest;

TEST_F(GachaLayout, BeforeDuringAndAfterADrawAndInTheDialogsOfItsVideo) {
    eng::Scene* scene = SceneGacha::createScene({1});
    run(scene);
    SceneGacha* gacha = SceneGacha::find(scene);
    gacha::GachaListNode* list = gacha->getListNode();
    expectLabelsInside("the machine");
    expectButtonsOnTop("the machine");

    tap(list->getPageUpButton(), 60);
    expectLabelsInside("the machine's next page");
    expectButtonsOnTop("the machine's next page");
    tap(list->getPageDownButton(), 60);

    tap(list->getFreeButton(), 1);
    stepUntil([&] { return mHarness->isOnScreen(gacha->getEffectNode()); });
    mHarness->step(30);
    expectLabelsInside("the capsule falling");
    expectButtonsOnTop("the capsule falling");

    stepUntil([&] { return mHarness->isOnScreen(gacha->getResultNode()); });
    mHarness->step(30);
    expectLabelsInside("the drawn character");
    expectButtonsOnTop("the drawn character");

    tap(gacha->getResultNode()->getDetail()->getCloseButton(), 60);
    expectLabelsInside("the machine after a draw");
    expectButtonsOnTop("the machine after a draw");

    // The day's free draw is used: the next one is behind a video.
    auto* ads = AdvertiseManager::getInstance();
    tap(list->getVideoButton(), 30);
    ads->jniCallbackNoLoadGacha();
    mHarness->step(60);
    ASSERT_TRUE(mHarness->isOnScreen(list->getErrorDialog()));
    expectLabelsInside("no video for a capsule");
    expectButtonsOnTop("no video for a capsule", list->getErrorDialog());
    tap(KeyTouch::buttonsIn(list->getErrorDialog()).front(), 60);
    tap(list->getVideoButton(), 30);
    ads->jniCallbackRewardedGacha();
    ads->jniCallbackCloseGacha();
    mHarness->step(60);
    ASSERT_TRUE(mHarness->isOnScreen(list->getThanksDialog()));
    expectLabelsInside("the thanks for a capsule's video");
    expectButtonsOnTop("the thanks for a capsule's video", list->getThanksDialog());
}

}  // namespace
}  // namespace screentest
