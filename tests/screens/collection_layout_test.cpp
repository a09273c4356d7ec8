// The collection and the character detail on the shipped content, with characters stored as the capsule
// machine stores a draw: every label lies inside the picture it is written on, and every button lies on
// screen, drawn over everything else.
#include "ScreenFixture.h"
#include "collection/CharacterDetailNode.h"
#include "collection/CharacterListNode.h"
#include "collection/CollectionListNode.h"
#include "collection/SceneCollection.h"
#include "data/AreaData.h"
#include "data/CharaUserData.h"
#include "gacha/SceneGacha.h"
#include "talk/TalkController.h"
#include "ui/Dialog.h"
#include "ui/KeyTouch.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace screentest {
namespace {

class CollectionLayout : public ScreenTest {
protected:
    // The player owns the first `count` residents of every area, as drawn from its capsule machine.
    static void drawResidents(size_t count) {
        for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
            size_t drawn = 0;
            for (const auto& [charaId, row] : AreaData::selectAreaCharaMapByArea(area.area_id))
                if (drawn++ < count) SceneGacha::updateData(row);
        }
    }
    SceneCollection* openCollection() {
        eng::Scene* scene = SceneCollection::createScene();
        run(scene);
        return SceneCollection::find(scene);
    }
};

TEST_F(CollectionLayout, EveryListShowsLabelsInsideAndButtonsOnTop) {
    drawResidents(3);
    SceneCollection* collection = openCollection();
    for (const collection::CollectionListNode::ListGroup& group : collection->getListNode()->getGroups()) {
        if (!group.tab->isDisabled()) tap(group.tab);
        const std::string screen = "the collection's list of area " + std::to_string(group.list->getAreaId());
        expectLabelsInside(screen);
        expectButtonsOnTop(screen);
    }
}

TEST_F(CollectionLayout, EveryCharactersDetailShowsLabelsInsideAndButtonsOnTop) {
    drawResidents(100);
    SceneCollection* collection = openCollection();
    const collection::CollectionListNode::ListGroup& all = collection->getListNode()->getGroups().front();
    ASSERT_GT(all.list->getIcons().size(), 1u);
    tap(all.list->getIcons()[1], 60);  // the first resident (the player's own character comes first)
    CharacterDetailNode* detail = collection->getDetail();
    ASSERT_TRUE(mHarness->isOnScreen(detail));
    expectLabelsInside("the detail of the collection's first resident");
    expectButtonsOnTop("the detail of the collection's first resident", detail);

    // Its talks: an opened one replays over the panel, a closed one says how to open it.
    for (int i = 0; i < CharacterDetailNode::kTalkButtonCount; ++i) {
        TouchSprite* button = detail->getTalkButton(i);
        if (!mHarness->isOnScreen(button)) continue;
        const std::string screen = "the first resident's talk button " + std::to_string(i + 1);
        tap(button, 60);
        TalkController* talk = detail->getTalkController();
        if (talk->getState() != TalkController::STATE_END) {
            playThrough(
                *mHarness, *talk, [&] { mHarness->step(); },
                [&](int group) {
                    expectLabelsInside(screen + ", line group " + std::to_string(group));
                    expectButtonsOnTop(screen + ", line group " + std::to_string(group), talk->getRootNode());
                },
                [] {});
            ASSERT_TRUE(mHarness->stepUntil([&] { return talk->getState() == TalkController::STATE_END; }));
        } else {
            Dialog* hint = KeyTouch::findTopDialog(runningScene());
            ASSERT_NE(hint, nullptr) << screen << " shows nothing";
            expectLabelsInside(screen + ", how to open it");
            expectButtonsOnTop(screen + ", how to open it", hint);
            KeyTouch::dismissTopDialog(runningScene());
        }
        mHarness->step(60);
    }

    // Every character's name and description in the panel the player opens.
    for (const Chara& chara : all.list->getCharas()) {
        detail->show(chara, CharaUserData::selectCharaUser(chara.chara_id), false);
        mHarness->step(30);
        expectLabelsInside("the detail of character " + std::to_string(chara.chara_id));
    }
}

}  // namespace
}  // namespace screentest
