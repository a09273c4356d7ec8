// Scenes and layers: full-screen roots of the scene graph, and the colour layer.
#pragma once

#include <deque>
#include <functional>
#include <type_traits>

#include "engine/scene/BuildLater.h"
#include "engine/scene/Node.h"

namespace eng {

// A scene covers the design area; its bottom-left corner is the design origin.
//
// A scene may leave parts of its build for later frames, so that no single frame builds it whole. With
// spread builds on (hosts that load in the background turn it on), a fade bringing the scene in runs one
// such step a frame during its first half, before the scene enters, and holds its covered middle until
// every step has run, so the scene never shows half built. Off (the headless backend, the tests), a step
// runs as soon as it is added, in the order it always did. A step may split itself: the steps it adds run
// next, in the order added, before the steps that were already waiting, so the order is the same either way.
//
// A step may wait for work done elsewhere (a database write on its own thread): given `ready`, it runs
// only in a frame where `ready` answers true, and the steps after it wait with it, so the fade holds its
// middle without the game thread blocking. finishBuild runs it regardless; the step then waits itself.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    void addBuildStep(std::function<void()> step, std::function<bool()> ready = {});
    bool isBuilt() const { return mBuildSteps.empty(); }
    // Runs the next step left, unless it is not ready yet; false when none was left.
    bool runBuildStep();
    void finishBuild();

    static void setSpreadBuilds(bool on) { msSpreadBuilds = on; }
    static bool isSpreadingBuilds() { return msSpreadBuilds; }

private:
    struct BuildStep {
        std::function<void()> run;
        std::function<bool()> ready;  // empty: ready at once
    };
    // Takes the next step off the queue and runs it.
    void runNextStep();
    std::deque<BuildStep> mBuildSteps;
    size_t mStepsAddedByRunningStep = 0;  // where the running step's own steps go: after those it added
    bool mRunningStep = false;
    static inline bool msSpreadBuilds = false;
};

// A layer is a full-screen node whose origin is the bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour and opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) override;
};

// Fades the running scene out to a colour and the next scene in, over `duration` seconds.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    Scene* getInScene() const { return mInScene; }
    // From the fade's middle on, the incoming scene is the one drawn.
    bool isShowingInScene() const { return mDuration <= 0 || mElapsed >= mDuration / 2; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void update(float dt) override;

private:
    friend class Director;
    void finish();
    // Runs a step of the incoming scene's build, and enters the scene once it is built.
    void buildInScene();
    // What a fade dropped before its end does with the incoming scene: exits it if it had entered.
    void dropInScene();
    static constexpr float kHoldMargin = 1e-4f;  // seconds before the middle where a fade waits
    float mDuration = 0;
    float mElapsed = 0;
    Scene* mInScene = nullptr;
    Scene* mOutScene = nullptr;
    Color3B mFadeColor;
    bool mFinished = false;
    bool mInSceneEntered = false;
};

// The node of type T that is the scene itself or one of its direct children; through a fade, the one in
// the scene the fade brings in. Null when there is none.
template <typename T>
T* findInScene(Node* scene) {
    if (!scene) return nullptr;
    if (auto* self = dynamic_cast<T*>(scene)) return self;
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) return findInScene<T>(fade->getInScene());
    for (Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// A new scene holding one layer of type L: the layer is constructed, its init() runs, then `build` fills
// it (given the scene too when it takes it, to add build steps). Null when init() fails; when init() or
// `build` throws, the layer is freed before the exception leaves, so a scene half built is never shown.
template <typename L, typename Build>
Scene* createSceneWithLayer(Build&& build) {
    Scene* scene = Scene::create();
    L* layer = new L();
    try {
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        if constexpr (std::is_invocable_v<Build, L*, Scene*>)
            build(layer, scene);
        else
            build(layer);
    } catch (...) {
        delete layer;
        throw;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

template <typename L>
Scene* createSceneWithLayer() {
    return createSceneWithLayer<L>([](L*) {});
}

}  // namespace eng
