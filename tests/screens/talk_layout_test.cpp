// Talks on the shipped content: on the map, with a resident stored as the capsule machine stores a draw,
// at every line and at the closing question of an invitation, every label lies inside its speech frame
// and every button lies on screen, drawn over everything else; and every line of every shipped talk and
// invitation, played through, lies inside its frame.
#include <functional>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "area/AreaActionController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "data/AreaData.h"
#include "data/CharaData.h"
#include "data/SqliteQuery.h"
#include "engine/scene/Label.h"
#include "gacha/SceneGacha.h"
#include "support/ScreenCheck.h"
#include "talk/TalkController.h"
#include "ui/KeyTouch.h"
#include "ui/TouchSprite.h"

namespace screentest {
namespace {

class TalkLayout : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto residents = AreaData::selectAreaCharaMapByArea(1);
        ASSERT_FALSE(residents.empty());
        mResident = residents.begin()->first;
        SceneGacha::updateData(residents.begin()->second);
        mMap = openMap(1);
    }
    TalkController* talk() const {
        return mMap->getMediator()->getCharacter()->getActionController()->getTalkController();
    }
    // Taps the resident where it stands, with the map centred on it.
    void tapResident() {
        area::AreaCharacterNode* node = mMap->getMediator()->getCharacter()->getCharacterMap().at(mResident);
        mMap->getMediator()->scrollToCenter(node->getPosition());
        mHarness->step();
        KeyTouch::tap(node->getBodyNode());
        mHarness->step(10);
    }
    // Plays the talk through, checking each line group once it has been typed out, and the question.
    void checkEveryLine(const std::string& talkName) {
        const auto check = [&](const std::string& screen) {
            expectLabelsInside(screen);
            expectButtonsOnTop(screen, talk()->getRootNode());
        };
        playThrough(
            *mHarness, *talk(), [&] { mHarness->step(); },
            [&](int group) { check(talkName + ", line group " + std::to_string(group)); },
            [&] { check(talkName + ", its question"); });
    }

    SceneArea* mMap = nullptr;
    int mResident = 0;
};

TEST_F(TalkLayout, EveryLineOfAResidentsTalkLiesInsideItsFrame) {
    tapResident();
    ASSERT_NE(talk()->getState(), TalkController::STATE_END) << "the tap started no talk";
    checkEveryLine("the first talk of character " + std::to_string(mResident));
}

TEST_F(TalkLayout, TheQuestionOfAnInvitationShowsItsButtonsOnTop) {
    // The invitation a resident with a challenge left opens with (one choice in twenty on a tap).
    const int invitation =
        area::AreaActionController::kInvitationTalkBase + CharaData::selectChara(mResident).chara_value;
    mMap->getMediator()->getCharacter()->getActionController()->changeState(
        area::AreaActionController::TALKING);
    talk()->startConfirm(invitation, mResident, 1, [](bool) {});
    checkEveryLine("the invitation to a challenge");
}

// Every talk a character gives (with its partner, as the map and the collection start it) and every
// invitation, on a plain scene that steps the talk once a frame.
using TalkScripts = ScreenTest;

TEST_F(TalkScripts, EveryLineOfEveryShippedTalkLiesInsideItsFrame) {
    struct Script {
        int talkId, charaId, partnerId;
        bool question;
    };
    std::vector<Script> scripts = SqliteQuery::selectList<Script>(
        "select target_id, chara_id, partner_chara_id, 0 from chara_action where action_type = 0 union "
        "select distinct t.talk_id, c.chara_id, 1, 1 from chara_action_talk t join chara c "
        "on t.talk_id = " +
            std::to_string(area::AreaActionController::kInvitationTalkBase) + " + c.chara_value order by 1",
        [](sqlite3_stmt* s) {
            return Script{SqliteQuery::columnInt(s, 0), SqliteQuery::columnInt(s, 1),
                          SqliteQuery::columnInt(s, 2), SqliteQuery::columnInt(s, 3) != 0};
        });
    ASSERT_GT(scripts.size(), 50u);
    eng::Scene* scene = eng::Scene::create();
    run(scene, 1);
    TalkController talk;
    scene->addChild(talk.getRootNode());
    for (const Script& script : scripts) {
        const std::string name = "talk " + std::to_string(script.talkId);
        if (script.question)
            talk.startConfirm(script.talkId, script.charaId, 1, [](bool) {});
        else
            talk.startNormal(script.talkId, script.charaId, script.partnerId, true, [] {});
        playThrough(
            *mHarness, talk,
            [&] {
                mHarness->step();
                talk.update();
            },
            [&](int group) { expectLabelsInside(name + ", line group " + std::to_string(group)); },
            [&] { expectLabelsInside(name + ", its question"); });
        for (int frame = 0; frame < 600 && talk.getState() != TalkController::STATE_END; ++frame) {
            mHarness->step();
            talk.update();
        }
        ASSERT_EQ(talk.getState(), TalkController::STATE_END) << name << " does not end";
    }
}

}  // namespace
}  // namespace screentest
