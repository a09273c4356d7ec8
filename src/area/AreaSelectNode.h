// The area selector that opens from the area button: one button per area with its star total (a
// complete badge once every stage has two stars); an area the player has not opened shows its disabled
// look and, when tapped, a dialog saying which area's stars open it. Children are placed relative to
// the area button, where the owner puts the node.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

struct Area;
class AlertDialog;
class TouchSprite;
namespace eng {
class Label;
}

namespace area {

struct AreaParam;

class AreaSelectNode : public eng::Node {
public:
    static constexpr const char* kBaseFile = "image/area/ui/to_area/button_select_base.png";
    static constexpr const char* kAreaFileFormat = "image/area/ui/to_area/button_select_area%02d.png";
    static constexpr const char* kAreaDisableFileFormat =
        "image/area/ui/to_area/button_select_disable_area%02d.png";
    static constexpr const char* kStarCompleteFile = "image/area/ui/to_area/footer_star_complete.png";
    static constexpr const char* kStarFile = "image/area/ui/to_area/footer_star.png";
    static constexpr const char* kStarCloseFile = "image/area/ui/to_area/footer_star_close.png";
    // Every stage of an area cleared perfectly: 30 stages, two stars each.
    static constexpr int kCompleteStars = 60;
    static constexpr int kDialogZOrder = 3;

    struct Events {
        std::function<void(int)> selectArea;  // an opened area was chosen (its area id)
    };

    static AreaSelectNode* create(AreaParam* param, const Events& events);

    using eng::Node::init;
    bool init(AreaParam* param);

    // The buttons in the order of the area list.
    const std::vector<TouchSprite*>& getAreaButtons() const { return mAreaButtons; }
    // The star label of each area ("stars/60"), null where the area shows a badge instead.
    const std::vector<eng::Label*>& getStarLabels() const { return mStarLabels; }
    AlertDialog* getNotOpenDialog() const { return mNotOpenDialog; }

    AreaSelectNode() = default;

private:
    void onClickArea(bool opened, const Area& area);
    // The text saying which area's stars open a closed one; empty when another rule opens it.
    static std::string notOpenText(int areaId);

    Events mEvents;
    std::vector<TouchSprite*> mAreaButtons;
    std::vector<eng::Label*> mStarLabels;
    AlertDialog* mNotOpenDialog = nullptr;
};

}  // namespace area
