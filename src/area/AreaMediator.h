// The hub of the area map: owns its six modules, steps them and hands them every touch in a fixed
// order, and answers what one module asks of another. It also makes the map's scene changes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

namespace area {

struct AreaParam;
class AreaField;
class StageCoordinator;
class CharacterCoordinator;
class LockCoordinator;
class AreaUi;
class AreaTutorial;

class AreaMediator {
public:
    using TouchList = AreaModule::TouchList;

    AreaMediator();
    ~AreaMediator();
    AreaMediator(const AreaMediator&) = delete;
    AreaMediator& operator=(const AreaMediator&) = delete;

    using BuildLater = eng::BuildLater;
    // Builds the modules (their nodes) and initialises them in list order, one part per module and step,
    // each through `later` (run at once when it is empty).
    void initialize(AreaParam* param, const BuildLater& later = {});
    void update();
    void touchesBegan(const TouchList& touches);
    void touchesMoved(const TouchList& touches);
    void touchesEnded(const TouchList& touches);

    void startTutorialFirstEnter();
    void startTalkOpenFirstEnter(int charaId);
    void scrollToCenter(const eng::Vec2& fieldPoint);
    void actionJumpMyCharacter(const eng::Vec2& target, std::function<void()> callback);
    eng::Vec2 getStagePosition(int stageNo) const;
    // The screen rectangle of a stage's square.
    eng::Rect getStageBounds(int stageNo) const;
    void setCharacterMoveStop(bool stop);
    bool isEnablePosition(const eng::Vec2& fieldPoint) const;
    bool isLockPosition(const eng::Vec2& screenPoint) const;
    bool isStagePosition(const eng::Vec2& screenPoint) const;
    bool isCharacterPosition(const eng::Vec2& screenPoint) const;
    bool isCharacterPosition(const eng::Vec2& screenPoint, int charaId) const;
    // What the fixed interface over the map keeps clear (screen rectangles), and whether a screen
    // rectangle overlaps it.
    std::vector<eng::Rect> getUiCoveredRects() const;
    bool isUiCovering(const eng::Rect& screenRect) const;
    void checkStageData();
    void checkCharacterData();
    void showUi();
    void hideUi();
    void refleshUi();

    // Scene changes, all through the common fade.
    void replaceToTitle();
    void replaceToArea(int areaId);
    void replaceToCollection();
    void replaceToGacha();
    // Opens a stage of the shown area; the heart it costs is spent by the caller beforehand.
    void replaceToGameOnStage(int stageNo);
    void replaceToGameOnTalk(int stageId, int charaId, int talkId);

    AreaField* getField() const { return mField.get(); }
    StageCoordinator* getStage() const { return mStage.get(); }
    CharacterCoordinator* getCharacter() const { return mCharacter.get(); }
    LockCoordinator* getLock() const { return mLock.get(); }
    AreaUi* getUi() const { return mUi.get(); }
    AreaTutorial* getTutorial() const { return mTutorial.get(); }
    const std::vector<AreaModule*>& getModules() const { return mModules; }

private:
    AreaParam* mParam = nullptr;
    std::unique_ptr<AreaField> mField;
    std::unique_ptr<StageCoordinator> mStage;
    std::unique_ptr<CharacterCoordinator> mCharacter;
    std::unique_ptr<LockCoordinator> mLock;
    std::unique_ptr<AreaUi> mUi;
    std::unique_ptr<AreaTutorial> mTutorial;
    static constexpr size_t kModuleCount = 6;
    std::vector<AreaModule*> mModules;  // initialise, step and touch order
};

}  // namespace area
