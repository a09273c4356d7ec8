// The first-run tutorial area: one screen with a background, the tutorial stage's square, the player's
// character and a gate. Before the stage is cleared the character walks in and invites the player to
// play it; once it is cleared the square shows the stars earned and the character walks out through
// the gate, which leads to the area map for good (IS_TUTORIAL_AREA_DONE).
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {
class Sprite;
}
class AlertDialog;
class TouchSprite;

class SceneTutorialArea : public eng::Layer {
public:
    static constexpr const char* kBackgroundFile = "image/tutorial_area/area_00_bg_01.png";
    static constexpr const char* kGateFile = "image/tutorial_area/area_00_gate_01.png";
    static constexpr const char* kHeroFile1 = "image/character/chara_001/chara_001_01.png";
    static constexpr const char* kHeroFile2 = "image/character/chara_001/chara_001_02.png";
    static constexpr const char* kStageSheet = "image/area/stage/area_square.plist";
    static constexpr int kStageNo = 1;
    // The tag of the character's hop.
    static constexpr int kHopTag = 100;
    // The character's two pictures take turns this many frames each; it hops every kHopFrames.
    static constexpr int kPictureFrames = 90;
    static constexpr int kHopFrames = 180;
    static constexpr float kWalkDuration = 3.0f;
    static constexpr float kInviteDelay = 0.2f;
    static constexpr float kLeaveDelay = 0.5f;
    static constexpr float kStartX = -100;
    // The height the sushi walks at; its square lies below, at 400 on the meadow's path.
    static constexpr float kGroundY = 508;
    static constexpr float kDesignHalfWidth = 375;
    static constexpr float kLeaveOffsetX = 425;  // from the centre, out through the gate
    static constexpr int kDialogZOrder = 10;

    // A new scene holding a new tutorial area layer built from the settings.
    static eng::Scene* createScene();
    // The tutorial area layer of a scene made by createScene (also while a fade holds it), or null.
    static SceneTutorialArea* find(eng::Node* scene);

    bool init() override;
    void makeScene();
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // Opens the tutorial stage (no heart spent). Missing records of the tutorial area are a fault of the
    // packaged data: std::runtime_error naming them.
    void replaceToGame();
    // The area map, showing the setting CURRENT_AREA_ID.
    void replaceToArea();

    int getStars() const { return mStars; }
    int getFrameCount() const { return mFrameCount; }
    bool isHopping() const { return mIsHopping; }
    eng::Node* getContainer() const { return mContainer; }
    eng::Node* getHeroNode() const { return mHeroNode; }
    eng::Sprite* getHeroPicture1() const { return mHeroPicture1; }
    eng::Sprite* getHeroPicture2() const { return mHeroPicture2; }
    TouchSprite* getStageSquare() const { return mStageSquare; }
    // The invitation once shown (before the clear), else null.
    AlertDialog* getInvitation() const { return mInvitation; }

    SceneTutorialArea() = default;

private:
    void walkIn();
    void walkOut();
    void showInvitation();
    void hop();
    void onKeyPressed(eng::KeyCode key);

    int mStars = 0;
    int mFrameCount = 0;
    bool mIsHopping = false;
    eng::Node* mContainer = nullptr;
    eng::Node* mHeroNode = nullptr;
    eng::Sprite* mHeroPicture1 = nullptr;
    eng::Sprite* mHeroPicture2 = nullptr;
    TouchSprite* mStageSquare = nullptr;
    AlertDialog* mInvitation = nullptr;
};
