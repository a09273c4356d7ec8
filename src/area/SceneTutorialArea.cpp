// The tutorial area's layout, its two walks, the invitation, the hops and its scene changes.
#include "area/SceneTutorialArea.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "area/AreaStageNode.h"
#include "area/SceneArea.h"
#include "audio/AudioManager.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "display/SceneUtil.h"
#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "puzzle/PuzzleRoutes.h"
#include "puzzle/SceneGameMain.h"
#include "puzzle/StageData.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace {

// Leaving the tutorial stage comes back here.
const bool kTutorialAreaRouteRegistered = [] {
    // The route is filled in as a side effect of initializing the constant, and the returned true
    // only gives that constant a value. The inner lambda puts off createScene() until the route is
    // called, so no scene is built at start-up.
    PuzzleRoutes::tutorialAreaScene() = [] { return SceneTutorialArea::createScene(); };
    return true;
}();

std::string missing(const std::string& what) {
    return what + " is not in the database; its rows come from the packaged data scripts (init/)";
}

// Frame numbers have two digits and count from 01, so a star count needs one added: no stars gives
// "area_square_01.png" and two stars give "area_square_03.png".
std::string squareFrame(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "area_square_%02d.png", number);
    return name;
}

}  // namespace

eng::Scene* SceneTutorialArea::createScene() {
    (void)kTutorialAreaRouteRegistered;
    // The layer's contents come from makeScene(), apart from init(), which only sets up the keys
    // and the frame updates. It has to run before the first update(), because that uses both
    // character pictures without a null check.
    return eng::createSceneWithLayer<SceneTutorialArea>([](SceneTutorialArea* layer) { layer->makeScene(); });
}

SceneTutorialArea* SceneTutorialArea::find(eng::Node* scene) {
    return eng::findInScene<SceneTutorialArea>(scene);
}

bool SceneTutorialArea::init() {
    if (!eng::Layer::init()) return false;
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key) { onKeyPressed(key); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    scheduleUpdate();
    return true;
}

void SceneTutorialArea::makeScene() {
    // The stars are read from the settings once. The square's look, whether it can be tapped,
    // where the character starts and which walk runs all follow this copy, so a later change of
    // the setting shows only in a newly built scene.
    mStars = UserDefaultManager::getInstance()->getInt(UserDefaultManager::TUTORIAL_STAGE_STAR);
    const eng::Vec2 c = Util::getDisplayCenterPos();
    // The sheet has to be in the frame cache before the square's two sprites are looked up by
    // frame name below.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kStageSheet);

    eng::Sprite* background = eng::Sprite::create(kBackgroundFile);
    background->setPosition(c);
    addChild(background);

    // The square and the character share this node, so a walk moves both together by moving the
    // container alone. It is added between the background and the gate, which sets the drawing
    // order.
    mContainer = eng::Node::create();
    mContainer->setCascadeOpacityEnabled(true);
    addChild(mContainer);

    // A cleared stage shows its stars through the disabled look and cannot be played again.
    mStageSquare = eng::createAutoreleased<TouchSprite>(
        eng::Sprite::createWithSpriteFrameName(squareFrame(1)),
        eng::Sprite::createWithSpriteFrameName(squareFrame(mStars + 1)), false);
    // The sushi stands on the square's far rim, as on the map, so the stars it earned stay in view.
    mStageSquare->setPosition(0, -area::AreaStageNode::kStandOffsetY);
    // With no stars the square is enabled, and both of its looks are frame 01. With three stars it
    // is disabled and shows frame 04.
    mStageSquare->setEnable(mStars < 1);
    mStageSquare->setCascadeOpacityEnabled(true);
    mStageSquare->setClickEvent([this] { replaceToGame(); });
    mContainer->addChild(mStageSquare);

    mHeroNode = eng::Node::create();
    mHeroPicture1 = eng::Sprite::create(kHeroFile1);
    mHeroNode->addChild(mHeroPicture1);
    mHeroPicture2 = eng::Sprite::create(kHeroFile2);
    mHeroPicture2->setVisible(false);
    mHeroNode->addChild(mHeroPicture2);
    mContainer->addChild(mHeroNode);

    // After a clear the character already stands in the middle; before, it waits off screen on the left.
    mContainer->setPosition(mStars > 0 ? c.x : kStartX, kGroundY);

    // Added last, so the character passes behind it on the way out.
    // Its right side stands on the design screen's right edge.
    eng::Sprite* gate = eng::Sprite::create(kGateFile);
    // The position is that of the gate's centre, so half its width is taken off. A gate 200 wide
    // would stand at c.x + 275 and end at c.x + 375.
    gate->setPosition(c.x + kDesignHalfWidth - gate->getContentSize().width / 2, 466);
    addChild(gate);
}

// The walks wait for the end of the scene's transition, and exactly one of them starts, chosen by
// the stars makeScene() read.
void SceneTutorialArea::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    AudioManager::getInstance()->stopBgm();
    if (mStars > 0)
        walkOut();
    else
        walkIn();
}

// The mask goes up before the walk and comes down just before the invitation opens, 3.0 + 0.2 =
// 3.2 seconds later. Every path that shows it must also reach the hide call.
void SceneTutorialArea::walkIn() {
    MaskManager::getInstance()->showSkeltonMask();
    const float x = Util::getDisplayCenterPos().x;
    mContainer->runAction(
        eng::Sequence::create({eng::MoveTo::create(kWalkDuration, eng::Vec2(x, mContainer->getPositionY())),
                               eng::CallFunc::create([this] {
                                   // The pause runs on the character's node as a second sequence,
                                   // started only when the container's move has ended.
                                   mHeroNode->runAction(eng::Sequence::create(
                                       {eng::DelayTime::create(kInviteDelay), eng::CallFunc::create([this] {
                                            MaskManager::getInstance()->hideSkeltonMask();
                                            showInvitation();
                                        })}));
                               })}));
}

// After 0.5 seconds of standing the container moves for 3 seconds to 425 right of the centre,
// which is 50 past the design screen's right edge at 375. The height stays as it was.
void SceneTutorialArea::walkOut() {
    MaskManager::getInstance()->showSkeltonMask();
    const float x = Util::getDisplayCenterPos().x + kLeaveOffsetX;
    mContainer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kLeaveDelay),
         eng::MoveTo::create(kWalkDuration, eng::Vec2(x, mContainer->getPositionY())),
         eng::CallFunc::create([this] {
             // The flag is set only at the end of the walk and before the scene is replaced. If
             // the scene goes away earlier, the setting stays as it was.
             UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_TUTORIAL_AREA_DONE, true);
             MaskManager::getInstance()->hideSkeltonMask();
             replaceToArea();
         })}));
}

void SceneTutorialArea::showInvitation() {
    // The dialog is created on the first call and stays a child of the layer, so a later call
    // shows the same one again.
    if (!mInvitation) {
        mInvitation = AlertDialog::create(
            MsgManager::getInstance()->getMsg("tutorial_area_1"), "",
            [this](AlertDialog* dialog) {
                dialog->hide();
                // Hopping begins with the invitation's answer, and nothing in this class turns it
                // off again.
                mIsHopping = true;
            },
            false);
        addChild(mInvitation, kDialogZOrder);
    }
    mInvitation->show();
}

void SceneTutorialArea::update(float dt) {
    eng::Layer::update(dt);
    // The count goes up by one per call whatever dt is, so the pictures and hops follow the frame
    // rate.
    ++mFrameCount;
    // Integer division splits the count into blocks of 90: frames 1 to 89 show the first picture,
    // 90 to 179 the second, and 180 starts the first again.
    const bool first = (mFrameCount / kPictureFrames) % 2 == 0;
    mHeroPicture1->setVisible(first);
    mHeroPicture2->setVisible(!first);
    // Hops fall on multiples of 180, not 180 frames after the answer. If hopping is turned on at
    // frame 200, the first hop comes at 360.
    if (mIsHopping && mFrameCount % kHopFrames == 0) hop();
}

void SceneTutorialArea::hop() {
    // A hop still under way is brought to its end first, so every hop starts from the ground.
    if (eng::Action* running = mHeroNode->getActionByTag(kHopTag)) {
        // This step is as long as the jump created below. The two durations must change together,
        // since a shorter step could leave the character above the ground.
        running->step(0.6f);
        mHeroNode->stopActionByTag(kHopTag);
    }
    // The target is the character's own position, read after any running hop was finished, so it
    // lands where it took off and does not drift.
    eng::Action* jump = eng::JumpTo::create(0.6f, mHeroNode->getPosition(), 40, 2);
    jump->setTag(kHopTag);
    mHeroNode->runAction(jump);
}

// Every record is read and checked before the scene is replaced, so an exception from a missing or
// unreadable one leaves the current scene in place.
void SceneTutorialArea::replaceToGame() {
    const int areaId = AreaData::kTutorialAreaId;
    const Area area = AreaData::selectArea(areaId);
    // A negative area_id is how a row that was not found is recognized, here and for the stage
    // entry below.
    if (area.area_id < 0) throw std::runtime_error(missing("the tutorial area " + std::to_string(areaId)));
    const AreaStage entry = AreaData::selectAreaStage(areaId, kStageNo);
    const std::string where = "area " + std::to_string(areaId) + " stage " + std::to_string(kStageNo);
    if (entry.area_id < 0) throw std::runtime_error(missing(where));

    SceneGameMain::Param param;
    param.playType = 0;
    param.area_id = entry.area_id;
    param.stage_no = entry.stage_no;
    param.areaNameKey = area.area_text;
    try {
        param.stage = StageData::selectStage(entry.stage_id);
    } catch (const std::exception& e) {
        // A read failure is rethrown with the stage's id and its place in the area, because the
        // original message alone may not tell which entry led to it.
        throw StageError(entry.stage_id, "cannot be read for " + where + ": " + e.what());
    }
    param.areaUser = AreaUserData::selectAreaUser(area.area_id);
    param.areaStageUser = AreaUserData::selectAreaStageUser(area.area_id, entry.stage_no);
    param.isHintOpened = false;
    param.isTutorial = true;
    param.chara_id = -1;
    param.talk_id = -1;
    SceneUtil::replaceScene(SceneGameMain::createScene(param),
                            [] { AudioManager::getInstance()->stopBgm(); });
}

void SceneTutorialArea::replaceToArea() {
    SceneUtil::replaceScene(SceneArea::createScene());
}

void SceneTutorialArea::onKeyPressed(eng::KeyCode key) {
    switch (key) {
        case eng::KeyCode::Escape:
        case eng::KeyCode::Back:
            // The result is ignored, so without an open dialog these keys do nothing more and
            // never leave the scene.
            KeyTouch::dismissTopDialog(this);
            break;
        case eng::KeyCode::Enter:
        // One press does one thing: if it met a dialog, it does not tap the square as well, so
        // starting the stage takes another press.
        case eng::KeyCode::Space:
            // The invitation's button first, then the square, as a finger would.
            if (KeyTouch::dismissTopDialog(this) == KeyTouch::NO_DIALOG && mStageSquare->isVisible())
                KeyTouch::tap(mStageSquare);
            break;
        default:
            break;
    }
}
