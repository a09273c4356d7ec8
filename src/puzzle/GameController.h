// One play of one stage: the board, the piece, the result effects, the in-game interface and the hint.
// It turns touches into flicks, carries out each move cell by cell with the board's rules, counts moves,
// decides clear, perfect and failure, records a clear, and handles the ways out of the stage (play again,
// back to the map, the menu and hint dialogs, the occasional interstitial). The puzzle scene feeds it
// touches and calls update() once per fixed step of 1/60 s.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/AreaUserData.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameDefine.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
class Touch;
}  // namespace eng
class AlertDialog;
class Background;
class Character;
class ConfirmDialog;
class EffectClear;
class EffectFail;
class Field;
class Hint;
class UiButtons;
class UiMenu;
class UiPuzzle;

class GameController {
public:
    // The numbers are stable.
    enum eSTATE {
        PREPARE = 0,  // built, waiting for the scene to appear
        START = 1,    // the piece's entrance
        NORMAL = 2,   // play
        PAUSE = 3,    // a menu or hint dialog is open
        RESULT = 4,   // clear or failure effect running
        END = 5,      // the scene is being left
    };
    // How a decided play ended.
    enum eRESULT {
        RESULT_NONE,
        RESULT_CLEAR,
        RESULT_PERFECT,
        RESULT_FAIL,
    };

    // Everything one play needs.
    struct Data {
        int playType = 0;  // 0 a stage from the area map, 1 a puzzle challenge from a talk
        int area_id = 0;
        int stage_no = 0;
        std::string areaNameKey;  // message key of the area's name
        Stage stage;
        std::vector<StageSquare> squareList;
        std::vector<StageBarricade> barricadeList;
        AreaUser areaUser;            // as read when the play started
        AreaStageUser areaStageUser;  // star_count: the best result so far
        bool isHintOpened = false;    // carried over by play again
        bool isTutorial = false;
        int chara_id = -1;  // talk challenge
        int talk_id = -1;
    };

    static constexpr float kFlickDistance = 50.0f;
    static constexpr int kStuckWaitFrames = 120;
    static constexpr int kDialogZOrder = 10;

    // `layer` takes the full-screen interface, `gameNode` (placed at x = visible width / 2 - 375) the board.
    // The parts of the build go through `later` (all at once when it is empty); the play is in PREPARE,
    // its nodes on the layer, once the last part has run.
    GameController(const Data& data, eng::Node* layer, eng::Node* gameNode,
                   const eng::BuildLater& later = {});
    virtual ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The scene's entrance has finished: the piece makes its entrance.
    void playGame();
    // One fixed step.
    void update();
    bool isState(eSTATE state) const { return mState == state; }
    eSTATE getState() const { return mState; }
    // The piece and the board are at rest: a flick now starts a move.
    bool canFlick() const;

    void onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancel();
    // The start of a move; answers whether the flick was taken.
    bool onFlickNormal(eng::Touch* touch);
    // The direction of a finger moved from `start` to `now`, vertical first; NONE under 50 units.
    static GameDefine::eDIRECTION flickDirection(const eng::Vec2& start, const eng::Vec2& now);

    void changeState(eSTATE state);
    bool isGameClear() const;
    bool isGamePerfect() const;
    bool isGameFail() const;
    // The outcome once decided (RESULT_NONE before).
    eRESULT getResult() const;
    bool isResultDecided() const { return mIsResult; }
    int getCount() const;

    void showMenu();
    void showHint();
    void closedDialog();
    // Runs the action when a heart can be spent on it, else offers a video that refills the hearts.
    void useStamina(std::function<void()> action);
    void playGameAgain(bool showAd);
    void exitGame();
    void showAdvertiseInterstitial();
    // The interstitial chance itself: never in the tutorial or after a perfect clear, else one in five.
    static void interstitialChance(bool isTutorial, bool isPerfect);
    void makeStageClearDataOnArea();
    void makeStageClearDataOnTalk();

    const Data& getData() const { return mData; }
    Field* getField() const { return mField.get(); }
    Character* getCharacter() const { return mCharacter.get(); }
    UiPuzzle* getUiPuzzle() const { return mUiPuzzle.get(); }
    UiButtons* getUiButtons() const { return mUiButtons.get(); }
    UiMenu* getUiMenu() const { return mUiMenu.get(); }
    Hint* getHint() const { return mHint.get(); }
    EffectClear* getEffectClear() const { return mEffectClear.get(); }
    EffectFail* getEffectFail() const { return mEffectFail.get(); }
    ConfirmDialog* getStaminaDialog() const { return mStaminaDialog; }
    AlertDialog* getStaminaThankDialog() const { return mStaminaThankDialog; }
    AlertDialog* getVideoErrorDialog() const { return mVideoErrorDialog; }
    const std::vector<std::string>& getMsgList() const { return mMsgList; }

private:
    // The last two parts of the build: the board with the piece and the interface; then the hint pages,
    // and every node placed on the layer and the board node.
    void buildBoardAndInterface();
    void buildHintAndPlace();
    void processStart();
    void processNormal();
    void processResult();
    // Starts the move of a flick in the direction; answers whether it was taken.
    bool flick(GameDefine::eDIRECTION direction);
    void introduceNewKinds();
    void reachGoal();
    void makeStaminaDialogs();

    Data mData;
    eng::Node* mLayer;
    eng::Node* mGameNode;
    eSTATE mState = PREPARE;
    bool mIsResult = false;
    std::vector<std::string> mMsgList;
    bool mIsTouch = false;
    GameDefine::eDIRECTION mDirection = GameDefine::NONE;
    // A followed touch that became a flick while the piece rested but the board still moved: it is
    // taken on the first frame the board rests, unless the touch ends first.
    GameDefine::eDIRECTION mWaitingFlick = GameDefine::NONE;
    ConfirmDialog* mStaminaDialog = nullptr;
    AlertDialog* mStaminaThankDialog = nullptr;
    AlertDialog* mVideoErrorDialog = nullptr;
    std::function<void()> mStaminaAction;
    bool mIsMoved = false;
    bool mIsSlipped = false;
    int mPrevIndex = -1;
    std::unique_ptr<Background> mBackground;
    std::unique_ptr<EffectClear> mEffectClear;
    std::unique_ptr<EffectFail> mEffectFail;
    std::unique_ptr<Field> mField;
    std::unique_ptr<Character> mCharacter;
    std::unique_ptr<UiPuzzle> mUiPuzzle;
    std::unique_ptr<UiButtons> mUiButtons;
    std::unique_ptr<UiMenu> mUiMenu;
    std::unique_ptr<Hint> mHint;
};
