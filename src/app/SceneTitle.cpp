// The title scene: artwork, the tap, the data preparation with its progress text, and the way on.
#include "app/SceneTitle.h"

#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "display/SceneUtil.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "app/DataPreparation.h"
#include "audio/AudioManager.h"
#include "data/DataFolder.h"
#include "data/ItemUserData.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/UserManager.h"
#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Utf8.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/TouchLayer.h"

namespace {

const eng::Color4B kTextColor(3, 120, 180, 255);
const eng::Color4B kMessageColor(170, 30, 30, 255);
constexpr float kTextY = 900.0f;
constexpr float kMessageTop = 840.0f;
constexpr float kMessageWidth = 680.0f;
constexpr float kCompleteDelay = 0.2f;
constexpr float kMessagePadding = 16.0f;
// A long statement is cut on the screen (the log keeps it whole).
constexpr size_t kMessageMaxChars = 360;
constexpr const char* kFailureText = "データの準備ができませんでした";

// The limit counts characters, not bytes, and the cut falls on the byte offset where a character
// begins, so Japanese text is never split inside a character. A text of exactly 360 characters
// comes back unchanged; one of 361 keeps its first 360 and gains the ellipsis.
std::string shortened(const std::string& text) {
    std::vector<eng::DecodedChar> chars = eng::decodeUtf8(text);
    if (chars.size() <= kMessageMaxChars) return text;
    return text.substr(0, chars[kMessageMaxChars].byteOffset) + "…";
}

eng::Sprite* addPicture(eng::Node* parent, const std::string& file, const eng::Vec2& position) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

bool SceneTitle::msIsFirst = true;

namespace {
// The function lives in a local static, made on first use, so the host may set it before any title
// exists and whatever the order of static initialisation. The reference lets the setter and init()
// work on the same object.
std::function<std::string()>& hostNotice() {
    static std::function<std::string()> notice;
    return notice;
}
}  // namespace

// Takes effect the next time init() runs; a title already open keeps its message. An empty
// function means no notice, as init() tests it before the call.
void SceneTitle::setHostNotice(std::function<std::string()> notice) {
    hostNotice() = std::move(notice);
}

SceneTitle::SceneTitle() = default;

// Defined here rather than in the header because the unique_ptr member needs the complete
// DataPreparation type to delete it, and the header has just a forward declaration.
SceneTitle::~SceneTitle() = default;

eng::Scene* SceneTitle::createScene() {
    return eng::createSceneWithLayer<SceneTitle>();
}

// Builds the whole scene in the WAITING state set by the member initialiser. The labels and the
// message box come before the touch layer and the host's notice, because onTap() and showMessage()
// use them without a null check.
bool SceneTitle::init() {
    if (!eng::Layer::init()) return false;
    AudioManager::getInstance()->playBgm(AudioManager::BGM_TITLE);
    // Without this update() would not run: it moves the dots while preparing and makes the scene
    // change once the state is PREPARED.
    scheduleUpdate();

    const eng::Vec2 center = Util::getDisplayCenterPos();
    const float cx = center.x;
    addPicture(this, "image/title/title_bg01.png", center);
    addPicture(this, "image/title/title_quimbelparts01.png", eng::Vec2(cx, 640));
    addPicture(this, "image/title/title_quimbel01.png", eng::Vec2(cx, 400));
    addPicture(this, "image/title/title_credit.png", eng::Vec2(cx, 150));
    addPicture(this, "image/title/title_logo.png", eng::Vec2(cx, 1110));

    mTapLabel = eng::Label::createWithTTF(kTapText, kFontFile, 50);
    mTapLabel->setName(kTapLabelName);
    mTapLabel->setTextColor(kTextColor);
    mTapLabel->setPosition(eng::Vec2(cx, kTextY));
    // One blink takes 0.4 + 0.8 + 0.4 = 1.6 seconds and then starts over.
    mTapLabel->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeIn::create(0.4f), eng::DelayTime::create(0.8f), eng::FadeOut::create(0.4f))));
    addChild(mTapLabel);

    mLoadingText = "Loading";
    // Stands at the same spot as the tap label, so the two must not be visible together:
    // startPreparation() and waitForTap() switch them as a pair.
    mLoadingLabel = eng::Label::createWithTTF("Loading  0 / 0", kFontFile, 36);
    mLoadingLabel->setName(kLoadingLabelName);
    mLoadingLabel->setTextColor(kTextColor);
    mLoadingLabel->setPosition(eng::Vec2(cx, kTextY));
    mLoadingLabel->setVisible(false);
    addChild(mLoadingLabel);

    // What went wrong, in words, on a pale box below the tap text; hidden until there is something to say.
    mMessageBox = eng::LayerColor::create(eng::Color4B(255, 255, 255, 215));
    mMessageBox->setVisible(false);
    addChild(mMessageBox);
    // The width is fixed and the height left at 0, so a long message wraps and grows in height;
    // showMessage() reads the resulting size to fit the box.
    mMessageLabel = eng::Label::createWithTTF("", kFontFile, 26, eng::Size(kMessageWidth, 0),
                                              eng::TextHAlignment::Center);
    mMessageLabel->setName(kMessageLabelName);
    mMessageLabel->setTextColor(kMessageColor);
    // Anchored at the middle of its top edge, so a longer message grows downwards from kMessageTop
    // and does not climb into the tap text above it.
    mMessageLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    mMessageLabel->setPosition(eng::Vec2(cx, kMessageTop));
    mMessageLabel->setVisible(false);
    addChild(mMessageLabel);

    addTouchLayer();

    // Back (Esc on desktop) at the title leaves the game: the host closes its window or finishes its
    // activity. While data versions are being applied it waits, so a version is never cut short.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key) {
        if ((key == eng::KeyCode::Escape || key == eng::KeyCode::Back) && mState == WAITING)
            eng::Director::getInstance()->requestQuit();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Asked after the message label and box exist. An empty answer is fine: showMessage() then
    // keeps both hidden.
    if (hostNotice()) showMessage(hostNotice()());
    return true;
}

// Overwrites mTouchLayer, so an earlier layer must have been removed first, or it would stay in
// the scene and go on taking taps. onTap() does this before any path that leads back to
// waitForTap().
void SceneTitle::addTouchLayer() {
    mTouchLayer = TouchLayer::create(Util::getDisplayVisibleSize());
    mTouchLayer->setPosition(Util::getDisplayCenterPos());
    mTouchLayer->setClickEvent([this] { onTap(); });
    addChild(mTouchLayer);
}

// The pointer is cleared because the scene's hold on the layer ends here; a second call then does
// nothing.
void SceneTitle::removeTouchLayer() {
    if (!mTouchLayer) return;
    mTouchLayer->removeFromParent();
    mTouchLayer = nullptr;
}

// A tap ends in one of three ways: back to waiting with a problem in words, straight to the next
// scene when the data needs no work, or into the preparation. A retry comes through here again
// from the start, so the folder is tested anew each time.
void SceneTitle::onTap() {
    // One tap only: nothing more is taken until the title asks again.
    removeTouchLayer();
    // Takes away the host's notice or the last failure, so an old message does not stand beside
    // the new progress.
    showMessage("");
    // A database or folder that cannot be written would lose the first clear: say so, and go no further.
    const std::string problem = DataFolder::writeProblem(eng::FileUtils::getInstance()->getWritablePath());
    if (!problem.empty()) {
        std::cerr << "quimbel-puzzle: " << problem << "\n";
        waitForTap(kRetryText, problem);
        return;
    }
    // With nothing to prepare the state goes from WAITING to CHANGING directly, and the loading
    // label is never shown.
    if (AppDataMaker::check()) {
        replaceToNextScene();
        return;
    }
    startPreparation();
}

// The counters are reset because a retry runs on the same scene object. A count of 1 left by a
// failed try would make the first new step read as the second, and the comparison with the total
// in onStep would be met too early.
void SceneTitle::startPreparation() {
    mFrameCount = 0;
    mCompletedCount = 0;
    mTotalCount = 0;
    // Otherwise a notice from a failed try could be shown again after a later one succeeds.
    mNotice.clear();
    mLoadingText = "Loading";
    updateLoadingLabel();
    DataPreparation::Events events;
    events.onPrepare = [this](int total) { prepareDownload(total); };
    // The step that brings the count up to the total triggers the ending: with a total of 2, the
    // first step compares 1 with 2 and the second 2 with 2. This relies on onPrepare having set
    // the total before the first step.
    events.onStep = [this] {
        completeOneDownload();
        if (mCompletedCount == mTotalCount) completeAllDownload();
    };
    events.onFinish = [this](const AppDataMaker::Result& result) { onPreparationFinished(result); };
    // Replaces the object of an earlier try. The callbacks hold a bare pointer to this title,
    // which is why the title owns the preparation and drops it in onExit().
    mPreparation = std::make_unique<DataPreparation>(std::move(events));
    mTapLabel->setVisible(false);
    mLoadingLabel->setVisible(true);
    mState = PREPARING;
}

// Success changes no state here: the way on is the delayed call in completeAllDownload(), which
// reads mNotice. Failure goes back to waiting, with the retry text on the tap label.
void SceneTitle::onPreparationFinished(const AppDataMaker::Result& result) {
    if (!result.notice.empty()) mNotice = result.notice;  // shown once "Complete" has been read
    if (result.ok) return;
    std::cerr << "quimbel-puzzle: the data could not be prepared: " << result.failure << "\n";
    std::string message = std::string(kFailureText) + "\n" + result.failure;
    if (!result.notice.empty()) message += "\n" + result.notice;
    waitForTap(kRetryText, message);
}

// The common way back to a tap, used for a folder problem, a failed preparation and a notice after
// success. It adds a fresh touch layer, so the old one must already be gone.
void SceneTitle::waitForTap(const std::string& tapText, const std::string& message) {
    mState = WAITING;
    mLoadingLabel->setVisible(false);
    mTapLabel->setString(tapText);
    mTapLabel->setVisible(true);
    showMessage(message);
    addTouchLayer();
}

void SceneTitle::showMessage(const std::string& message) {
    // The text is set before the size is read, as the box is measured from the label's new
    // content.
    mMessageLabel->setString(shortened(message));
    mMessageLabel->setVisible(!message.empty());
    const eng::Size text = mMessageLabel->getContentSize();
    const eng::Size box(text.width + 2 * kMessagePadding, text.height + 2 * kMessagePadding);
    mMessageBox->setContentSize(box);
    // The box is placed by its lower left corner. For a text of 600 x 100 the box is 632 x 132:
    // its left edge lies 316 left of the label's centre, its bottom at 840 + 16 - 132 = 724 and
    // its top at 856, 16 above the text.
    mMessageBox->setPosition(
        eng::Vec2(mMessageLabel->getPositionX() - box.width / 2, kMessageTop + kMessagePadding - box.height));
    mMessageBox->setVisible(!message.empty());
}

void SceneTitle::prepareDownload(int total) {
    mTotalCount = total;
    updateLoadingLabel();
}

void SceneTitle::completeOneDownload() {
    mCompletedCount += 1;
    updateLoadingLabel();
}

// The short delay lets the last count be seen. The state remains PREPARING meanwhile, so Back is
// still ignored and update() keeps refreshing the label.
void SceneTitle::completeAllDownload() {
    runAction(eng::Sequence::create(eng::DelayTime::create(kCompleteDelay), eng::CallFunc::create([this] {
                                        // The state must leave PREPARING within this same call, or
                                        // the next update() would write the progress text over
                                        // "Complete".
                                        mLoadingLabel->setString("Complete");
                                        // A database set aside is worth a look before the play goes on.
                                        if (!mNotice.empty()) {
                                            waitForTap(kTapText, mNotice);
                                            return;
                                        }
                                        // The scene change itself is left to update() on a
                                        // following frame.
                                        mState = PREPARED;
                                    })));
}

void SceneTitle::updateLoadingLabel() {
    char text[128];
    std::snprintf(text, sizeof text, "%s  %d / %d", mLoadingText.c_str(), mCompletedCount, mTotalCount);
    mLoadingLabel->setString(text);
}

void SceneTitle::update(float) {
    switch (mState) {
        case WAITING:
        case CHANGING:
            break;
        // Runs once, since replaceToNextScene() moves the state on to CHANGING.
        case PREPARED:
            replaceToNextScene();
            break;
        case PREPARING: {
            static const char* const kDots[] = {"Loading", "Loading.", "Loading..", "Loading..."};
            // Each text stays for 60 frames and the four repeat every 240: frame 59 gives
            // "Loading", frame 130 gives 130 / 60 = 2, "Loading..", and frame 240 begins again.
            mLoadingText = kDots[(mFrameCount / 60) % 4];
            updateLoadingLabel();
            mFrameCount += 1;
            break;
        }
    }
}

void SceneTitle::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
}

void SceneTitle::onExit() {
    // Reports still on their way are dropped: they must not reach a title that has left the screen.
    mPreparation.reset();
    eng::Layer::onExit();
}

// Must run after the data is ready, because the player's items are read here. The flag is cleared
// last, so if a step throws, the next call loads everything again.
void SceneTitle::initGameData() {
    if (!msIsFirst) return;
    MsgManager::getInstance()->initialize();
    UserManager::getInstance()->initialize(ItemUserData::selectItemUserMap());
    StaminaManager::getInstance()->initialize();
    msIsFirst = false;
}

// Game data is loaded before the next scene is created. Callers reach this point when the check
// has passed or the preparation has completed.
void SceneTitle::replaceToNextScene() {
    initGameData();
    // A new player first meets the tutorial area; once it has been left, the map opens directly.
    const bool isTutorialDone =
        UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_TUTORIAL_AREA_DONE);
    SceneUtil::replaceScene(isTutorialDone ? SceneArea::createScene() : SceneTutorialArea::createScene());
    mState = CHANGING;
}
