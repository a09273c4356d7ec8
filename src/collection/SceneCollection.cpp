// The collection scene.
#include "collection/SceneCollection.h"

#include "collection/CharacterDetailNode.h"
#include "collection/CollectionListNode.h"
#include "data/CharaUserData.h"
#include "data/HeldConnection.h"
#include "data/SqliteManager.h"
#include "display/SceneUtil.h"
#include "display/ShaderManager.h"
#include "display/Util.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "puzzle/PuzzleRoutes.h"
#include "talk/TalkController.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

eng::Scene* SceneCollection::createScene() {
    eng::Scene* scene = nullptr;
    {
        // Every area's residents and what the player has of them are read while the lists are built.
        HeldConnection held;
        scene = eng::createSceneWithLayer<SceneCollection>([](SceneCollection* layer, eng::Scene* built) {
            layer->makeScene(SceneUtil::buildStepsReading(built));
        });
    }
    // The lists have shown which characters are new; from the next visit on none is. Nothing of this
    // visit reads it again, so the scene goes on while the writer commits it. Built over frames, this step
    // comes after the lists have read the marks.
    scene->addBuildStep([] {
        SqliteManager::getInstance()->submitTransaction([] { CharaUserData::updateCharaUserIsNewAll(); });
    });
    return scene;
}

SceneCollection* SceneCollection::find(eng::Node* scene) {
    return eng::findInScene<SceneCollection>(scene);
}

void SceneCollection::replaceToArea() {
    // The area map registers its scene maker; until it has, the back button leaves the scene as it is.
    const PuzzleRoutes::SceneMaker& areaScene = PuzzleRoutes::areaScene();
    if (areaScene) SceneUtil::replaceScene(areaScene());
}

bool SceneCollection::init() {
    if (!eng::Layer::init()) return false;

    // One sprite over the visible area, its picture repeated.
    eng::Sprite* background = eng::Sprite::create(kBackgroundFile);
    ShaderManager::setBackgroundRepeat(background->getTexture());
    const eng::Size visible = Util::getDisplayVisibleSize();
    background->setTextureRect(eng::Rect(0, 0, visible.width, visible.height));
    background->setPosition(Util::getDisplayCenterPos());
    addChild(background);
    return true;
}

void SceneCollection::makeScene(const eng::BuildLater& later) {
    collection::CollectionListNode::Events events;
    events.onShowChara = [this](const Chara& chara, const CharaUser& user, bool isNew) {
        mDetail->show(chara, user, isNew);
    };
    events.onShowAreaChara = [this](const Chara& chara, const CharaUser& user, const AreaChara& areaChara,
                                    const AreaCharaUser& areaUser) {
        mDetail->show(chara, user, areaChara, areaUser, false);
    };
    events.onBack = [] { replaceToArea(); };
    // The list node adds its own parts from its step; they run next.
    eng::buildPart(later, [this, events, later] {
        mListNode = collection::CollectionListNode::create(events, later);
        mListNode->setPositionX(float(Util::getResolution0X()));
        addChild(mListNode);
    });
    eng::buildPart(later, [this] {
        mDetail = CharacterDetailNode::create({true, true, true}, nullptr);
        addChild(mDetail);

        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode key) { onKeyPressed(key); };
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    });
}

void SceneCollection::onKeyPressed(eng::KeyCode key) {
    if (key != eng::KeyCode::Escape && key != eng::KeyCode::Back) return;
    if (KeyTouch::dismissTopDialog(this) != KeyTouch::NO_DIALOG) return;
    if (mDetail->isVisible()) {
        // A replay running over the panel has its own skip button.
        if (mDetail->getTalkController()->getState() == TalkController::STATE_END)
            KeyTouch::tap(mDetail->getCloseButton());
        return;
    }
    KeyTouch::tap(mListNode->getBackButton());
}
