// The first scene: the title artwork and a blinking invitation to tap. The first tap makes sure the
// database is ready: pending data versions are applied on a worker thread while a progress text counts
// the steps ("Loading...  1 / 2"); then the in-memory game data (messages, items, stamina) is loaded once
// per process and the scene changes to the first scene of play.
//
// A version that fails to apply is rolled back by the bootstrap; the title then says what failed and
// invites the player to tap again, which tries the pending versions once more. A damaged database that the
// bootstrap set aside is reported the same way before the player goes on. Back (Esc) while waiting for the
// tap asks the host to quit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/AppDataMaker.h"
#include "engine/scene/Scene.h"

namespace eng {
class Label;
class LayerColor;
}  // namespace eng
class DataPreparation;
class TouchLayer;

class SceneTitle : public eng::Layer {
public:
    enum eSTATE {
        WAITING = 0,    // waiting for the tap
        PREPARING = 1,  // the worker applies data versions
        PREPARED = 2,   // change scene on the next frame
        CHANGING = 3,   // the scene change has started
    };

    // The start text, and the text that invites to try again after a failure.
    static constexpr const char* kTapText = "タップでスタート";
    static constexpr const char* kRetryText = "タップで再試行";
    static constexpr const char* kFontFile = "fonts/uzura.ttf";
    // Names of the labels, for finding them in the scene.
    static constexpr const char* kTapLabelName = "title_tap_label";
    static constexpr const char* kLoadingLabelName = "title_loading_label";
    static constexpr const char* kMessageLabelName = "title_message_label";

    // True at process start; the first initGameData() clears it.
    static bool msIsFirst;

    // What the host wants the player to read on the title ("" for nothing), asked each time a title
    // opens: a browser that refuses to store the progress, for one.
    static void setHostNotice(std::function<std::string()> notice);

    // A new scene holding a new title layer.
    static eng::Scene* createScene();

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    ~SceneTitle() override;

    // The worker's reports, run on the engine thread.
    void prepareDownload(int total);
    void completeOneDownload();
    void completeAllDownload();

    void updateLoadingLabel();
    // Loads messages, the player's items and stamina, once per process.
    static void initGameData();
    void replaceToNextScene();

    eSTATE getState() const { return mState; }
    int getCompletedCount() const { return mCompletedCount; }
    int getTotalCount() const { return mTotalCount; }
    const std::string& getLoadingText() const { return mLoadingText; }

    SceneTitle();

private:
    void onTap();
    void startPreparation();
    void onPreparationFinished(const AppDataMaker::Result& result);
    // Back to waiting for a tap, with a message in words above the tap label.
    void waitForTap(const std::string& tapText, const std::string& message);
    // The message below the tap label ("" hides it).
    void showMessage(const std::string& message);
    void addTouchLayer();
    void removeTouchLayer();

    eSTATE mState = WAITING;
    int mFrameCount = 0;
    std::string mLoadingText;
    int mCompletedCount = 0;
    int mTotalCount = 0;
    std::string mNotice;  // what the bootstrap reported besides the progress (a database set aside)

    eng::Label* mTapLabel = nullptr;
    eng::Label* mLoadingLabel = nullptr;
    eng::Label* mMessageLabel = nullptr;
    eng::LayerColor* mMessageBox = nullptr;
    TouchLayer* mTouchLayer = nullptr;
    std::unique_ptr<DataPreparation> mPreparation;
};
