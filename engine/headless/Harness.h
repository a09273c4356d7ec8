// Drives the engine without a window, through the embedding: boots a scene, steps exact frames, injects
// touches and keys in design units, finds nodes and reads what the last frame drew. Tests and tools use it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/embed/Embedding.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"

namespace eng {

class Node;
class Scene;

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Makes an embedding of an application that starts nothing: a fresh director with a frame of the given
    // size and the 750 x 1334 design resolution (fixed height when the frame is wider than 750:1334,
    // show-all otherwise), and the recording audio backend. The file access keeps its folders.
    explicit Harness(Size frameSize = Size(750, 1334));
    // Drives an embedding made elsewhere: a whole application launched through its own embedding (a bot
    // that plays the real game from its start).
    explicit Harness(std::unique_ptr<Embedding> game);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs the scene at once (no transition) and steps one frame so it has drawn.
    void runScene(Scene* scene);
    Scene* runningScene() const;

    void step(int frames = 1);    // frames of exactly 1/60 s
    void stepDt(float dt);        // one frame of any length
    void advance(float seconds);  // whole frames of 1/60 s covering the time
    // Steps frames until the condition holds; false when it still fails after maxFrames.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 6000);

    // Touches in design units (y up). Each injects the event; no frame is stepped.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Press and release in place (touch id 0), with `framesHeld` frames in between.
    void tap(Vec2 location, int framesHeld = 1);
    // Press at `from`, move in `moves` equal steps (one frame each) to `to`, release there.
    void drag(Vec2 from, Vec2 to, int moves = 5);
    void key(KeyCode key);  // press and release

    // Search the running scene (depth first, draw order).
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    std::vector<Node*> findAll(const std::function<bool(const Node*)>& predicate) const;
    template <typename T>
    std::vector<T*> findAllOfType() const {
        std::vector<T*> out;
        for (Node* found : findAll([](const Node* n) { return dynamic_cast<const T*>(n) != nullptr; }))
            out.push_back(static_cast<T*>(found));
        return out;
    }
    // The text of a label ("" for any other node), and the labels on screen whose text contains `part`.
    static std::string textOf(const Node* node);
    std::vector<Node*> labelsContaining(const std::string& part) const;
    // True when the node is in the running scene, it and all its ancestors are visible, and its displayed
    // opacity is above zero.
    bool isOnScreen(const Node* node) const;

    // The commands of the last frame, in draw order, and those issued by one node.
    const DrawList& drawList() const;
    std::vector<const DrawCommand*> commandsOf(const Node* node) const;

    HeadlessAudio& audio() const;
    Embedding& embedding() const { return *mGame; }

private:
    void dispatch(TouchPhase phase, int id, Vec2 location);

    std::unique_ptr<Embedding> mGame;
};

}  // namespace eng
