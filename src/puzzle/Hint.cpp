// The hint's unlock flow and its pages.
#include "puzzle/Hint.h"

#include "bridge/AdvertiseManager.h"
#include "puzzle/HintDialog.h"
#include "puzzle/Simulator.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"

// Puts four dialogs under one node and links them by their callbacks. showHint() opens the offer
// or, once mIsOpened is true, the pages; a confirmed offer leads through the video and the thanks
// to the same pages. Every way out ends in closed(), which passes true only from the pages. The
// two simulators are owned here and lent to the page dialog as plain pointers.
Hint::Hint(const Stage& stage, const std::vector<StageSquare>& squares,
           const std::vector<StageBarricade>& barricades, bool isOpened, Events events)
    : mNode(eng::Node::create()),
      mEvents(std::move(events)),
      mIsOpened(isOpened),
      mReplayOdd(std::make_unique<Simulator>(stage, squares, barricades)),
      mReplayEven(std::make_unique<Simulator>(stage, squares, barricades)) {
    auto* msg = MsgManager::getInstance();
    mConfirmDialog = ConfirmDialog::create(
        msg->getMsg("hint_video_confirm"), msg->getMsg("hint_video_confirm_sub"),
        [this] {
            mConfirmDialog->hide();
            AdvertiseManager::getInstance()->showRewardedVideoHint(
                [this] {
                    // Set at the reward, not when the pages open, so the unlock holds from the
                    // moment it is earned.
                    mIsOpened = true;
                    mThankDialog->show();
                },
                [this] { closed(false); }, [this] { mErrorDialog->show(); });
        },
        [this] {
            mConfirmDialog->hide();
            closed(false);
        },
        false);
    mThankDialog = AlertDialog::create(msg->getMsg("hint_video_thank"), [this](AlertDialog* dialog) {
        dialog->hide();
        // No closed() here: the flow goes on into the pages, and the owner hears of the end when
        // those close.
        mHintDialog->show();
    });
    mErrorDialog = AlertDialog::create(msg->getMsg("video_error"), [this](AlertDialog* dialog) {
        dialog->hide();
        closed(false);
    });
    mHintDialog = HintDialog::create(mReplayOdd.get(), mReplayEven.get(), stage.perfect_count, [this] {
        mHintDialog->hide();
        closed(true);
    });
    for (Dialog* dialog : {static_cast<Dialog*>(mConfirmDialog), static_cast<Dialog*>(mThankDialog),
                           static_cast<Dialog*>(mErrorDialog), static_cast<Dialog*>(mHintDialog)}) {
        dialog->setVisible(false);
        mNode->addChild(dialog);
    }
}

Hint::~Hint() {
    // The pages show the replays' pictures: take them down before the replays go.
    mNode->removeFromParent();
    mNode->removeAllChildren();
}

void Hint::showHint() {
    if (mIsOpened) {
        mHintDialog->show();
    } else {
        mConfirmDialog->show();
    }
}

void Hint::closed(bool pages) {
    // The owner may leave the event empty, and calling an empty std::function would throw.
    if (mEvents.closed) mEvents.closed(pages);
}
