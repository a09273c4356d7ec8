// Scenes, layers, the colour layer and the fade transition between two scenes.
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::addBuildStep(std::function<void()> step, std::function<bool()> ready) {
    if (!step) return;
    if (!msSpreadBuilds) {
        step();
        return;
    }
    if (mRunningStep) {
        const auto at = mBuildSteps.begin() + std::ptrdiff_t(mStepsAddedByRunningStep++);
        mBuildSteps.insert(at, {std::move(step), std::move(ready)});
        return;
    }
    mBuildSteps.push_back({std::move(step), std::move(ready)});
}

void Scene::runNextStep() {
    // Off the queue before it runs, so a step that throws is not run again by the next frame.
    std::function<void()> step = std::move(mBuildSteps.front().run);
    mBuildSteps.pop_front();
    mRunningStep = true;
    mStepsAddedByRunningStep = 0;
    try {
        step();
    } catch (...) {
        mRunningStep = false;
        throw;
    }
    mRunningStep = false;
}

bool Scene::runBuildStep() {
    if (mBuildSteps.empty()) return false;
    const std::function<bool()>& ready = mBuildSteps.front().ready;
    if (!ready || ready()) runNextStep();
    return true;
}

void Scene::finishBuild() {
    while (!mBuildSteps.empty()) runNextStep();
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->init(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) {
    if (!context.list) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Solid;
    c.node = this;
    c.transform = transform;
    c.opacity = opacity;
    c.color = color;
    const Size& s = getContentSize();
    Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i)
        c.quad[i] = Vertex{
            transform.apply(corners[i]), {0, 0}, Color4B(color, opacity), transform.weightAt(corners[i])};
    c.hasClip = context.hasClip;
    c.clip = context.clip;
    fillCommandShader(c);
    context.list->commands.push_back(std::move(c));
}

// ---- fade transition

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (t->init(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    mDuration = duration;
    mInScene = scene;
    mInScene->retain();
    mFadeColor = color;
    return true;
}

TransitionFade::~TransitionFade() {
    if (mInScene) mInScene->release();
    if (mOutScene) mOutScene->release();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    director->getEventDispatcher()->setEnabled(false);
    // The director hands over the outgoing scene before entering the transition.
    if (mOutScene) mOutScene->onExitTransitionDidStart();
    // The incoming scene runs from the start of the fade, so its actions start counting now; one whose
    // build is spread over frames enters once its last step has run.
    if (mInScene->isBuilt()) {
        mInScene->onEnter();
        mInSceneEntered = true;
    }
    scheduleUpdate();
}

void TransitionFade::buildInScene() {
    if (mInSceneEntered) return;
    mInScene->runBuildStep();
    if (!mInScene->isBuilt()) return;
    mInScene->onEnter();
    mInSceneEntered = true;
}

void TransitionFade::dropInScene() {
    if (!mInSceneEntered) return;
    mInScene->onExit();
    mInScene->cleanup();
}

void TransitionFade::update(float dt) {
    if (mFinished) return;
    // Not in the fade's first frame: that one has made the change's request (and the scene's first part).
    if (mElapsed > 0) buildInScene();
    // The new scene shows only once it is built and its pictures are loaded: until then the fade stays
    // just short of its middle, where the screen is fully covered.
    const float half = mDuration / 2;
    if (mElapsed < half && mElapsed + dt >= half &&
        (!mInSceneEntered || TextureCache::getInstance()->isLoading())) {
        mElapsed = std::max(mElapsed, half - kHoldMargin);
        return;
    }
    mElapsed += dt;
    if (mElapsed + 1e-5f >= mDuration) finish();
}

void TransitionFade::finish() {
    mFinished = true;
    if (!mInSceneEntered) {  // a fade too short to hold: what is left of the build runs now
        mInScene->finishBuild();
        mInScene->onEnter();
        mInSceneEntered = true;
    }
    unscheduleUpdate();
    Director::getInstance()->replaceScene(mInScene);
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (mOutScene) {
        mOutScene->onExit();
        mOutScene->cleanup();
    }
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    mInScene->onEnterTransitionDidFinish();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
}

void TransitionFade::visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
                           const Color3B& parentColor) {
    // First half: the old scene under a colour growing opaque; second half: the new scene under it fading.
    float half = mDuration / 2;
    float t = mDuration > 0 ? mElapsed : half * 2;
    Scene* shown = (t < half || !mInScene) ? mOutScene : mInScene;
    float alpha = t < half ? t / half : 1 - (t - half) / half;
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (shown) shown->visit(context, parentTransform, parentOpacity, parentColor);
    if (!context.list) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Solid;
    c.node = this;
    c.opacity = static_cast<uint8_t>(alpha * 255 + 0.5f);
    c.color = mFadeColor;
    Rect r = context.visibleRect;
    Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                       {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i) c.quad[i] = Vertex{corners[i], {0, 0}, Color4B(mFadeColor, c.opacity)};
    context.list->commands.push_back(std::move(c));
}

}  // namespace eng
