// The collection scene: a tiled background, the lists with their tabs, and the detail panel for a
// tapped character on top. Its back button returns to the area map.
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

class CharacterDetailNode;
namespace collection {
class CollectionListNode;
}

class SceneCollection : public eng::Layer {
public:
    static constexpr const char* kBackgroundFile = "image/collection/collection_bgparts01.png";

    // A new collection scene; the characters its lists show as new are no longer new from the next visit.
    static eng::Scene* createScene();
    // The layer of a scene made by createScene, or null.
    static SceneCollection* find(eng::Node* scene);
    // Leaves for the area map.
    static void replaceToArea();

    // The background; the lists, the detail panel and the keys come with makeScene.
    bool init() override;
    // Builds the lists and the detail panel in parts through `later` (at once when it is empty).
    void makeScene(const eng::BuildLater& later = {});
    // Esc or Back acts as a tap: it closes the top dialog, then the detail panel, then leaves.
    void onKeyPressed(eng::KeyCode key);

    collection::CollectionListNode* getListNode() const { return mListNode; }
    CharacterDetailNode* getDetail() const { return mDetail; }

    SceneCollection() = default;

private:
    collection::CollectionListNode* mListNode = nullptr;
    CharacterDetailNode* mDetail = nullptr;
};
