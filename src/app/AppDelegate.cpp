// Start-up of the game on any backend.
#include "app/AppDelegate.h"

#include <iostream>

#include "app/SceneTitle.h"
#include "area/AreaLocation.h"
#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "bridge/AnalyzeManager.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "display/SceneUtil.h"
#include "display/ShaderManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"

namespace {
constexpr float kDesignWidth = 750.0f;
constexpr float kDesignHeight = 1334.0f;
// The volumes before the player (or the first data version) has stored any.
constexpr float kDefaultVolume = 0.5f;
}  // namespace

void AppDelegate::applyDesignResolution() {
    auto* director = eng::Director::getInstance();
    const eng::Size design(kDesignWidth, kDesignHeight);
    director->setDesignResolutionSize(design.width, design.height,
                                      eng::fixedHeightWhenWider(director->getFrameSize(), design));
}

void AppDelegate::startSceneServices() {
    eng::Label::setDefaultFontFile("fonts/uzura.ttf");
    AdvertiseManager::getInstance()->initialize();
    AnalyzeManager::getInstance()->initialize();
    ShaderManager::getInstance()->initialize();
    MaskManager::getInstance()->initialize();
    area::AreaLocation::initialize();
}

AppDelegate::~AppDelegate() {
    try {
        SqliteManager::getInstance()->setWriteInBackground(false);
    } catch (const std::exception& e) {
        // A destructor cannot throw: what could not be committed is said (it was rolled back whole).
        std::cerr << "error: " << e.what() << "\n";
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A host with threads for the settings' disk writes has them for the database's commits too.
    SqliteManager::getInstance()->setWriteInBackground(
        eng::UserDefault::getInstance()->isWritingInBackground());
    auto* director = eng::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    applyDesignResolution();
    director->setContentScaleFactor(1.0f);
    startSceneServices();
    SceneUtil::setTitleMaker([] { return SceneTitle::createScene(); });
    // The first scene shows once every sound is loaded; until then the engine shows nothing.
    AudioManager::getInstance()->initialize([this] { onSoundsLoaded(); });
    return true;
}

void AppDelegate::onSoundsLoaded() {
    auto* settings = UserDefaultManager::getInstance();
    auto* audio = AudioManager::getInstance();
    audio->setBgmVolume(settings->getFloat(UserDefaultManager::BGM_VOLUME, kDefaultVolume));
    audio->setSeVolume(settings->getFloat(UserDefaultManager::SE_VOLUME, kDefaultVolume));
    if (mStartAction) {
        mStartAction();
        return;
    }
    eng::Director::getInstance()->runWithScene(SceneTitle::createScene());
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseAll();
    SqliteManager::getInstance()->flushWrites();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    AudioManager::getInstance()->resumeAll();
}
