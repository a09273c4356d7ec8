// The area map scene: loads everything the shown area needs into one shared record, builds the
// mediator with its modules on a field layer and a fixed UI layer, and drives them with fixed steps of
// one frame interval and with every touch. The area shown is the setting CURRENT_AREA_ID; the same scene
// serves every area.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace area {
class AreaMediator;
struct AreaParam;
}  // namespace area

class SceneArea : public eng::Layer {
public:
    static constexpr int kFieldLayerZOrder = 0;
    static constexpr int kUiLayerZOrder = 1;

    // A new scene holding a new area layer. Throws std::runtime_error when no area can be shown (no
    // listed area has a progress row).
    static eng::Scene* createScene();
    // The area layer of a scene made by createScene (also while a fade holds it), or null.
    static SceneArea* find(eng::Node* scene);

    bool init() override;
    // Reads the map's data at once (the area is chosen first unless it was); the mediator builds its
    // modules through `later` (see AreaMediator).
    void initArea(const eng::BuildLater& later = {});
    // Everything the map of the area to show needs from the settings and the database, the first visit
    // handled on the way; the layers and the mediator are left to initArea.
    static std::unique_ptr<area::AreaParam> loadParam();
    // The first part of loadParam: the area to show and its progress row. An area's first visit is handed
    // to the database here; its commit may still be on its way when this returns.
    static std::unique_ptr<area::AreaParam> chooseArea();
    // The rest of loadParam, which reads what the first visit wrote (and waits for it when it must).
    static void loadAreaDetails(area::AreaParam& param);
    ~SceneArea() override;

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches);
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches);

    // The area's music: areas 1 to 3 have their own tunes, any other none.
    static int wantedBgmType(int areaId);

    area::AreaMediator* getMediator() const { return mMediator.get(); }
    area::AreaParam* getParam() const { return mParam.get(); }

    SceneArea();

private:
    // The area to show: the setting when it names a listed area the player has opened, else the first
    // such area (and the setting follows it).
    static int chooseAreaId(const std::vector<int>& listedIds, const std::vector<int>& openedIds);

    float mUpdateTime = 0;
    std::unique_ptr<area::AreaMediator> mMediator;
    std::unique_ptr<area::AreaParam> mParam;
};
