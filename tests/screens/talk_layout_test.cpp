// A talk on the shipped map, with a resident stored as the capsule machine stores a draw: at every line
// and at the closing question, every label lies inside its speech frame and every button lies on screen,
// drawn over everything else.
#include "ScreenFixture.h"
#include "area/AreaActionController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "data/AreaData.h"
#include "data/CharaData.h"
#include "engine/scene/Label.h"
#include "gacha/SceneGacha.h"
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
    // Taps through the talk, checking each line group once it has been typed out.
    void checkEveryLine(const std::string& talkName) {
        int group = 0;
        while (talk()->getState() != TalkController::STATE_END &&
               talk()->getState() != TalkController::STATE_CONFIRM) {
            if (talk()->getState() == TalkController::STATE_TALK &&
                mHarness->isOnScreen(talk()->getTapLabel())) {
                const std::string screen = talkName + ", line group " + std::to_string(++group);
                expectLabelsInside(screen);
                expectButtonsOnTop(screen, talk()->getRootNode());
                mHarness->tap(qptest::visibleArea().origin + eng::Vec2(375, 700));
            }
            mHarness->step();
            ASSERT_LT(group, 200) << "the talk does not end";
        }
    }

    SceneArea* mMap = nullptr;
    int mResident = 0;
};

TEST_F(TalkLayout, EveryLineOfAResidentsTalkLiesInsideItsFrame) {
    tapResident();
    ASSERT_NE(talk()->getState(), TalkController::STATE_END) << "the tap started no talk";
    checkEveryLine("the first talk of character " + std::to_string(mResident));
}

TEST_F(TalkLayout, TheQuestionOfAChallengeShowsItsButtonsOnTop) {
    // The invitation a resident with a challenge left opens with (one choice in twenty on a tap).
    const int invitation =
        area::AreaActionController::kInvitationTalkBase + CharaData::selectChara(mResident).chara_value;
    mMap->getMediator()->getCharacter()->getActionController()->changeState(
        area::AreaActionController::TALKING);
    talk()->startConfirm(invitation, mResident, 1, [](bool) {});
    mHarness->step();
    checkEveryLine("the invitation to a challenge");
    stepUntil([&] { return mHarness->isOnScreen(talk()->getYesButton()); });
    mHarness->step(30);
    expectLabelsInside("the invitation's question");
    expectButtonsOnTop("the invitation's question", talk()->getRootNode());
}

}  // namespace
}  // namespace screentest
