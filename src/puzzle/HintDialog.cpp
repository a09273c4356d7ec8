// The hint pages' layout and page turning.
#include "puzzle/HintDialog.h"

#include <stdexcept>
#include <string>

#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "puzzle/Simulator.h"
#include "text/MsgManager.h"
#include "ui/DialogUtil.h"
#include "ui/FlickLayer.h"
#include "ui/TouchSprite.h"

namespace {

// Shows a stored solution one flick per page, with two replays taking turns: odd pages on the
// first, even pages on the second. movePage() runs the incoming replay up to its page while the
// other still shows the page being left, then slides both nodes; finishPage() ends the turn and
// updates the label, number and arrows. Buttons and flicks both go through movePage(), so its
// checks cover either input.
constexpr float kTurnSeconds = 0.3f;
constexpr float kSettleSeconds = 0.05f;
// How far the pages slide past their resting place before kSettleSeconds brings them back.
constexpr float kOvershoot = 15.0f;

std::string pageText(int page, int count) {
    return std::to_string(page) + " / " + std::to_string(count);
}

}  // namespace

HintDialog* HintDialog::create(Simulator* pagesOdd, Simulator* pagesEven, int pageCount,
                               std::function<void()> close) {
    auto* dialog = new HintDialog();
    // Set before the dialog is initialised, since getContentAreaNode() uses the replays and the
    // page count.
    dialog->mReplays[0] = pagesOdd;
    dialog->mReplays[1] = pagesEven;
    dialog->mPageCount = pageCount;
    dialog->mClose = std::move(close);
    return initAutoreleased(dialog, 1, ACTION_NONE);
}

// At a visible width of 750 the board's shift is 0 and mPageX is 56. At 950 the shift is 100
// units, so 100 times kPageScale is taken off.
DialogArea HintDialog::getContentAreaNode() {
    // Cancels the board layer's own shift inside the replays, so the board stays centred on wide screens.
    mPageX = int(56.0f - kPageScale * (Util::getDisplayVisibleSize().width * 0.5f - 375.0f));

    eng::Node* area = eng::Node::create();
    // Never added to the area: it only supplies the picture's own width, so the frame stretches in
    // height alone, through the 10-unit band of its cap rectangle.
    eng::Sprite* probe = eng::Sprite::create(kFrame);
    const eng::Size frameSize = probe->getContentSize();
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create(kFrame, eng::Rect(0, 20, frameSize.width, 10));
    frame->setPreferredSize(eng::Size(frameSize.width, 1070));
    frame->setPosition(0, -133);
    area->addChild(frame);

    auto* clip = eng::ClippingRectangleNode::create(eng::Rect(0, 0, kClipWidth, kClipHeight));
    clip->setPosition(-300, -295);
    area->addChild(clip);
    for (int i = 0; i < 2; ++i) {
        mPageNodes[i] = eng::Node::create();
        mPageNodes[i]->setScale(kPageScale);
        // The odd node rests in place and the even one waits a stride to the right, the side from
        // which page 2 enters.
        mPageNodes[i]->setPosition(float(mPageX) + kPageStride * float(i), kPageY);
        mPageNodes[i]->addChild(mReplays[i]->getNode());
        clip->addChild(mPageNodes[i]);
    }

    auto* msg = MsgManager::getInstance();
    area->addChild(DialogUtil::makeCentredLabel(msg->getMsg("hint_explain"), 26,
                                                eng::Color4B(91, 79, 61, 255), eng::Vec2(0, -320)));
    mHintLabel = DialogUtil::makeCentredLabel("", 46, eng::Color4B(243, 152, 0, 255), eng::Vec2(0, -370));
    area->addChild(mHintLabel);
    mPageLabel = DialogUtil::makeCentredLabel(pageText(1, mPageCount), 38, eng::Color4B(0, 0, 0, 255),
                                              eng::Vec2(0, -440));
    area->addChild(mPageLabel);

    mBackButton = TouchSprite::create(kBackButton);
    mBackButton->setPosition(-230, -440);
    mBackButton->setVisible(false);
    mBackButton->setClickEvent([this] { movePage(false); });
    area->addChild(mBackButton);
    mNextButton = TouchSprite::create(kNextButton);
    mNextButton->setPosition(230, -440);
    mNextButton->setVisible(mPage < mPageCount);
    mNextButton->setClickEvent([this] { movePage(true); });
    area->addChild(mNextButton);

    // Only the odd replay runs now; the even one is first simulated when movePage() brings in page
    // 2.
    mReplays[0]->simulate(1);
    showDirection(mReplays[0]->getNextDirection());

    mFlickLayer = FlickLayer::create(eng::Size(700, 680), eng::Vec2(0.5f, 0.5f), false);
    mFlickLayer->setPosition(0, 42);
    mFlickLayer->addFlickEvent([this](FlickLayer::eFLICK_DIRECTION direction) {
        // The finger drags the page: to the right brings the previous one.
        if (direction == FlickLayer::FLICK_RIGHT) movePage(false);
        if (direction == FlickLayer::FLICK_LEFT) movePage(true);
    });
    area->addChild(mFlickLayer);
    return DialogArea{area, eng::Size(590, 710), true};
}

DialogArea HintDialog::getBtnAreaNode() {
    eng::Node* area = eng::Node::create();
    TouchSprite* close = TouchSprite::create(kCloseButton);
    close->setPosition(-120, -25);
    close->setClickEvent([this] {
        if (mClose) mClose();
    });
    area->addChild(close);
    return DialogArea{area, close->getSpriteSize(), false};
}

void HintDialog::movePage(bool next) {
    // A second turn during the slide would re-simulate the replay that is still sliding out.
    if (mIsMoving) return;
    const int page = next ? mPage + 1 : mPage - 1;
    // Hidden arrows do not stop flicks, which can still ask for a page before the first or after
    // the last.
    if (page < 1 || page > mPageCount) return;
    mIsMoving = true;
    mPage = page;
    replayOf(page)->simulate(page);
    // Neighbouring pages differ in parity, so the incoming page is on the node out of view: going
    // from 2 to 3 brings in node 0 and sends out node 1.
    eng::Node* incoming = mPageNodes[page % 2 == 1 ? 0 : 1];
    eng::Node* outgoing = mPageNodes[page % 2 == 1 ? 1 : 0];
    const float x = float(mPageX);
    const float side = next ? 1.0f : -1.0f;  // where the incoming page comes from
    // A slide left on either node would pull against the new one.
    incoming->stopActionByTag(kMoveActionTag);
    outgoing->stopActionByTag(kMoveActionTag);
    // The last turn may have parked this node on the other side: after going from 1 to 2 it rests
    // on the left, yet page 3 must enter from the right.
    incoming->setPosition(x + side * kPageStride, kPageY);
    // Going forward, side is 1: the page runs from x + kPageStride to x - 15 in 0.3 s, then
    // settles at x in 0.05 s, and only then does finishPage() run. Going back mirrors this,
    // overshooting to x + 15.
    auto* in =
        eng::Sequence::create(eng::MoveTo::create(kTurnSeconds, eng::Vec2(x - side * kOvershoot, kPageY)),
                              eng::MoveTo::create(kSettleSeconds, eng::Vec2(x, kPageY)),
                              eng::CallFunc::create([this] { finishPage(); }));
    in->setTag(kMoveActionTag);
    incoming->runAction(in);
    // Covers the same distance in the same time as the incoming page, so the two stay one stride
    // apart through the overshoot as well.
    auto* out = eng::Sequence::create(
        eng::MoveTo::create(kTurnSeconds, eng::Vec2(x - side * (kPageStride + kOvershoot), kPageY)),
        eng::MoveTo::create(kSettleSeconds, eng::Vec2(x - side * kPageStride, kPageY)));
    out->setTag(kMoveActionTag);
    outgoing->runAction(out);
}

// Runs as the last step of the incoming slide. Until then the label and page number still belong
// to the page being left, and mIsMoving keeps further turns out.
void HintDialog::finishPage() {
    mIsMoving = false;
    showDirection(replayOf(mPage)->getNextDirection());
    mPageLabel->setString(pageText(mPage, mPageCount));
    // With 5 pages, page 1 has only the next arrow, page 3 has both and page 5 only the back
    // arrow.
    mBackButton->setVisible(mPage > 1);
    mNextButton->setVisible(mPage < mPageCount);
}

void HintDialog::showDirection(GameDefine::eDIRECTION direction) {
    // A stored solution shorter than the page has no next flick: the page shows where it ended, unlabelled.
    if (direction == GameDefine::NONE) {
        mHintLabel->setString("");
        return;
    }
    makeHintLabel(direction);
}

void HintDialog::makeHintLabel(GameDefine::eDIRECTION direction) {
    // Indexed by eDIRECTION, so the order must follow its numbers: RIGHT is 2 and picks the third
    // key.
    static const char* const kKeys[] = {"game_direction_up", "game_direction_down", "game_direction_right",
                                        "game_direction_left"};
    // NONE is 4, one past the last key. showDirection() filters it out beforehand, and any other
    // value outside 0 to 3 throws here instead of reading beyond the table.
    if (direction < GameDefine::UP || direction > GameDefine::LEFT)
        throw std::out_of_range("hint: " + std::to_string(int(direction)) + " is not a direction");
    auto* msg = MsgManager::getInstance();
    mHintLabel->setString(msg->getMsg("hint_msg", msg->getMsg(kKeys[direction])));
}
