// The headless test harness.
#include "engine/headless/Harness.h"

#include <cmath>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Drives an Embedding by hand and inspects the result through the global Director. Input and
// frames go in through mGame, and the stepping methods all end in its frame(). Queries walk the
// running scene and then the notification node with collect(), or read the director's draw list.
// The walk tests a node before its children and sorts them first, so a parent precedes its
// descendants in the results.
void collect(Node* node, const std::function<bool(const Node*)>& predicate, std::vector<Node*>& out) {
    if (predicate(node)) out.push_back(node);
    node->sortAllChildren();
    for (Node* child : node->getChildren()) collect(child, predicate, out);
}
// The test decides what runs; launching starts nothing.
class EmptyApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

Harness::Harness(Size frameSize) {
    EmbedConfig config;
    config.surface = frameSize;
    mGame = std::make_unique<Embedding>(std::make_unique<EmptyApplication>(), std::move(config));
}

Harness::Harness(std::unique_ptr<Embedding> game) : mGame(std::move(game)) {}

// The embedding goes first, so whatever its teardown autoreleases is already in the pool when the
// pool is cleared.
Harness::~Harness() {
    mGame.reset();
    AutoreleasePool::getInstance().clear();
}

void Harness::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    step();
}

Scene* Harness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) mGame->frame(kFrame);
}

void Harness::stepDt(float dt) {
    mGame->frame(dt);
}

void Harness::advance(float seconds) {
    // The small subtraction absorbs float rounding: 0.5 s gives 30 frames even if the division
    // lands a hair above 30, while 0.51 s (30.6) rounds up to 31. Zero or negative time steps
    // nothing.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f)));
}

// Tests before each step and once more after the last, so a condition that already holds costs no
// frame and one met by the final frame still counts.
bool Harness::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void Harness::dispatch(TouchPhase phase, int id, Vec2 location) {
    mGame->touchesInDesign(phase, {TouchPoint{id, location}});
}

void Harness::touchBegan(int id, Vec2 location) {
    dispatch(TouchPhase::Began, id, location);
}
void Harness::touchMoved(int id, Vec2 location) {
    dispatch(TouchPhase::Moved, id, location);
}
void Harness::touchEnded(int id, Vec2 location) {
    dispatch(TouchPhase::Ended, id, location);
}
void Harness::touchCancelled(int id, Vec2 location) {
    dispatch(TouchPhase::Cancelled, id, location);
}

void Harness::tap(Vec2 location, int framesHeld) {
    touchBegan(0, location);
    step(framesHeld);
    touchEnded(0, location);
}

void Harness::drag(Vec2 from, Vec2 to, int moves) {
    touchBegan(0, from);
    for (int i = 1; i <= moves; ++i) {
        step();
        // With 5 moves over 100 units the touch visits 20, 40, 60, 80 and 100, so it has reached
        // the target before the release. With no moves the loop is skipped and nothing is divided.
        touchMoved(0, from + (to - from) * (float(i) / float(moves)));
    }
    touchEnded(0, to);
}

void Harness::key(KeyCode k) {
    mGame->key(k, true);
    mGame->key(k, false);
}

std::vector<Node*> Harness::findAll(const std::function<bool(const Node*)>& predicate) const {
    std::vector<Node*> out;
    if (Scene* scene = runningScene()) collect(scene, predicate, out);
    // Overlay matches follow the scene's, so findByName and findByTag prefer a node of the scene
    // when both trees have a match.
    if (Node* overlay = Director::getInstance()->getNotificationNode()) collect(overlay, predicate, out);
    return out;
}

Node* Harness::findByName(const std::string& name) const {
    auto found = findAll([&](const Node* n) { return n->getName() == name; });
    return found.empty() ? nullptr : found.front();
}

Node* Harness::findByTag(int tag) const {
    auto found = findAll([&](const Node* n) { return n->getTag() == tag; });
    return found.empty() ? nullptr : found.front();
}

std::string Harness::textOf(const Node* node) {
    auto* label = dynamic_cast<const Label*>(node);
    return label ? label->getString() : std::string();
}

std::vector<Node*> Harness::labelsContaining(const std::string& part) const {
    return findAll([&](const Node* n) {
        auto* label = dynamic_cast<const Label*>(n);
        // An empty part is found in any text, so it selects every label on screen.
        return label && label->getString().find(part) != std::string::npos && isOnScreen(n);
    });
}

bool Harness::isOnScreen(const Node* node) const {
    if (!node || !node->isRunning()) return false;
    const Node* top = node;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    // The walk left the root of the node's tree in top; a subtree attached to neither the scene
    // nor the overlay fails here.
    if (top != runningScene() && top != Director::getInstance()->getNotificationNode()) return false;
    // Displayed opacity through the ancestors that cascade it.
    unsigned opacity = node->getOpacity();
    // Stops at the first ancestor that does not cascade. Integer division rounds down: 100 under
    // 128 gives 50, but 1 under 128 gives 0 and counts as invisible.
    for (const Node* p = node->getParent(); p && p->isCascadeOpacityEnabled(); p = p->getParent())
        opacity = opacity * p->getOpacity() / 255;
    return opacity > 0;
}

const DrawList& Harness::drawList() const {
    return Director::getInstance()->getDrawList();
}

std::vector<const DrawCommand*> Harness::commandsOf(const Node* node) const {
    std::vector<const DrawCommand*> out;
    // The pointers refer into the director's own list, so they hold only while its commands stay
    // unchanged.
    for (const auto& c : drawList().commands)
        if (c.node == node) out.push_back(&c);
    return out;
}

HeadlessAudio& Harness::audio() const {
    // The cast is unchecked: call this only while the installed backend is a HeadlessAudio.
    return static_cast<HeadlessAudio&>(Audio::backend());
}

}  // namespace eng
