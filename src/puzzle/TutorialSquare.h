// The guide to the square and obstacle kinds: a two-page list with a detail view per kind (opened from
// the pause menu), and a run of detail pages for the kinds a stage shows for the first time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}
class PageDialog;

class TutorialSquare {
public:
    // The kinds with a detail page.
    enum eKIND {
        KIND_GROUND,
        KIND_ROCK,
        KIND_CRACK,
        KIND_JUMP,
        KIND_CRAP,
        KIND_ANIMAL,
    };
    static constexpr int kListTag = 100;
    static constexpr int kDetailTag = 200;
    static constexpr int kZOrder = 40000;
    static constexpr const char* kDottedLine = "image/common/tutorial/parts_dottedline.png";
    static constexpr const char* kDetailButton = "image/common/tutorial/button_detailed_dialog.png";
    static constexpr const char* kBackButton = "image/common/util/button_pagedown_dialog.png";

    static TutorialSquare* getInstance();
    virtual ~TutorialSquare() = default;

    // The list of every kind, two pages, closable on any page.
    void showList(eng::Node* parent);
    // One detail page per kind (squares first), marked new; the callback runs when they are closed.
    void showDetail(eng::Node* parent, const std::vector<StageSquare::eSQUARE_TYPE>& squares,
                    const std::vector<StageBarricade::eBARRICADE_TYPE>& barricades,
                    std::function<void()> closed);

    // The kind a square or barricade type is explained under; throws std::out_of_range for a type the
    // guide does not explain (goal, plain square, no barricade).
    static eKIND kindOfSquare(StageSquare::eSQUARE_TYPE type);
    static eKIND kindOfBarricade(StageBarricade::eBARRICADE_TYPE type);

    // Page builders.
    void makeListPageNode(int page, eng::Node* node, const eng::Size& size);
    void makeDetailPageNode(int index, eng::Node* node, const eng::Size& size);
    // The detail node of a kind (tag 200), laid out for a page of `size`.
    eng::Node* makeDetailNode(eKIND kind, const eng::Size& size);
    // Shows a detail in place of the current list page.
    void changeToDetail(eng::Node* detail);
    // Back from a detail to the list.
    void changeToList();

    PageDialog* getDialog() const { return mDialog.get(); }
    bool isNewMode() const { return mIsNewMode; }

private:
    TutorialSquare() = default;
    void makeShort(eng::Node* list, const eng::Size& size, float y, eKIND kind, const char* picture,
                   const char* nameKey, const char* shortKey);
    eng::Node* makeDetail(const eng::Size& size, eng::Node* demonstration, const char* titleKey,
                          const char* textKey);

    std::function<void()> mClosed;
    eng::RefPtr<PageDialog> mDialog;
    bool mIsNewMode = false;
    std::vector<StageSquare::eSQUARE_TYPE> mSquares;
    std::vector<StageBarricade::eBARRICADE_TYPE> mBarricades;
};
