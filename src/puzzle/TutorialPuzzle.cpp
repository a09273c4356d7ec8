// The rules guide's pages and their demonstrations.
#include "puzzle/TutorialPuzzle.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/TutorialDemo.h"
#include "puzzle/UiPuzzle.h"
#include "text/MsgManager.h"
#include "ui/DialogUtil.h"
#include "ui/NumNode.h"
#include "ui/PageDialog.h"

using namespace tutorial_demo;

namespace {

// Builds the rules guide page by page. show loads the sprite sheets and opens a PageDialog, which
// calls back into makeNode with a page index; makeNode picks the demonstration for that page and
// then adds its title and text from kTexts. The demonstrations hang their nodes under the page and
// start their loops themselves, so nothing has to drive them afterwards. The sheets must be loaded
// before a page is built, since the board pictures are looked up by frame name.
constexpr const char* kFont = "fonts/uzura.ttf";
constexpr float kCell = 70.0f;

struct PageTexts {
    const char* title;
    const char* text;
};

// Indexed by eTUTORIAL_PAGE, so the rows must stay in the order of the enum.
const PageTexts kTexts[TutorialPuzzle::kPageCount] = {
    {"tutorial_puzzle_title_slide_rule", "tutorial_puzzle_slide_rule"},
    {"tutorial_puzzle_title_collide_rule", "tutorial_puzzle_collide_rule"},
    {"tutorial_puzzle_title_clear_rule", "tutorial_puzzle_clear_rule"},
    {"tutorial_puzzle_title_square_rule", "tutorial_puzzle_square_rule"},
    {"tutorial_puzzle_title_slip_count_rule", "tutorial_puzzle_slip_count_rule"},
    {"tutorial_puzzle_title_perfect_rule", "tutorial_puzzle_perfect_rule"},
};

// A hand flicks the piece to the right; it slides across the row to the board's edge.
void slideDemo(eng::Node* page, const eng::Vec2& center) {
    // Board and Piece are only handles on the stack; the nodes they create are held by their
    // parents and outlive this function.
    Board board(page, 5, 1, kCell, center);
    Piece piece(board.node());
    const eng::Vec2 start = board.at(0, 0), end = board.at(4, 0);
    piece.node()->setPosition(start);
    eng::Sprite* hand = eng::Sprite::create(TutorialPuzzle::kHandPicture);
    // The point near the picture's upper left corner is the one that follows the positions below.
    hand->setAnchorPoint(eng::Vec2(0.1f, 0.9f));
    board.node()->addChild(hand, 20);
    const eng::Vec2 handStart = start + eng::Vec2(0, -20);
    hand->setPosition(handStart);
    // Starts invisible, because the loop opens with a fade-in.
    hand->setOpacity(0);
    // Both loops last as long, so the hand's flick always starts the slide.
    const float flickEnd = 0.75f;
    // The length of the piece's loop: 0.75 before the slide, 0.48 for four cells, 0.2 for the bump
    // and two pauses of 0.6, together 2.63 s. Change it along with the steps below, or hand and
    // piece drift apart.
    const float round = flickEnd + 4 * kCellSlide + 0.2f + 2 * kPause;
    // The fade-in, wait and move take 0.2 + 0.3 + 0.25 = 0.75 s, which is flickEnd. After the
    // fade-out the hand waits out the remaining 1.68 s and is put back while it cannot be seen.
    loop(hand,
         {eng::FadeIn::create(0.2f), eng::DelayTime::create(0.3f),
          eng::MoveTo::create(flickEnd - 0.5f, handStart + eng::Vec2(90, 0)), eng::FadeOut::create(0.2f),
          eng::DelayTime::create(round - flickEnd - 0.2f), eng::Place::create(handStart)});
    loop(piece.node(), {eng::DelayTime::create(flickEnd), piece.face(GameDefine::RIGHT), slideTo(end, 4),
                        bump(GameDefine::RIGHT), eng::DelayTime::create(kPause), piece.faceFront(),
                        eng::DelayTime::create(kPause), eng::Place::create(start)});
}

// The piece slides right and stops against a rock, bumping towards it.
void collideDemo(eng::Node* page, const eng::Vec2& center) {
    Board board(page, 5, 1, kCell, center);
    board.put("field_object_wasabi_01.png", 4, 0);
    Piece piece(board.node());
    // The rock fills column 4, so the piece stops in column 3 and the slide covers three cells.
    const eng::Vec2 start = board.at(0, 0), stop = board.at(3, 0);
    piece.node()->setPosition(start);
    loop(piece.node(), {eng::DelayTime::create(kPause), piece.face(GameDefine::RIGHT), slideTo(stop, 3),
                        bump(GameDefine::RIGHT), eng::DelayTime::create(kPause), piece.faceFront(),
                        eng::DelayTime::create(kPause), eng::Place::create(start)});
}

// Up until a rock stops it, then right into the goal.
void clearDemo(eng::Node* page, const eng::Vec2& center) {
    Board board(page, 4, 3, kCell, center);
    // This rock, at the top of column 0, is what ends the upward slide in row 1, the goal's row.
    board.put("field_object_wasabi_01.png", 0, 2);
    board.put("field_object_wasabi_01.png", 3, 0);
    board.put("field_object_goal_01.png", 3, 1);
    Piece piece(board.node());
    const eng::Vec2 start = board.at(0, 0), turn = board.at(0, 1), goal = board.at(3, 1);
    piece.node()->setPosition(start);
    // One cell up, then three to the right. There is no bump at the goal; instead JumpBy with no
    // displacement hops twice on the spot, 25 high, and leaves the position unchanged.
    loop(piece.node(),
         {eng::DelayTime::create(kPause), piece.face(GameDefine::UP), slideTo(turn, 1), bump(GameDefine::UP),
          eng::DelayTime::create(0.3f), piece.face(GameDefine::RIGHT), slideTo(goal, 3), piece.faceFront(),
          eng::JumpBy::create(0.4f, eng::Vec2(0, 0), 25.0f, 2), eng::DelayTime::create(kPause),
          eng::Place::create(start)});
}

// The special squares side by side: a jump pad, an obstacle to push, ground.
void squareDemo(eng::Node* page, const eng::Vec2& center) {
    // Nothing slides here: columns 0, 2 and 4 are filled with gaps between them, and only the
    // middle picture is animated.
    Board board(page, 5, 1, kCell, center);
    board.put("field_object_pudding_01.png", 0, 0);
    board.putAnimated("field_object_chicken", 2, 0);
    board.put("field_object_nori_01.png", 4, 0);
}

// The step counter counting down as moves are made.
void slipCountDemo(eng::Node* page, const eng::Vec2& center) {
    eng::Sprite* counter = eng::Sprite::create(TutorialPuzzle::kStepCounterPicture);
    counter->setPosition(center);
    page->addChild(counter);
    NumNode* number = NumNode::create(UiPuzzle::kStepDigits, 3, -6);
    number->setPosition(center + eng::Vec2(22, 26));
    number->setScale(0.75f);
    page->addChild(number);
    std::vector<eng::FiniteTimeAction*> steps;
    // Shows 3, 2 and 1 for 0.8 s each, then the loop begins again at 3 after 2.4 s.
    for (int n = 3; n >= 1; --n) {
        steps.push_back(call([number, n] { number->updateNum(n); }));
        steps.push_back(eng::DelayTime::create(0.8f));
    }
    // Run on the number itself, so the raw pointer in the lambdas is used only while that node is
    // running the action.
    loop(number, steps);
}

// The perfect counter, still hidden behind "?".
void perfectDemo(eng::Node* page, const eng::Vec2& center) {
    eng::Sprite* counter = eng::Sprite::create(TutorialPuzzle::kPerfectCounterPicture);
    counter->setPosition(center);
    page->addChild(counter);
    eng::Label* unknown = eng::Label::createWithTTF("?", kFont, 38);
    unknown->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    unknown->setTextColor(eng::Color4B(242, 147, 89, 255));
    unknown->setPosition(center + eng::Vec2(10, 25));
    page->addChild(unknown);
}

}  // namespace

// Created on the first call and kept until the program ends; there is no matching delete.
TutorialPuzzle* TutorialPuzzle::getInstance() {
    static TutorialPuzzle* instance = new TutorialPuzzle();
    return instance;
}

void TutorialPuzzle::show(eng::Node* parent, std::function<void()> closed) {
    // Replaces the callback of an earlier show, as the assignment below replaces the dialog. There
    // is one of each, so the guide is meant to be open once at a time.
    mClosed = std::move(closed);
    // Before showGuide, because the page callback needs the frames and fieldObject throws when one
    // is missing.
    loadSheets();
    mDialog = PageDialog::showGuide(
        parent, kZOrder, kPageCount, eng::Size(550, 440),
        [this] {
            // An empty callback is allowed; closing then just does nothing more here.
            if (mClosed) mClosed();
        },
        [this](int index, eng::Node* node, const eng::Size& size) {
            // The index is cast without a check, so it has to stay within 0 to kPageCount - 1.
            makeNode(eTUTORIAL_PAGE(index), node, size);
        });
}

void TutorialPuzzle::makeNode(eTUTORIAL_PAGE page, eng::Node* node, const eng::Size& size) {
    // Centred across the page at a fixed height, the same for all six demonstrations.
    const eng::Vec2 demoCenter(size.width / 2, 255);
    switch (page) {
        case SLIDE_RULE:
            slideDemo(node, demoCenter);
            break;
        case COLLIDE_RULE:
            collideDemo(node, demoCenter);
            break;
        case CLEAR_RULE:
            clearDemo(node, demoCenter);
            break;
        case SQUARE_RULE:
            squareDemo(node, demoCenter);
            break;
        case SLIP_COUNT_RULE:
            slipCountDemo(node, demoCenter);
            break;
        case PERFECT_RULE:
            perfectDemo(node, demoCenter);
            break;
    }
    auto* msg = MsgManager::getInstance();
    // The page number is also the array index. A new page needs an enum value, a row in kTexts, a
    // case above and a larger kPageCount.
    const PageTexts& texts = kTexts[page];
    DialogUtil::addGuidePageTexts(node, size, msg->getMsg(texts.title), msg->getMsg(texts.text));
}
