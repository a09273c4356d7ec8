// The area module of everything fixed on screen over the map: the area, collection, capsule machine and
// other buttons along the bottom, the notice marks of the collection and the capsule machine, the heart
// gauge, the area selector (with a screen-wide layer that closes it), the option dialog and the notice
// that a reserved talk waits. While the map moves the buttons, marks and gauge fade to a quarter so the
// map shows through; they still work. Esc or back closes the top dialog, else the selector.
#pragma once

#include <array>
#include <vector>

#include "area/AreaModule.h"
#include "engine/input/Touch.h"

#include "engine/math/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class AlertDialog;
class Stamina;
class TouchLayer;
class TouchSprite;

namespace area {

class AreaOptionDialog;
class AreaSelectNode;

class AreaUi : public AreaModule {
public:
    static constexpr const char* kAreaButtonFile = "image/area/ui/button_area.png";
    static constexpr const char* kCollectionButtonFile = "image/area/ui/button_collection.png";
    static constexpr const char* kGachaButtonFile = "image/area/ui/button_gacha.png";
    static constexpr const char* kOtherButtonFile = "image/area/ui/button_other.png";
    static constexpr const char* kMarkFile = "image/common/util/exclamation_mark.png";

    static constexpr float kButtonY = 170;
    static constexpr float kAreaButtonX = 70;
    static constexpr float kCollectionButtonX = 195;
    static constexpr float kGachaButtonX = 320;
    // The other button sits this far from the right edge of the visible screen.
    static constexpr float kOtherButtonInset = 70;
    static constexpr float kMarkOffset = 37;
    // How far from the fixed interface what stands on the map keeps, so that nothing of it touches.
    static constexpr float kClearance = 10;

    static constexpr int kCloseLayerZOrder = 0;
    static constexpr int kButtonZOrder = 1;
    static constexpr int kDialogZOrder = 3;

    // The fade while the map moves: to a quarter, and back, in 0.25 s.
    static constexpr int kFadeTag = 100;
    static constexpr float kFadeDuration = 0.25f;
    static constexpr uint8_t kHiddenOpacity = 63;
    static constexpr uint8_t kShownOpacity = 255;

    explicit AreaUi(AreaParam* param);
    ~AreaUi() override;

    // The capsule machine's mark follows the daily free draw, which can come at any moment.
    void update() override;
    // Repeated requests change nothing.
    void showUi();
    void hideUi();
    // Brings both notice marks up to date (after a lock has opened and brought new characters).
    void refleshUi();
    // The notice that a reserved talk waits with this character; closing it ends the reservation.
    void showDialogFirstOnTalkOpen(int charaId);
    // Esc or back: closes the top dialog, else the open selector.
    void onBackKey();
    // The screen rectangles the fixed interface keeps for itself, each widened by kClearance: the four
    // buttons along the bottom, their two marks (whether shown or not) and the heart gauge.
    std::vector<eng::Rect> getCoveredRects() const;
    // Whether a screen rectangle overlaps one of them: a resident there would be hidden, its tap taken
    // by a button and its mark mixed with the buttons' own.
    bool isCovering(const eng::Rect& screenRect) const;

    bool isShown() const { return mIsShown; }
    int getRefreshCount() const { return mRefreshCount; }
    int getTalkOpenNoticeCharaId() const { return mTalkOpenNoticeCharaId; }

    TouchSprite* getAreaButton() const { return mAreaButton; }
    TouchSprite* getCollectionButton() const { return mCollectionButton; }
    TouchSprite* getGachaButton() const { return mGachaButton; }
    TouchSprite* getOtherButton() const { return mOtherButton; }
    eng::Sprite* getCollectionMark() const { return mCollectionMark; }
    eng::Sprite* getGachaMark() const { return mGachaMark; }
    Stamina* getStamina() const { return mStamina; }
    TouchLayer* getCloseLayer() const { return mCloseLayer; }
    AreaSelectNode* getSelectNode() const { return mSelectNode; }
    AreaOptionDialog* getOptionDialog() const { return mOptionDialog; }
    // The nodes that fade while the map moves.
    std::array<eng::Node*, 7> getFadingNodes() const;

private:
    TouchSprite* addButton(const char* file, float x);
    eng::Sprite* addMark(const TouchSprite* button);
    void buildSelector();
    void buildOptionDialog();
    void setSelectorVisible(bool visible);
    void fadeTo(uint8_t opacity);

    TouchLayer* mCloseLayer = nullptr;
    TouchSprite* mAreaButton = nullptr;
    TouchSprite* mCollectionButton = nullptr;
    TouchSprite* mGachaButton = nullptr;
    TouchSprite* mOtherButton = nullptr;
    eng::Sprite* mCollectionMark = nullptr;
    eng::Sprite* mGachaMark = nullptr;
    Stamina* mStamina = nullptr;
    AreaSelectNode* mSelectNode = nullptr;
    AreaOptionDialog* mOptionDialog = nullptr;
    bool mIsShown = true;
    int mRefreshCount = 0;
    int mTalkOpenNoticeCharaId = -1;
};

}  // namespace area
