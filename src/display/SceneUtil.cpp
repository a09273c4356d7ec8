// Scene changes through a fade.
#include "display/SceneUtil.h"

#include <utility>

#include "data/HeldConnection.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
// Wraps scene changes in a fade and keeps the registered title maker in a function-local static,
// so replaceToTitle needs no knowledge of the title scene.
std::function<eng::Scene*()>& titleMaker() {
    static std::function<eng::Scene*()> make;
    return make;
}
}  // namespace

void SceneUtil::replaceScene(eng::Scene* scene) {
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeDuration, scene));
}

eng::BuildLater SceneUtil::buildStepsReading(eng::Scene* scene) {
    // Captures the bare pointer: the returned function must not be called once the scene is gone.
    return [scene](std::function<void()> part) {
        scene->addBuildStep([part = std::move(part)] {
            HeldConnection held;  // built at once, the connection the whole build holds serves the part
            part();
        });
    };
}

void SceneUtil::replaceScene(eng::Scene* scene, const std::function<void()>& callback) {
    if (!scene) return;
    // The timer runs on the incoming scene, not the outgoing one; its 0.75 s is half of the 1.5 s
    // fade.
    scene->runAction(
        eng::Sequence::create({eng::DelayTime::create(kCallbackDelay), eng::CallFunc::create([callback] {
                                   if (callback) callback();
                               })}));
    replaceScene(scene);
}

void SceneUtil::setTitleMaker(std::function<eng::Scene*()> make) {
    titleMaker() = std::move(make);
}

void SceneUtil::replaceToTitle() {
    // The first call fetches the stored function, the last pair of brackets runs it to make the
    // scene.
    if (titleMaker()) replaceScene(titleMaker()());
}
