// The scene of one play: reads the stage's squares and obstacles, builds the game controller, feeds it
// touches and fixed steps of one frame interval, and starts the music and the play once its entrance
// fade has finished. On desktop the arrow keys flick like a finger and Esc opens the pause menu or
// closes the top dialog.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "data/AreaUserData.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "puzzle/Stage.h"

class GameController;

// A stage that cannot be played as stored: the message names the stage and what is wrong.
class StageError : public std::runtime_error {
public:
    StageError(int stageId, const std::string& what);
    int stageId() const { return mStageId; }

private:
    int mStageId;
};

class SceneGameMain : public eng::Layer {
public:
    // How any opener starts a play.
    struct Param {
        int playType = 0;  // 0 area stage, 1 talk challenge
        int area_id = 0;
        int stage_no = 0;
        std::string areaNameKey;
        Stage stage;
        AreaUser areaUser;
        AreaStageUser areaStageUser;
        bool isHintOpened = false;
        bool isTutorial = false;
        int chara_id = -1;
        int talk_id = -1;
    };

    // A scene holding a new puzzle layer for the play. Throws StageError naming the stage when its
    // records cannot be played (a width outside 4 to 8, a record off the board, an obstacle without
    // directions, an unknown kind).
    static eng::Scene* createScene(const Param& param);
    // The puzzle layer of a scene made by createScene (also while a fade holds it), or null.
    static SceneGameMain* find(eng::Node* scene);

    bool init() override;
    // Reads the stage's records and builds the play, its parts through `later` (at once when empty).
    void initGame(const Param& param, const eng::BuildLater& later = {});
    ~SceneGameMain() override;

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);
    void onKeyPressed(eng::KeyCode key);

    GameController* getController() const { return mController.get(); }
    const Param& getParam() const { return mParam; }
    eng::Node* getGameNode() const { return mGameNode; }

    // Checks what the board layout needs of a stage record; throws StageError.
    static void checkStage(const Stage& stage);
    // Where flicks made from keys (or by script) start: inside the band where a flick may begin.
    static eng::Vec2 flickStartPoint();

    SceneGameMain() = default;

private:
    Param mParam;
    std::unique_ptr<GameController> mController;
    eng::Node* mGameNode = nullptr;
    float mUpdateTime = 0;
};
