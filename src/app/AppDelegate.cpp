// Start-up of the game on any backend.
#include "app/AppDelegate.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
constexpr float kDesignWidth = 750.0f;
constexpr float kDesignHeight = 1334.0f;
}  // namespace

void AppDelegate::applyDesignResolution() {
    auto* director = eng::Director::getInstance();
    eng::Size frame = director->getFrameSize();
    bool wider = frame.width / frame.height > kDesignWidth / kDesignHeight;
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      wider ? eng::ResolutionPolicy::FixedHeight : eng::ResolutionPolicy::ShowAll);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    applyDesignResolution();
    director->setContentScaleFactor(1.0f);
    // Until the title scene exists the game shows an empty scene.
    director->runWithScene(eng::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
