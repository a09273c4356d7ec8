// The kinds guide: list rows, detail pages and their demonstrations.
#include "puzzle/TutorialSquare.h"

#include <stdexcept>
#include <string>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/TutorialDemo.h"
#include "puzzle/UiPuzzle.h"
#include "text/MsgManager.h"
#include "ui/FlickLayer.h"
#include "ui/NumNode.h"
#include "ui/PageDialog.h"
#include "ui/SlidePageView.h"
#include "ui/TouchSprite.h"

using namespace tutorial_demo;

namespace {

// Builds the guide's pages and plays a small looping scene for each kind. The singleton opens a
// PageDialog, which calls back for each page: a list page gets rows from kListPages, a detail page
// takes its kind from the stored squares and barricades. Both routes meet in makeDetailNode, which
// joins the texts and the demonstration of one kind. From a list, changeToDetail and changeToList
// swap the two views inside the current page by tag. The mode, the dialog and the stored kinds are
// shared by all of this, so they are set before a dialog is created.
constexpr const char* kFont = "fonts/uzura.ttf";
constexpr float kCell = 70.0f;

eng::Label* label(const std::string& text, float size, const eng::Color4B& color, eng::TextHAlignment align) {
    eng::Label* l = eng::Label::createWithTTF(text, kFont, size, eng::Size(), align);
    l->setAnchorPoint(align == eng::TextHAlignment::Left ? eng::Vec2(0, 0.5f) : eng::Vec2(0.5f, 0.5f));
    l->setTextColor(color);
    return l;
}

const eng::Color4B kBlack(0, 0, 0, 255);

// A plain board row: the piece slides right from the first cell.
struct Row {
    // Declared before the piece because members are initialised in this order and the piece needs
    // the board's node.
    Board board;
    Piece piece;
    Row(eng::Node* parent, int cols, const eng::Vec2& center)
        : board(parent, cols, 1, kCell, center), piece(board.node()) {
        piece.node()->setPosition(board.at(0, 0));
    }
};

// Ground stops the piece without a bump; the move onto it counts, a step from ground to ground does not.
eng::Node* groundDemo(const eng::Vec2& center) {
    // The row and the step counter beside it make one strip, centred on the page.
    constexpr int kCols = 5;
    constexpr float kCounterScale = 0.6f;
    // With a counter 60 wide after scaling, the strip is 350 + 12 + 60 = 422: left lies 211 before
    // the centre, the row is centred at left + 175 and the counter at left + 392.
    constexpr float kCounterGap = 12;
    eng::Sprite* counterBase = eng::Sprite::create(UiPuzzle::kStepBase);
    const float rowWidth = kCell * float(kCols);
    const float counterWidth = counterBase->getContentSize().width * kCounterScale;
    const float left = center.x - (rowWidth + kCounterGap + counterWidth) / 2;
    eng::Node* demo = eng::Node::create();
    Row row(demo, kCols, eng::Vec2(left + rowWidth / 2, center.y));
    row.board.put("field_object_nori_01.png", 2, 0);
    row.board.put("field_object_nori_01.png", 3, 0);
    // The scale sits on this parent node, so the base, the badge and the digits shrink together
    // and the offsets below are in unscaled units.
    eng::Node* counter = eng::Node::create();
    counter->setPosition(left + rowWidth + kCounterGap + counterWidth / 2, center.y + 10);
    counter->setScale(kCounterScale);
    demo->addChild(counter);
    counter->addChild(counterBase);
    eng::Node* badge = eng::Node::create();
    badge->setPosition(22, 3);
    counter->addChild(badge);
    badge->addChild(eng::Sprite::create(UiPuzzle::kStepBadge));
    NumNode* number = NumNode::create(UiPuzzle::kStepDigits, 5, -6);
    number->setPosition(0, 23);
    number->setScale(0.75f);
    badge->addChild(number);
    const eng::Vec2 start = row.board.at(0, 0);
    // The number goes from 5 to 4 once for the slide of two cells onto the ground, and stays at 4
    // during the following step from cell 2 to cell 3. Setting 5 first and placing the piece back
    // last lets a repeated pass begin from the same picture.
    loop(row.piece.node(),
         {call([number] { number->updateNum(5); }), eng::DelayTime::create(kPause),
          row.piece.face(GameDefine::RIGHT), slideTo(row.board.at(2, 0), 2), row.piece.faceFront(),
          call([number] { number->updateNum(4); }), eng::DelayTime::create(kPause),
          row.piece.face(GameDefine::RIGHT), eng::MoveTo::create(0.7f, row.board.at(3, 0)),
          row.piece.faceFront(), eng::DelayTime::create(kPause * 2), eng::Place::create(start)});
    return demo;
}

// A rock stops the slide; the piece bumps against it.
eng::Node* rockDemo(const eng::Vec2& center) {
    eng::Node* demo = eng::Node::create();
    Row row(demo, 5, center);
    row.board.put("field_object_wasabi_01.png", 4, 0);
    // The rock is in cell 4, so the slide ends in cell 3, three cells from the start; the second
    // argument of slideTo is that distance and has to change with the target.
    loop(row.piece.node(),
         {eng::DelayTime::create(kPause), row.piece.face(GameDefine::RIGHT), slideTo(row.board.at(3, 0), 3),
          bump(GameDefine::RIGHT), eng::DelayTime::create(kPause), row.piece.faceFront(),
          eng::DelayTime::create(kPause), eng::Place::create(row.board.at(0, 0))});
    return demo;
}

// The piece crosses a crack, which breaks into a hole behind it; the hole then blocks the way back.
eng::Node* crackDemo(const eng::Vec2& center) {
    eng::Node* demo = eng::Node::create();
    Row row(demo, 5, center);
    row.board.put("field_object_wasabi_01.png", 4, 0);
    eng::Sprite* crack = row.board.put("field_object_soysauce_small_01.png", 1, 0);
    // Both pictures share cell 1 from the start and are swapped by visibility alone, so a new pass
    // needs no sprites created or removed.
    eng::Sprite* hole = row.board.put("field_object_soysauce_large_01.png", 1, 0);
    hole->setVisible(false);
    // Returns an action for the sequence. The inner callback copies the two pointers and the flag,
    // since this helper and the function's locals are gone by the time it runs.
    auto setBroken = [crack, hole](bool broken) {
        return call([crack, hole, broken] {
            crack->setVisible(!broken);
            hole->setVisible(broken);
        });
    };
    // The way from cell 0 to cell 3 is cut in two at 1.5, the border between cells 1 and 2, so the
    // crack breaks just as the piece's centre leaves it. On the way back the hole in cell 1 stops
    // the piece in cell 2, after one cell. Starting with setBroken(false) mends the crack for the
    // next pass.
    loop(row.piece.node(),
         {setBroken(false), eng::DelayTime::create(kPause), row.piece.face(GameDefine::RIGHT),
          slideTo(row.board.at(1.5f, 0), 1.5f), setBroken(true), slideTo(row.board.at(3, 0), 1.5f),
          bump(GameDefine::RIGHT), eng::DelayTime::create(kPause), row.piece.face(GameDefine::LEFT),
          slideTo(row.board.at(2, 0), 1), bump(GameDefine::LEFT), eng::DelayTime::create(kPause),
          row.piece.faceFront(), eng::DelayTime::create(kPause), eng::Place::create(row.board.at(0, 0))});
    return demo;
}

// The piece slides onto a jump pad, which throws it over a rock and a hole.
eng::Node* jumpDemo(const eng::Vec2& center) {
    eng::Node* demo = eng::Node::create();
    Row row(demo, 6, center);
    eng::Sprite* pad = row.board.put("field_object_pudding_01.png", 1, 0);
    row.board.put("field_object_wasabi_01.png", 2, 0);
    row.board.put("field_object_soysauce_large_01.png", 3, 0);
    row.board.put("field_object_wasabi_01.png", 5, 0);
    std::vector<eng::SpriteFrame*> frames;
    // The name has a fixed 0 before the number, which fits the frames 01 to 08 used here; a tenth
    // frame would need different padding.
    for (int f = 1; f <= 8; ++f) {
        frames.push_back(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "field_object_pudding_jump_0" + std::to_string(f) + ".png"));
    }
    // Kept by the loop's callback for as long as it runs.
    eng::RefPtr<eng::SpriteFrame> still(pad->getSpriteFrame());
    // Eight frames of 5/60 second take about 0.67 seconds, a little longer than the 0.6 second
    // leap they accompany.
    eng::RefPtr<eng::Animation> animation(eng::Animation::create(frames, 5.0f / 60.0f));
    // The pad runs its animation as an action of its own, so the piece's sequence goes straight on
    // to the leap and both move together. The leap covers three cells, from 1 to 4, over the rock
    // and the hole; the 5-high hop on the spot is the landing. The pad gets its still frame back
    // after the animation, so it does not rest on the last jump frame.
    loop(row.piece.node(),
         {eng::DelayTime::create(kPause), row.piece.face(GameDefine::RIGHT), slideTo(row.board.at(1, 0), 1),
          call([pad, animation, still] {
              pad->runAction(eng::Sequence::create(
                  eng::Animate::create(animation.get()),
                  eng::CallFunc::create([pad, still] { pad->setSpriteFrame(still.get()); })));
          }),
          eng::JumpTo::create(0.6f, row.board.at(4, 0), 80.0f, 1),
          eng::JumpBy::create(0.3f, eng::Vec2(0, 0), 5.0f, 1), eng::DelayTime::create(kPause),
          row.piece.faceFront(), eng::DelayTime::create(kPause), eng::Place::create(row.board.at(0, 0))});
    return demo;
}

// The piece stops in front of the obstacle, then a second flick pushes it one cell on.
eng::Node* crapDemo(const eng::Vec2& center) {
    eng::Node* demo = eng::Node::create();
    Row row(demo, 5, center);
    eng::Sprite* crap = row.board.putAnimated("field_object_chicken", 3, 0);
    // Remembered because the push moves the sprite itself; the first step of each pass puts it
    // back here.
    const eng::Vec2 crapStart = crap->getPosition();
    // The obstacle in cell 3 stops the piece in cell 2. The push to cell 4 is run on the obstacle,
    // not in the piece's sequence, so it happens during the second bump instead of before it. The
    // piece stays in cell 2.
    loop(row.piece.node(),
         {call([crap, crapStart] { crap->setPosition(crapStart); }), eng::DelayTime::create(kPause),
          row.piece.face(GameDefine::RIGHT), slideTo(row.board.at(2, 0), 2), bump(GameDefine::RIGHT),
          eng::DelayTime::create(kPause),
          call([crap, to = row.board.at(4, 0)] { crap->runAction(eng::MoveTo::create(0.3f, to)); }),
          bump(GameDefine::RIGHT), eng::DelayTime::create(kPause * 2), row.piece.faceFront(),
          eng::DelayTime::create(kPause), eng::Place::create(row.board.at(0, 0))});
    return demo;
}

// After each counted move the walking obstacle steps; at the edge, and facing the piece, it turns.
eng::Node* animalDemo(const eng::Vec2& center) {
    eng::Node* demo = eng::Node::create();
    Board board(demo, 4, 2, kCell, center);
    Piece piece(board.node());
    piece.node()->setPosition(board.at(0, 0));
    eng::Node* animal = eng::Node::create();
    board.node()->addChild(animal, 5);
    animal->setScale(kCell / 93.0f);
    // Indexed by the direction's number, so the four directions must have the values 0 to 3, which
    // the loop in face also counts through.
    eng::Sprite* facing[4] = {};
    for (int d : {GameDefine::UP, GameDefine::DOWN, GameDefine::RIGHT, GameDefine::LEFT}) {
        facing[d] = animatedFieldObject("field_object_norimaki_" + std::to_string(d));
        animal->addChild(facing[d]);
    }
    // Copies the array of pointers into the callback, then shows the sprite of the given direction
    // and hides the other three.
    auto face = [facing](GameDefine::eDIRECTION direction) {
        return call([facing, direction] {
            for (int d = 0; d < 4; ++d) facing[d]->setVisible(d == int(direction));
        });
    };
    // The outer lambda may use references because it is called while the list is being built; the
    // inner one runs later and therefore holds copies of the piece and the target. The slide
    // length is fixed at 3, so it fits just the trips between columns 0 and 3.
    auto pieceSlide = [&](int col, GameDefine::eDIRECTION direction) {
        return call([piece, to = board.at(float(col), 0), direction] {
            piece.node()->runAction(
                eng::Sequence::create(piece.face(direction), slideTo(to, 3), piece.faceFront()));
        });
    };
    auto step = [&](int col, int row) {
        return call([animal, to = board.at(float(col), float(row))] {
            animal->runAction(eng::MoveTo::create(0.3f, to));
        });
    };
    // The slides run on the piece, and the main sequence does not wait for them; it has to pause
    // for this same time before the obstacle may react.
    const float slide = 3 * kCellSlide;
    // Runs on the board's node because it directs two actors. The piece goes back and forth in row
    // 0 while the obstacle starts at column 1 of row 1. Two slides bring it to column 2 and then
    // to 3, the last column, where it turns down. The third slide ends with the piece in column 3
    // too, so the obstacle turns left instead of stepping; after the fourth it steps back to
    // column 2. The 0.35 second waits leave room for a 0.3 second step.
    loop(board.node(), {call([animal, home = board.at(1, 1)] { animal->setPosition(home); }),
                        call([piece = piece.node(), home = board.at(0, 0)] { piece->setPosition(home); }),
                        face(GameDefine::RIGHT),
                        eng::DelayTime::create(kPause),
                        pieceSlide(3, GameDefine::RIGHT),
                        eng::DelayTime::create(slide),
                        step(2, 1),
                        eng::DelayTime::create(kPause),
                        pieceSlide(0, GameDefine::LEFT),
                        eng::DelayTime::create(slide),
                        step(3, 1),
                        eng::DelayTime::create(0.35f),
                        face(GameDefine::DOWN),
                        eng::DelayTime::create(kPause),
                        pieceSlide(3, GameDefine::RIGHT),
                        eng::DelayTime::create(slide + 0.35f),
                        face(GameDefine::LEFT),
                        eng::DelayTime::create(kPause),
                        pieceSlide(0, GameDefine::LEFT),
                        eng::DelayTime::create(slide),
                        step(2, 1),
                        eng::DelayTime::create(kPause * 2)});
    return demo;
}

// Holds message keys, not the shown words; makeDetail looks them up through MsgManager.
struct DetailTexts {
    const char* title;
    const char* text;
};

// The switch has no default, so a compiler can warn when a new kind lacks a case; the throw below
// catches a number that is no kind at all. demonstration follows the same pattern, and a new kind
// needs a case in both.
DetailTexts detailTexts(TutorialSquare::eKIND kind) {
    switch (kind) {
        case TutorialSquare::KIND_GROUND:
            return {"square_ground", "tutorial_square_ground_detail"};
        case TutorialSquare::KIND_ROCK:
            return {"square_rock", "tutorial_square_rock_detail"};
        case TutorialSquare::KIND_CRACK:
            return {"square_crack_whole", "tutorial_square_crack_detail"};
        case TutorialSquare::KIND_JUMP:
            return {"square_jump", "tutorial_square_jump_detail"};
        case TutorialSquare::KIND_CRAP:
            return {"barricade_crap", "tutorial_square_crap_detail"};
        case TutorialSquare::KIND_ANIMAL:
            return {"barricade_animal", "tutorial_square_animal_detail"};
    }
    throw std::out_of_range("puzzle guide: no detail for kind " + std::to_string(int(kind)));
}

eng::Node* demonstration(TutorialSquare::eKIND kind, const eng::Vec2& center) {
    switch (kind) {
        case TutorialSquare::KIND_GROUND:
            return groundDemo(center);
        case TutorialSquare::KIND_ROCK:
            return rockDemo(center);
        case TutorialSquare::KIND_CRACK:
            return crackDemo(center);
        case TutorialSquare::KIND_JUMP:
            return jumpDemo(center);
        case TutorialSquare::KIND_CRAP:
            return crapDemo(center);
        case TutorialSquare::KIND_ANIMAL:
            return animalDemo(center);
    }
    throw std::out_of_range("puzzle guide: no demonstration for kind " + std::to_string(int(kind)));
}

// One line of the list. Several rows may lead to the same kind, each with its own picture and
// name.
struct ListRow {
    TutorialSquare::eKIND kind;
    const char* picture;
    const char* nameKey;
    const char* shortKey;
};

// The outer index is the page and the order within it is the order on screen, from the top. The
// crack and the hole are separate rows that open the same KIND_CRACK detail. The length of 2 is
// repeated as the page count in showList and as the range check in makeListPageNode, so the three
// change together.
const std::vector<ListRow> kListPages[2] = {
    {
        {TutorialSquare::KIND_ROCK, "field_object_wasabi_01.png", "square_rock",
         "tutorial_square_rock_short"},
        {TutorialSquare::KIND_GROUND, "field_object_nori_01.png", "square_ground",
         "tutorial_square_ground_short"},
        {TutorialSquare::KIND_JUMP, "field_object_pudding_01.png", "square_jump",
         "tutorial_square_jump_short"},
    },
    {
        {TutorialSquare::KIND_CRACK, "field_object_soysauce_small_01.png", "square_crack",
         "tutorial_square_crack_short"},
        {TutorialSquare::KIND_CRACK, "field_object_soysauce_large_01.png", "square_hole",
         "tutorial_square_hole_short"},
        {TutorialSquare::KIND_CRAP, "field_object_chicken_01.png", "barricade_crap",
         "tutorial_square_crap_short"},
        {TutorialSquare::KIND_ANIMAL, "field_object_norimaki_1_01.png", "barricade_animal",
         "tutorial_square_animal_short"},
    },
};

// The page view's flick area lies over its pages and would take the touch lock from the rows' detail
// buttons; beneath the pages it still gets every touch that misses a button.
void letButtonsTakeTouches(PageDialog* dialog) {
    SlidePageView* view = dialog->getPageView();
    if (!view) return;
    for (eng::Node* child : view->getChildren()) {
        if (dynamic_cast<FlickLayer*>(child)) view->reorderChild(child, -1);
    }
}

}  // namespace

TutorialSquare* TutorialSquare::getInstance() {
    // Created on the first call and never deleted, which is why the button and dialog callbacks
    // can hold a plain this.
    static TutorialSquare* instance = new TutorialSquare();
    return instance;
}

// The accepted types are the same four that UiMenu::isTutorialTargetSquare lets through; a type
// added there without a case here would throw while its page is built.
TutorialSquare::eKIND TutorialSquare::kindOfSquare(StageSquare::eSQUARE_TYPE type) {
    switch (type) {
        case StageSquare::GROUND:
            return KIND_GROUND;
        case StageSquare::ROCK:
            return KIND_ROCK;
        case StageSquare::CRACK:
            return KIND_CRACK;
        case StageSquare::JUMP:
            return KIND_JUMP;
        default:
            throw std::out_of_range("puzzle guide: square type " + std::to_string(int(type)) +
                                    " has no page");
    }
}

TutorialSquare::eKIND TutorialSquare::kindOfBarricade(StageBarricade::eBARRICADE_TYPE type) {
    switch (type) {
        case StageBarricade::CRAP:
            return KIND_CRAP;
        case StageBarricade::ANIMAL:
            return KIND_ANIMAL;
        default:
            throw std::out_of_range("puzzle guide: barricade type " + std::to_string(int(type)) +
                                    " has no page");
    }
}

void TutorialSquare::showList(eng::Node* parent) {
    // Cleared before any detail can be built, because makeDetail reads it to choose between the
    // back button and the "new" label.
    mIsNewMode = false;
    mClosed = nullptr;
    loadSheets();
    PageDialog* dialog = PageDialog::create(
        2, eng::Size(550, 400), nullptr,
        [this](int index, eng::Node* node, const eng::Size& size) { makeListPageNode(index, node, size); },
        PageDialog::Option{true});
    // Needed for the list alone: the pages of showDetail carry no buttons, as makeDetail adds the
    // back button just outside new mode.
    letButtonsTakeTouches(dialog);
    mDialog = dialog;
    dialog->show();
    parent->addChild(dialog, kZOrder);
}

void TutorialSquare::showDetail(eng::Node* parent, const std::vector<StageSquare::eSQUARE_TYPE>& squares,
                                const std::vector<StageBarricade::eBARRICADE_TYPE>& barricades,
                                std::function<void()> closed) {
    // The callback and both lists are stored before the dialog is created, since the page builder
    // and the close handler read them from the members, not from the arguments. The copies also
    // free the caller from keeping its vectors alive. The types must be ones that kindOfSquare and
    // kindOfBarricade accept.
    mClosed = std::move(closed);
    mSquares = squares;
    mBarricades = barricades;
    mIsNewMode = true;
    loadSheets();
    PageDialog* dialog = PageDialog::create(
        int(squares.size() + barricades.size()), eng::Size(550, 450),
        [this] {
            if (mClosed) mClosed();
        },
        [this](int index, eng::Node* node, const eng::Size& size) { makeDetailPageNode(index, node, size); },
        PageDialog::Option{false});
    mDialog = dialog;
    dialog->show();
    parent->addChild(dialog, kZOrder);
}

void TutorialSquare::makeListPageNode(int page, eng::Node* node, const eng::Size& size) {
    if (page < 0 || page > 1) return;
    // All rows hang under one tagged node, so that changeToDetail can hide the whole list and
    // changeToList can bring it back.
    eng::Node* list = eng::Node::create();
    node->addChild(list, 0, kListTag);
    const std::vector<ListRow>& rows = kListPages[page];
    // The rows share the height evenly, whatever their number. Four rows on a page 400 high get
    // 100 each: their centres lie at 350, 250, 150 and 50, and the dotted lines at 300, 200 and
    // 100.
    const float rowHeight = size.height / float(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListRow& row = rows[i];
        makeShort(list, size, size.height - (float(i) + 0.5f) * rowHeight, row.kind, row.picture, row.nameKey,
                  row.shortKey);
        if (i == 0) continue;
        eng::Sprite* line = eng::Sprite::create(kDottedLine);
        line->setPosition(size.width / 2, size.height - float(i) * rowHeight);
        const float width = line->getContentSize().width;
        // Stretches the line to leave 35 free on either side; a picture without width is left
        // alone to avoid dividing by zero.
        if (width > 0) line->setScaleX((size.width - 70) / width);
        list->addChild(line);
    }
}

void TutorialSquare::makeShort(eng::Node* list, const eng::Size& size, float y, eKIND kind,
                               const char* picture, const char* nameKey, const char* shortKey) {
    eng::Node* row = eng::Node::create();
    row->setPosition(0, y);
    list->addChild(row);
    eng::Sprite* sprite = fieldObject(picture);
    sprite->setPosition(40, 0);
    sprite->setScale(0.7f);
    row->addChild(sprite);
    auto* msg = MsgManager::getInstance();
    eng::Label* text =
        label(msg->getMsg(nameKey) + "\r\n" + msg->getMsg(shortKey), 24, kBlack, eng::TextHAlignment::Left);
    text->setPosition(40 + 45, 0);
    row->addChild(text);
    TouchSprite* button = TouchSprite::create(kDetailButton);
    // Level with the kind's name, low enough that the top row's button is not cut by the page's edge.
    button->setPosition(size.width - 90, 15);
    // The detail is built on the click, so a list page runs no demonstrations until one is asked
    // for. The size is captured by copy because the reference is not valid after this call.
    button->setClickEvent([this, kind, size] { changeToDetail(makeDetailNode(kind, size)); });
    row->addChild(button);
}

// Page numbers run through the squares first and then the barricades. With two squares and one
// barricade, index 2 gives barricade 2 - 2 = 0; an index past both lists leaves the page empty.
void TutorialSquare::makeDetailPageNode(int index, eng::Node* node, const eng::Size& size) {
    const int squares = int(mSquares.size());
    if (index < squares) {
        node->addChild(makeDetailNode(kindOfSquare(mSquares[size_t(index)]), size));
    } else if (index - squares < int(mBarricades.size())) {
        node->addChild(makeDetailNode(kindOfBarricade(mBarricades[size_t(index - squares)]), size));
    }
}

eng::Node* TutorialSquare::makeDetailNode(eKIND kind, const eng::Size& size) {
    const DetailTexts texts = detailTexts(kind);
    // The demonstration and the text are placed from the bottom and the title from the top. A page
    // 400 high has its title at 348 and one 450 high at 398, with the demonstration at 245 in
    // both.
    return makeDetail(size, demonstration(kind, eng::Vec2(size.width / 2, 245)), texts.title, texts.text);
}

eng::Node* TutorialSquare::makeDetail(const eng::Size& size, eng::Node* demonstration, const char* titleKey,
                                      const char* textKey) {
    eng::Node* detail = eng::Node::create();
    detail->setTag(kDetailTag);
    detail->addChild(demonstration);
    auto* msg = MsgManager::getInstance();
    if (mIsNewMode) {
        eng::Label* isNew = label(msg->getMsg("tutorial_square_new"), 30, eng::Color4B(230, 40, 40, 255),
                                  eng::TextHAlignment::Center);
        isNew->setPosition(size.width / 2, size.height - 17);
        detail->addChild(isNew);
    } else {
        TouchSprite* back = TouchSprite::create(kBackButton);
        back->setPosition(50, size.height - 48);  // whole inside the page's top edge
        back->setClickEvent([this] { changeToList(); });
        detail->addChild(back);
    }
    eng::Label* title = label(msg->getMsg(titleKey), 34, kBlack, eng::TextHAlignment::Center);
    title->setPosition(size.width / 2, size.height - 52);
    detail->addChild(title);
    eng::Label* text = label(msg->getMsg(textKey), 26, kBlack, eng::TextHAlignment::Center);
    text->setPosition(size.width / 2, 100);
    detail->addChild(text);
    return detail;
}

void TutorialSquare::changeToDetail(eng::Node* detail) {
    PageDialog* dialog = mDialog.get();
    if (!dialog) return;
    eng::Node* page = dialog->getPageNode(dialog->getPageIndex());
    if (!page) return;
    // Fixed while a detail is open, so that changeToList, which asks for the current page again,
    // finds the one whose list was hidden.
    dialog->setSlideFixed(true);
    if (eng::Node* list = page->getChildByTag(kListTag)) list->setVisible(false);
    // Removes an earlier detail first, so a page has at most one node under this tag and
    // changeToList takes away the right one.
    page->removeChildByTag(kDetailTag);
    detail->setVisible(true);
    page->addChild(detail, 1, kDetailTag);
}

// Undoes changeToDetail: the detail is removed, not hidden, and the next click on a row builds a
// fresh one.
void TutorialSquare::changeToList() {
    PageDialog* dialog = mDialog.get();
    if (!dialog) return;
    eng::Node* page = dialog->getPageNode(dialog->getPageIndex());
    if (!page) return;
    page->removeChildByTag(kDetailTag);
    if (eng::Node* list = page->getChildByTag(kListTag)) list->setVisible(true);
    dialog->setSlideFixed(false);
}
