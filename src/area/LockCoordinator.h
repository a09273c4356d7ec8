// The area module of the locks: every closed lock stands as a padlock with its star counter, the map
// behind it under clouds. Only the next lock opens, once the area's stars reach its number: it shrinks,
// its clouds fade, and its stages and characters are stored in one transaction and appear at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

namespace eng {
class Sprite;
}

namespace area {

class LockNode;

class LockCoordinator : public AreaModule {
public:
    static constexpr const char* kCloudSheetFile = "image/area/lock/area_cloud.plist";
    static constexpr int kCloudZOrder = 4;
    static constexpr int kLockZOrder = 5;
    static constexpr int kDialogZOrder = 3;
    static constexpr uint8_t kTargetCloudOpacity = 153;
    static constexpr uint8_t kOtherCloudOpacity = 229;
    static constexpr float kCloudFadeSeconds = 1.0f;

    explicit LockCoordinator(AreaParam* param);

    void update() override;

    // The click event of every padlock: acts on the next lock.
    void open(int lockNo);
    // The padlock has shrunk: hide it and fade its clouds.
    void finishOpenEffect(int lockNo);
    // Stores the opening and refreshes the map; runs when the clouds have faded.
    void updateOpenData();
    // Whether the screen point lies under a visible cloud.
    bool isLockPosition(const eng::Vec2& screenPoint) const;

    const std::vector<LockNode*>& getLockNodes() const { return mLockNodes; }
    const std::map<int, std::vector<eng::Sprite*>>& getCloudMap() const { return mCloudMap; }

protected:
    void _touchBegan(eng::Touch*) override {}
    void _touchMoved(eng::Touch*) override {}
    void _touchEnded(eng::Touch*) override {}

private:
    void showNotEnoughDialog();
    void showOpenedDialog(const std::vector<int>& charaIds);
    std::string describeLock(int lockNo) const;

    std::vector<LockNode*> mLockNodes;  // the front is the next lock's; held by the field layer
    std::map<int, std::vector<eng::Sprite*>> mCloudMap;
};

}  // namespace area
