// Scene changes through a fade.
#include "display/SceneUtil.h"

#include <utility>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
std::function<eng::Scene*()>& titleMaker() {
    static std::function<eng::Scene*()> make;
    return make;
}
}  // namespace

void SceneUtil::replaceScene(eng::Scene* scene) {
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeDuration, scene));
}

void SceneUtil::replaceScene(eng::Scene* scene, const std::function<void()>& callback) {
    if (!scene) return;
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
    if (titleMaker()) replaceScene(titleMaker()());
}
