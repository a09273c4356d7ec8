// The capsule machine scene and the storing of a draw.
#include "gacha/SceneGacha.h"

#include "bridge/AnalyzeManager.h"
#include "collection/CharacterDetailNode.h"
#include "data/CharaUserData.h"
#include "data/CharacterDataManager.h"
#include "data/HeldConnection.h"
#include "data/SettingsJournal.h"
#include "data/SqliteManager.h"
#include "display/SceneUtil.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "gacha/GachaEffectNode.h"
#include "gacha/GachaListNode.h"
#include "gacha/GachaResultNode.h"
#include "gacha/GachaUtil.h"
#include "puzzle/PuzzleRoutes.h"
#include "talk/TalkController.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

eng::Scene* SceneGacha::createScene(const Data& data) {
    // The machine's areas and their residents are read while it is built: one connection for them all.
    HeldConnection held;
    return eng::createSceneWithLayer<SceneGacha>([&data](SceneGacha* layer, eng::Scene* scene) {
        layer->makeScene(data, SceneUtil::buildStepsReading(scene));
    });
}

SceneGacha* SceneGacha::find(eng::Node* scene) {
    return eng::findInScene<SceneGacha>(scene);
}

void SceneGacha::makeScene(const Data& data, const eng::BuildLater& later) {
    mAreaId = data.areaId;
    gacha::GachaListNode::Events events;
    events.onExec = [this](const AreaChara& drawn) {
        mListNode->hideUi([this, drawn] {
            mEffectNode->setVisible(true);
            mEffectNode->start(drawn);
            const AreaCharaUser stored = updateData(drawn);
            mListNode->updateHousing(drawn.area_id, stored);
            mResultNode->make(drawn, stored);
        });
    };
    events.onBack = [] { replaceToArea(); };
    // The list node adds its own parts from its step; they run next.
    eng::buildPart(later, [this, areaId = data.areaId, events, later] {
        mListNode = gacha::GachaListNode::create(areaId, events, later);
        addChild(mListNode);
    });

    eng::buildPart(later, [this] {
        mEffectNode = gacha::GachaEffectNode::create([this](const AreaChara&) {
            mEffectNode->setVisible(false);
            mResultNode->setVisible(true);
        });
        mEffectNode->setVisible(false);
        addChild(mEffectNode);
    });

    eng::buildPart(later, [this] {
        mResultNode = gacha::GachaResultNode::create([this] {
            mResultNode->setVisible(false);
            mListNode->showUi();
        });
        mResultNode->setVisible(false);
        addChild(mResultNode);

        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode key) { onKeyPressed(key); };
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    });
}

void SceneGacha::onKeyPressed(eng::KeyCode key) {
    auto tapIfShown = [](TouchSprite* button) {
        if (button->isVisible()) KeyTouch::tap(button);
    };
    switch (key) {
        case eng::KeyCode::Escape:
        case eng::KeyCode::Back: {
            if (KeyTouch::dismissTopDialog(this) != KeyTouch::NO_DIALOG) return;
            CharacterDetailNode* detail = mResultNode->getDetail();
            if (mResultNode->isVisible()) {
                if (detail->getTalkController()->getState() == TalkController::STATE_END)
                    KeyTouch::tap(detail->getCloseButton());
            } else if (mListNode->getUiNode()->isVisible()) {
                KeyTouch::tap(mListNode->getBackButton());
            }
            break;
        }
        case eng::KeyCode::Left:
            if (mListNode->getUiNode()->isVisible()) tapIfShown(mListNode->getPageDownButton());
            break;
        case eng::KeyCode::Right:
            if (mListNode->getUiNode()->isVisible()) tapIfShown(mListNode->getPageUpButton());
            break;
        default:
            break;
    }
}

AreaCharaUser SceneGacha::updateData(const AreaChara& drawn) {
    auto* characters = CharacterDataManager::getInstance();
    CharacterDataManager::CreateData data = characters->makeNewData(drawn.area_id, drawn.chara_id);
    if (!data.isValid) {
        // No talk of the character opens yet; the draw still hands it over, so it is recorded as owned
        // and met all the same (otherwise the draw would be spent for nothing).
        data.isValid = true;
        data.areaId = drawn.area_id;
        data.charaIds = {drawn.chara_id};
    }
    const bool first = GachaUtil::isFirstDraw(drawn.area_id);
    SqliteManager::getInstance()->runInTransaction([&] {
        characters->insertInTransaction(data);
        CharaUserData::updateCharaUserIsNewChara(data.charaIds);
        // The free play used and the first draw's mark take effect with the draw's commit.
        SettingsJournal::record(GachaUtil::drawWrites(drawn.area_id));
    });
    SettingsJournal::apply();
    if (first) AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::FIRST_GACHA, "areaId", drawn.area_id);
    characters->analyzeCompleteIfNeed(drawn.area_id);
    return AreaUserData::selectAreaChara(drawn.area_id, drawn.chara_id);
}

void SceneGacha::replaceToArea() {
    // The area map registers its scene maker; until it has, the back button leaves the scene as it is.
    const PuzzleRoutes::SceneMaker& areaScene = PuzzleRoutes::areaScene();
    if (areaScene) SceneUtil::replaceScene(areaScene());
}
