// The pause menu of a play with its heart gauge, and the guides the menu opens: the rules guide of the
// first-run stage and the pages that introduce square and obstacle kinds met for the first time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}
class MenuDialog;
class Stamina;

class UiMenu {
public:
    struct Data {
        int playType = 0;  // 0 area stage, 1 talk challenge
        std::string areaNameKey;
        int stage_no = 0;
        int chara_id = -1;
        bool isTutorial = false;
    };
    struct Events {
        std::function<void()> back;       // back to the map
        std::function<void()> playAgain;  // try again
        std::function<void()> closed;     // the menu was closed
    };

    UiMenu(const Data& data, Events events);
    virtual ~UiMenu();
    UiMenu(const UiMenu&) = delete;
    UiMenu& operator=(const UiMenu&) = delete;

    // The owner adds it to its scene layer.
    eng::Node* getNode() const { return mNode.get(); }

    void showMenu();
    void showTutorialPuzzle();
    void showTutorialNewSquare(const std::vector<StageSquare::eSQUARE_TYPE>& squares,
                               const std::vector<StageBarricade::eBARRICADE_TYPE>& barricades);
    // Kinds that get an introduction: every square but the goal and the plain one, every real obstacle.
    static bool isTutorialTargetSquare(int type);
    static bool isTutorialTargetBarricade(int type);

    MenuDialog* getMenuDialog() const { return mMenuDialog; }
    Stamina* getStamina() const { return mStamina; }

private:
    void onMenu(int choice);

    eng::RefPtr<eng::Node> mNode;
    Data mData;
    Events mEvents;
    MenuDialog* mMenuDialog = nullptr;
    Stamina* mStamina = nullptr;
};
