// The first-run guide to the rules of play: six pages (slide, collide, clear, special squares, counted
// moves, perfect clear), each with a title, a text and a small looping demonstration.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {
class Node;
}
class PageDialog;

class TutorialPuzzle {
public:
    // The pages in order; the numbers are stable.
    enum eTUTORIAL_PAGE {
        SLIDE_RULE = 0,
        COLLIDE_RULE = 1,
        CLEAR_RULE = 2,
        SQUARE_RULE = 3,
        SLIP_COUNT_RULE = 4,
        PERFECT_RULE = 5,
    };
    static constexpr int kPageCount = 6;
    static constexpr int kZOrder = 40000;
    static constexpr const char* kHandPicture = "image/common/tutorial/hand.png";
    static constexpr const char* kStepCounterPicture = "image/game_main/ui/game_ui_stepcount_base01.png";
    static constexpr const char* kPerfectCounterPicture =
        "image/game_main/ui/game_ui_perfectcount_base01.png";

    static TutorialPuzzle* getInstance();
    virtual ~TutorialPuzzle() = default;

    // Opens the guide in `parent`; the callback runs when its close button (on the last page) is pressed.
    void show(eng::Node* parent, std::function<void()> closed);
    // Builds one page's content.
    void makeNode(eTUTORIAL_PAGE page, eng::Node* node, const eng::Size& size);

    PageDialog* getDialog() const { return mDialog.get(); }

private:
    TutorialPuzzle() = default;

    std::function<void()> mClosed;
    eng::RefPtr<PageDialog> mDialog;
};
