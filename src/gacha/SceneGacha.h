// The capsule machine scene: the machine pages, the capsule animation and the result panel, and the
// storing of a drawn character. Its back button returns to the area map.
#pragma once

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace gacha {
class GachaEffectNode;
class GachaListNode;
class GachaResultNode;
}  // namespace gacha

class SceneGacha : public eng::Layer {
public:
    struct Data {
        int areaId = 0;  // the area whose machine is shown first
    };

    static eng::Scene* createScene(const Data& data);
    // The layer of a scene made by createScene, or null.
    static SceneGacha* find(eng::Node* scene);
    // Builds the machine pages, the capsule animation and the result panel in parts through `later` (at
    // once when it is empty).
    void makeScene(const Data& data, const eng::BuildLater& later = {});
    // Keys act as taps: Esc or Back closes the top dialog, then the result panel, then leaves; the arrow
    // keys turn the pages.
    void onKeyPressed(eng::KeyCode key);

    // Stores a drawn character in one transaction (owned, met in the area, its opened talks, the new mark
    // already cleared since the result panel shows it at once, and the draw's settings through the
    // settings journal), reports an area's first draw, and answers the stored row.
    static AreaCharaUser updateData(const AreaChara& drawn);
    // Leaves for the area map.
    static void replaceToArea();

    gacha::GachaListNode* getListNode() const { return mListNode; }
    gacha::GachaEffectNode* getEffectNode() const { return mEffectNode; }
    gacha::GachaResultNode* getResultNode() const { return mResultNode; }

    SceneGacha() = default;

private:
    int mAreaId = 0;
    gacha::GachaListNode* mListNode = nullptr;
    gacha::GachaEffectNode* mEffectNode = nullptr;
    gacha::GachaResultNode* mResultNode = nullptr;
};
