// The way out of a play.
#include "puzzle/PuzzleRoutes.h"

#include "audio/AudioManager.h"
#include "display/SceneUtil.h"
#include "engine/scene/Director.h"

// Holds two scene makers and uses one of them to leave a play. Each accessor returns a reference
// to its own static, empty until someone assigns it, and leave picks between them by isTutorial.
PuzzleRoutes::SceneMaker& PuzzleRoutes::areaScene() {
    static SceneMaker maker;
    return maker;
}

PuzzleRoutes::SceneMaker& PuzzleRoutes::tutorialAreaScene() {
    static SceneMaker maker;
    return maker;
}

void PuzzleRoutes::leave(bool isTutorial) {
    const SceneMaker& maker = isTutorial ? tutorialAreaScene() : areaScene();
    if (!maker) {
        AudioManager::getInstance()->stopAll();
        eng::Director::getInstance()->requestQuit();
        return;
    }
    // The sound is stopped by the callback given to the scene change; the quit branch has no such
    // change and stops it directly.
    SceneUtil::replaceScene(maker(), [] { AudioManager::getInstance()->stopAll(); });
}
