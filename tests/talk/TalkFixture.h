// A running scene that owns a talk controller and steps it once per frame, over a fresh data folder
// whose database has the packaged schema and the talk rows each test adds, with stand-in pictures for
// two characters, the speech frames, the buttons, an effect picture and the two particle files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharaData.h"
#include "engine/headless/Harness.h"
#include "support/RecordingHost.h"
#include "support/TempDataDir.h"
#include "talk/TalkController.h"

namespace eng {
class Scene;
}
class TouchSprite;

namespace talktest {

inline constexpr int kMe = 1;
inline constexpr int kOther = 2;
// Sizes of the stand-in pictures.
inline const eng::Size kCharaSize(120, 160);
inline const eng::Size kFrameSize(500, 120);       // frame_01_0 and frame_04_0: the player's side
inline const eng::Size kOtherFrameSize(520, 130);  // frame_01_1: the other speaker's side
inline constexpr const char* kEffectPicture = "image/talk/picture.png";
// A point of the screen away from every button.
inline const eng::Vec2 kScreenPoint(375, 900);

// One talk row as the tests write it; option bits in base-2 digits.
struct Row {
    int target;
    int action;
    std::string bits;
    std::string text;
    int frame = 1;
};
// Shorthands for the common rows.
Row say(int target, const std::string& text, const std::string& bits = "");
Row act(int target, CharaActionTalk::eTALK_ACTION_TYPE action, const std::string& text = "",
        const std::string& bits = "");
Row effect(const std::string& params, const std::string& bits = "");

class TalkTest : public ::testing::Test {
protected:
    TalkTest();
    ~TalkTest() override;

    // Inserts the rows of a talk, in speaking order, and an entrance row.
    void addTalk(int talkId, const std::vector<Row>& rows);
    void addEntrance(int talkId, int side, int entryType);
    void startNormal(int talkId, bool canSkip = true);
    void startConfirm(int talkId);

    // Steps frames until the controller reaches the state; fails the test after `maxFrames`.
    void stepUntilState(TalkController::eSTATE state, int maxFrames = 2000);
    // Starts the talk and steps to the first line group.
    void stepToFirstGroup() { stepUntilState(TalkController::STATE_TALK); }
    // Steps until the tap prompt shows.
    void stepUntilPrompt(int maxFrames = 2000);
    void tapScreen() { mHarness->tap(kScreenPoint); }
    // Taps a picture button and steps until its click has fired.
    void tapButton(TouchSprite* button);

    bool promptShown() const;
    // The texts of the speech frames, oldest first.
    std::vector<std::string> frameTexts() const;
    int buttonSounds() const;

    qptest::TempDataDir mDir;
    qptest::ScopedRecordingHost mHost;
    std::unique_ptr<eng::Harness> mHarness;
    eng::Scene* mScene = nullptr;
    std::unique_ptr<TalkController> mTalk;
    int mNormalEnds = 0;
    std::vector<bool> mAnswers;
};

}  // namespace talktest
