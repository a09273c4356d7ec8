// The six-page explanation of the area map shown on the player's first visit: the map, its stage
// squares, the locks, the hearts, the characters to talk to and the collection. One process-wide
// instance serves every showing; the close button appears only on the last page.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {
class Node;
}
class PageDialog;

class TutorialArea {
public:
    // The pages in order; the numbers are stable.
    enum eTUTORIAL_PAGE {
        BASE = 0,
        STAGE = 1,
        LOCK = 2,
        STAMINA = 3,
        CHARA = 4,
        COLLECTION = 5,
    };
    static constexpr int kPageCount = 6;
    static constexpr int kZOrder = 40000;
    static constexpr float kPageWidth = 520;
    static constexpr float kPageHeight = 440;
    static constexpr float kPictureY = 275;

    static constexpr const char* kMapPicture = "image/common/tutorial/area_bg_short.png";
    static constexpr const char* kStageSheet = "image/area/stage/area_square.plist";
    static constexpr const char* kLockPicture = "image/area/lock/lock.png";
    static constexpr const char* kCharaPicture = "image/character/chara_002/chara_002_01.png";
    static constexpr const char* kExclamationPicture = "image/common/util/exclamation_mark.png";
    static constexpr const char* kCollectionPictures[4] = {
        "image/character/chara_007/action/chara_007_action_02.png",
        "image/character/chara_014/chara_014_02.png",
        "image/character/chara_004/action/chara_004_action_01.png",
        "image/character/chara_009/chara_009_01.png",
    };

    static TutorialArea* getInstance();
    virtual ~TutorialArea() = default;

    // Asks the texture cache for the pictures the first page shows (its dialog's frame and buttons too).
    static void preloadFirstPage();
    // Opens the explanation in `parent`; the callback runs when its close button is pressed.
    void show(eng::Node* parent, std::function<void()> closed);
    // Builds one page: its picture, its title and its detail text.
    void makeNode(eTUTORIAL_PAGE page, eng::Node* node, const eng::Size& size);

    void makeBaseRule(eng::Node* node, const eng::Size& size);
    void makeStageRule(eng::Node* node, const eng::Size& size);
    void makeLockRule(eng::Node* node, const eng::Size& size);
    void makeStaminaRule(eng::Node* node, const eng::Size& size);
    void makeCharaRule(eng::Node* node, const eng::Size& size);
    void makeCollectionRule(eng::Node* node, const eng::Size& size);

    // The dialog of the latest showing (kept after it has closed), or null.
    PageDialog* getDialog() const { return mDialog.get(); }

private:
    TutorialArea() = default;

    std::function<void()> mClosed;
    eng::RefPtr<PageDialog> mDialog;
};
