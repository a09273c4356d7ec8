// Start-up of the game on any backend.
#include "app/AppDelegate.h"

#include "app/AdvertiseManager.h"
#include "app/AnalyzeManager.h"
#include "app/AudioManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {
constexpr float kDesignWidth = 750.0f;
constexpr float kDesignHeight = 1334.0f;
}  // namespace

void AppDelegate::applyDesignResolution() {
    auto* director = eng::Director::getInstance();
    const eng::Size design(kDesignWidth, kDesignHeight);
    director->setDesignResolutionSize(design.width, design.height,
                                      eng::fixedHeightWhenWider(director->getFrameSize(), design));
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    applyDesignResolution();
    director->setContentScaleFactor(1.0f);
    eng::Label::setDefaultFontFile("fonts/uzura.ttf");
    AdvertiseManager::getInstance()->initialize();
    AnalyzeManager::getInstance()->initialize();
    // The first scene shows once every sound is loaded; until the title scene exists it is an empty one.
    AudioManager::getInstance()->initialize([this] {
        if (mStartAction) {
            mStartAction();
            return;
        }
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
    });
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    AudioManager::getInstance()->resumeAll();
}
