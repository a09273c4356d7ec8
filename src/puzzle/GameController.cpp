// The play's construction, input, move sequence, results and state changes.
#include "puzzle/GameController.h"

#include <cmath>
#include <set>

#include "audio/AudioManager.h"
#include "data/UserDefaultManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "puzzle/Background.h"
#include "puzzle/Character.h"
#include "puzzle/EffectClear.h"
#include "puzzle/EffectFail.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"
#include "puzzle/Hint.h"
#include "puzzle/PuzzleRoutes.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiMenu.h"
#include "puzzle/UiPuzzle.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"

namespace {

// The move code plays its sounds through this function, so a simulated play can run the same flick
// and step logic in silence.
void playSe(AudioManager::eAUDIO_TYPE type) {
    if (!GameData::isSimulate) AudioManager::getInstance()->playSe(type);
}

}  // namespace

GameController::GameController(const Data& data, eng::Node* layer, eng::Node* gameNode,
                               const eng::BuildLater& later)
    : mData(data), mLayer(layer), mGameNode(gameNode) {
    // The order of the parts below matters: the last one attaches nodes owned by objects that the
    // earlier parts create. A part that moves behind it would leave a null pointer there.
    auto part = [&later](std::function<void()> run) { eng::buildPart(later, std::move(run)); };
    // Each part is a piece of the build that takes about a millisecond or more; the nodes go on the layer
    // together at the end, so the draw order is the same however the parts were spread.
    part([this] { mBackground = std::make_unique<Background>(mData.stage); });
    part([this, later] {
        EffectClear::Events clearEvents{[this] { playGameAgain(false); }, [this] { exitGame(); },
                                        [this] { showAdvertiseInterstitial(); }};
        mEffectClear = std::make_unique<EffectClear>(std::move(clearEvents), later);  // its parts run next
    });
    part([this] {
        EffectFail::Events failEvents{[this] { playGameAgain(false); }, [this] { exitGame(); },
                                      [this] { showAdvertiseInterstitial(); }};
        mEffectFail = std::make_unique<EffectFail>(EffectFail::Data{mData.isTutorial}, std::move(failEvents));
    });
    part([this] { buildBoardAndInterface(); });
    part([this] { buildHintAndPlace(); });
}

// Needs GameCalculator::mData set to this stage's size: Field throws std::logic_error otherwise,
// and the start index depends on the width. On a board 6 cells wide, a start at x 2, y 1 gives
// index 2 + 1 * 6 = 8.
void GameController::buildBoardAndInterface() {
    const Stage& stage = mData.stage;
    mField = std::make_unique<Field>(stage, mData.squareList, mData.barricadeList);
    mCharacter = std::make_unique<Character>(GameCalculator::xyToIndex(stage.start_x, stage.start_y));
    mUiPuzzle = std::make_unique<UiPuzzle>(UiPuzzle::Data{stage, mData.areaStageUser.star_count > 0});
    mUiButtons =
        std::make_unique<UiButtons>(UiButtons::Data{mData.isHintOpened, mData.isTutorial},
                                    UiButtons::Events{[this] { showMenu(); }, [this] { showHint(); }});
    mUiMenu = std::make_unique<UiMenu>(
        UiMenu::Data{mData.playType, mData.areaNameKey, mData.stage_no, mData.chara_id, mData.isTutorial},
        UiMenu::Events{[this] { exitGame(); }, [this] { playGameAgain(true); }, [this] { closedDialog(); }});
}

void GameController::buildHintAndPlace() {
    const Stage& stage = mData.stage;
    mHint = std::make_unique<Hint>(stage, mData.squareList, mData.barricadeList, mData.isHintOpened,
                                   Hint::Events{[this](bool pages) {
                                       // Runs first so that the play leaves PAUSE in either case.
                                       // Without pages nothing more happens; with them the hint
                                       // icon and perfect count appear, and a play that is already
                                       // decided starts again.
                                       closedDialog();
                                       if (!pages) return;
                                       mUiButtons->showHintIcon();
                                       mUiPuzzle->showPerfectCount();
                                       if (mIsResult) playGameAgain(true);
                                   }});

    // Higher numbers draw over lower ones within the same parent. On the game node the piece (5)
    // stays above the board (2) and the counter (3), while the result effects (7 and 8) cover all
    // three.
    mGameNode->addChild(mEffectClear->getBoardNode(), 8);
    mGameNode->addChild(mEffectFail->getBoardNode(), 7);
    mGameNode->addChild(mField->getNode(), 2);
    mGameNode->addChild(mCharacter->getNode(), 5);
    mGameNode->addChild(mUiPuzzle->getNode(), 3);
    mLayer->addChild(mBackground->getNode(), 0);
    mLayer->addChild(mEffectClear->getScreenNode(), 8);
    mLayer->addChild(mEffectFail->getScreenNode(), 7);
    mLayer->addChild(mUiButtons->getNode(), 4);
    mLayer->addChild(mUiMenu->getNode(), 6);
    mLayer->addChild(mHint->getNode(), 9);

    // Starting equal to the piece's cell keeps the first MOVE frames from reporting the start cell
    // to the board as newly entered.
    mPrevIndex = GameCalculator::xyToIndex(stage.start_x, stage.start_y);
    mState = PREPARE;
}

GameController::~GameController() {
    // The dialogs made on demand live in the scene layer and call back into this controller.
    for (eng::Node* dialog :
         {static_cast<eng::Node*>(mStaminaDialog), static_cast<eng::Node*>(mStaminaThankDialog),
          static_cast<eng::Node*>(mVideoErrorDialog)}) {
        if (dialog) dialog->removeFromParent();
    }
}

void GameController::playGame() {
    changeState(START);
}

void GameController::update() {
    switch (mState) {
        case START:
            processStart();
            break;
        case NORMAL:
            // A waiting flick is started before processNormal, so its move already advances in
            // this frame. Clearing mIsTouch afterwards uses up the touch, and the same drag can't
            // start a second move.
            if (mWaitingFlick != GameDefine::NONE && canFlick()) {
                flick(mWaitingFlick);
                mWaitingFlick = GameDefine::NONE;
                mIsTouch = false;
            }
            processNormal();
            break;
        case RESULT:
            processResult();
            break;
        case PREPARE:
        case PAUSE:
        case END:
            break;
    }
}

bool GameController::canFlick() const {
    // A move started while the walking obstacles still step would have them plan their turns with the
    // piece already on its way, so the board would differ from a play at a slower pace.
    return mCharacter->isState(Character::STOP) && mField->isAtRest();
}

int GameController::getCount() const {
    return mUiPuzzle->getCount();
}

// ---- input

GameDefine::eDIRECTION GameController::flickDirection(const eng::Vec2& start, const eng::Vec2& now) {
    // The vertical distance is tested first, so a diagonal drag that passes the threshold both
    // ways counts as vertical: 3 * kFlickDistance to the right with 1 * kFlickDistance up gives
    // UP.
    const float dx = now.x - start.x, dy = now.y - start.y;
    if (dy >= kFlickDistance) return GameDefine::UP;
    if (dy <= -kFlickDistance) return GameDefine::DOWN;
    if (dx >= kFlickDistance) return GameDefine::RIGHT;
    if (dx <= -kFlickDistance) return GameDefine::LEFT;
    return GameDefine::NONE;
}

void GameController::onTouchBegan(eng::Touch* touch) {
    // Followed even while the board moves: it may become the flick once the board rests.
    mIsTouch = mField->isInField(touch->getLocation());
    mWaitingFlick = GameDefine::NONE;
}

void GameController::onTouchMoved(eng::Touch* touch) {
    if (!mIsTouch) return;
    const GameDefine::eDIRECTION d = flickDirection(touch->getStartLocation(), touch->getLocation());
    if (d == GameDefine::NONE) return;
    // The touch stays followed while its flick waits, so dragging on can still change the
    // direction, and lifting the finger drops the flick through onTouchCancel. If the piece itself
    // is moving, this test fails: flick then refuses the move and the touch is used up.
    if (mState == NORMAL && mCharacter->isState(Character::STOP) && !mField->isAtRest()) {
        mWaitingFlick = d;  // the obstacles are still stepping: the flick waits for them
        return;
    }
    if (mState == NORMAL) onFlickNormal(touch);
    mIsTouch = false;  // one touch, at most one flick
}

void GameController::onTouchEnded(eng::Touch*) {
    onTouchCancel();
}

void GameController::onTouchCancel() {
    mIsTouch = false;
    mWaitingFlick = GameDefine::NONE;
}

bool GameController::onFlickNormal(eng::Touch* touch) {
    return flick(flickDirection(touch->getStartLocation(), touch->getLocation()));
}

// Tries a slide, then a push, then a bump against whatever blocks the way. True means the piece
// reacted, even if only with a bump; false means the board was not at rest or there was no
// direction, and nothing changed. The direction is kept because processNormal needs it for every
// further cell of the slide.
bool GameController::flick(GameDefine::eDIRECTION d) {
    if (!canFlick() || d == GameDefine::NONE) return false;
    mDirection = d;
    const int i = mCharacter->getNowIndex();
    if (mField->canMoveTo(i, d)) {
        mCharacter->startMove(mField->getSlipToPosition(i, d));
        mField->moved(i);
        playSe(AudioManager::SE_SLIP);
    } else if (mField->isMoveoutEnable(i, d)) {
        // A push from rest: not counted, and the walking obstacles stay.
        mCharacter->startMoveend(d, false);
        mField->moveend(i, d, true);
        playSe(AudioManager::SE_COLLIDE);
    } else {
        mCharacter->startMoveout(d);
        playSe(AudioManager::SE_COLLIDE);
    }
    return true;
}

// ---- the steps of each state

void GameController::processStart() {
    // Play waits here until the piece's opening action has ended. The walking obstacles get their
    // first targets before the state becomes NORMAL, so no flick can come before them.
    mCharacter->update();
    if (mCharacter->isState(Character::START)) return;
    mCharacter->changeNowOnSquare(mField->getSquareType(mCharacter->getNowIndex()));
    mField->prepareFirstMove();
    changeState(NORMAL);
    if (mData.isTutorial) {
        mUiMenu->showTutorialPuzzle();
    } else {
        introduceNewKinds();
    }
}

void GameController::introduceNewKinds() {
    auto* settings = UserDefaultManager::getInstance();
    // Sets reduce repeated cells to one entry per kind and put the kinds in ascending order: five
    // new squares of one type give a single page entry.
    std::set<int> squares, barricades;
    for (const StageSquare& square : mData.squareList) {
        if (UiMenu::isTutorialTargetSquare(square.square_type) &&
            !settings->getBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN,
                               std::to_string(square.square_type)))
            squares.insert(square.square_type);
    }
    for (const StageBarricade& barricade : mData.barricadeList) {
        if (UiMenu::isTutorialTargetBarricade(barricade.barricade_type) &&
            !settings->getBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN,
                               std::to_string(barricade.barricade_type)))
            barricades.insert(barricade.barricade_type);
    }
    if (squares.empty() && barricades.empty()) return;
    std::vector<StageSquare::eSQUARE_TYPE> squareTypes;
    for (int type : squares) squareTypes.push_back(StageSquare::eSQUARE_TYPE(type));
    std::vector<StageBarricade::eBARRICADE_TYPE> barricadeTypes;
    for (int type : barricades) barricadeTypes.push_back(StageBarricade::eBARRICADE_TYPE(type));
    mUiMenu->showTutorialNewSquare(squareTypes, barricadeTypes);
}

void GameController::reachGoal() {
    // The last slide has to be counted before changeState, which judges the play by the count.
    // With a limit of 5 and a count of 4, a slippery final move makes 5, which still clears.
    if (mIsSlipped) mUiPuzzle->addSlipCount();
    mIsMoved = false;
    mIsSlipped = false;
    changeState(RESULT);
}

// Advances the play by one frame: first the piece, then what follows from a finished move, then
// the board, and last the test for a piece that is stuck. A slide is a chain of one-cell moves,
// each started here when the previous one arrives.
void GameController::processNormal() {
    const int i = mCharacter->getNowIndex();
    mCharacter->changeNowOnSquare(mField->getSquareType(i));
    const GameDefine::eDIRECTION d = mDirection;

    switch (mCharacter->getState()) {
        case Character::MOVE: {
            int j = mCharacter->getNowIndex();
            mIsMoved = true;
            // Once set, this stays set until the move ends, so a slide over several slippery cells
            // counts once and a step that touches only GROUND doesn't count at all.
            if (!mIsSlipped) mIsSlipped = mField->isSlipSquare(j);
            mCharacter->update();
            if (mCharacter->isState(Character::MOVE)) {
                // mPrevIndex holds the cell from the frame before, so moveIn is called only in the
                // first frame that starts in a new cell, not in every frame spent there.
                if (i != mPrevIndex) mField->moveIn(i);  // a jump pad the piece has entered gets ready
                break;
            }
            // Arrived at the centre of the next cell: decide what happens there.
            j = mCharacter->getNowIndex();
            // The order decides which rule wins. The goal ends the play even if the way ahead is
            // open, and a jump pad sends the piece on before stopping or sliding is considered.
            if (mField->isSquare(j, StageSquare::GOAL)) {
                reachGoal();
            } else if (mField->isSquare(j, StageSquare::JUMP)) {
                // When no enterable cell lies beyond, getJumpIndex returns the pad's own index, so
                // the piece jumps on the spot.
                const int t = mField->getJumpIndex(j, d);
                mCharacter->startJump(GameCalculator::indexToPosition(t));
                mField->jump(t, j);
            } else if (mField->isStop(j) || !mField->canMoveTo(j, d)) {
                if (mField->isSlipSquare(j) && !mField->canMoveTo(j, d)) playSe(AudioManager::SE_COLLIDE);
                mCharacter->startMoveend(d, true);
                // An obstacle in front is pushed only when the piece stopped on a slippery square.
                mField->moveend(j, d, mField->isSlipSquare(j));
            } else {
                // Same direction, next cell: the state stays MOVE and both move flags stay set, so
                // the whole slide is settled as one move when the piece stops.
                mCharacter->startMove(mField->getSlipToPosition(j, d));
                mField->moved(j);
            }
            break;
        }
        case Character::MOVEEND:
        case Character::MOVEOUT:
            mCharacter->update();
            break;
        case Character::JUMP:
            mCharacter->update();
            // A landing is tested only for the goal. The piece doesn't slide on from there, nor
            // does a second pad launch it.
            if (mCharacter->isState(Character::STOP) &&
                mField->isSquare(mCharacter->getNowIndex(), StageSquare::GOAL)) {
                reachGoal();
            }
            break;
        default:
            break;
    }

    // The end of a move: the walking obstacles step, and a move that touched slippery floor counts.
    if (mCharacter->isState(Character::STOP) && mState == NORMAL) {
        // Clearing each flag as it is handled makes this run once per move, although the piece
        // stays in STOP for many frames. Walking obstacles also step after a move on plain ground,
        // which adds nothing to the count.
        if (mIsMoved) {
            mIsMoved = false;
            mField->prepareNextMove(i);
        }
        if (mIsSlipped) {
            mIsSlipped = false;
            mUiPuzzle->addSlipCount();
            if (isGameFail()) changeState(RESULT);
        }
    }

    // Comes after prepareNextMove so that steps just planned begin in this frame, and the board
    // also runs its turn planning from here once they end.
    mField->update(i);

    // Walled in with nothing left to push: the play is lost, after a pause to see why.
    if (mState == NORMAL && mCharacter->isState(Character::STOP) && !mField->canMoveAny(i) &&
        !mField->isEffect()) {
        // Has to precede changeState, which starts the effect. The move limit need not be reached:
        // changeState takes the failure branch whenever the play is not a clear. While something
        // on the board still animates the verdict waits, since an obstacle may yet open a way.
        mEffectFail->setWaitTime(kStuckWaitFrames);
        changeState(RESULT);
    }
    mPrevIndex = i;
}

void GameController::processResult() {
    // The piece and the board keep animating behind the result. Both effects are updated, though
    // changeState starts only one of them.
    mCharacter->update();
    mField->update(mCharacter->getNowIndex());
    mEffectClear->update();
    mEffectFail->update();
}

// ---- results

bool GameController::isGameClear() const {
    return getCount() <= mData.stage.step_count &&
           mField->isSquare(mCharacter->getNowIndex(), StageSquare::GOAL);
}

bool GameController::isGamePerfect() const {
    return isGameClear() && getCount() <= mData.stage.perfect_count;
}

bool GameController::isGameFail() const {
    // Using up the last move away from the goal already fails. With a limit of 10, a count of 10
    // off the goal fails and on the goal clears, while 3 off the goal is neither, so this is not
    // simply the opposite of isGameClear.
    const int count = getCount();
    const bool onGoal = mField->isSquare(mCharacter->getNowIndex(), StageSquare::GOAL);
    return count > mData.stage.step_count || (count == mData.stage.step_count && !onGoal);
}

GameController::eRESULT GameController::getResult() const {
    // Before the play is decided there is no result, even if the count would already allow one.
    // Afterwards whatever is not a clear is a failure, including a piece stuck below the limit.
    if (!mIsResult) return RESULT_NONE;
    if (isGamePerfect()) return RESULT_PERFECT;
    if (isGameClear()) return RESULT_CLEAR;
    return RESULT_FAIL;
}

void GameController::changeState(eSTATE state) {
    // mState is assigned only at the end, so whatever is called from here still sees the old
    // state. The result is decided and recorded on the first entry to RESULT; coming back to it
    // from a dialog merely switches the state. Each change also drops the current touch and any
    // waiting flick, so neither carries over a pause.
    if (state == START) mCharacter->startFirstAction();
    if (state == RESULT && !mIsResult) {
        // The flag first: a failure while recording must not decide the play twice.
        mIsResult = true;
        if (isGameClear()) {
            mUiPuzzle->clearGame();
            if (mData.playType == 1) {
                makeStageClearDataOnTalk();
            } else {
                makeStageClearDataOnArea();
            }
            mEffectClear->startEffect(isGamePerfect(), mMsgList);
        } else {
            mEffectFail->startEffect();
        }
    }
    onTouchCancel();
    mState = state;
}

// ---- dialogs and the ways out

void GameController::showMenu() {
    // Opens only during play. In PAUSE update does nothing, so a slide in progress freezes and
    // goes on from the same point when the dialog closes.
    if (mState != NORMAL) return;
    mUiMenu->showMenu();
    changeState(PAUSE);
}

void GameController::showHint() {
    if (mState != NORMAL) return;
    mHint->showHint();
    changeState(PAUSE);
}

void GameController::closedDialog() {
    // END is final, so a dialog closing late can't revive a play that is being left.
    if (mState == END) return;
    changeState(mIsResult ? RESULT : NORMAL);
}

void GameController::exitGame() {
    // The state is set before leaving, so a second request finds END and the scene is left only
    // once.
    if (mState == END) return;
    changeState(END);
    PuzzleRoutes::leave(mData.isTutorial);
}

void GameController::showAdvertiseInterstitial() {
    // After a failed play the second argument is false, because a perfect result requires a clear.
    interstitialChance(mData.isTutorial, isGamePerfect());
}
