// The hint of a play: before it is first shown the player is asked to watch a rewarded video; once a
// video has rewarded, the hint pages open directly for the rest of the play (and play again keeps it).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}
class AlertDialog;
class ConfirmDialog;
class HintDialog;
class Simulator;

class Hint {
public:
    struct Events {
        // A dialog of the hint was closed; true when it was the hint pages themselves.
        std::function<void(bool)> closed;
    };

    Hint(const Stage& stage, const std::vector<StageSquare>& squares,
         const std::vector<StageBarricade>& barricades, bool isOpened, Events events);
    virtual ~Hint();
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // The owner adds it to its scene layer.
    eng::Node* getNode() const { return mNode.get(); }
    // The pages when unlocked, else the offer of a video.
    void showHint();
    bool isOpened() const { return mIsOpened; }

    ConfirmDialog* getConfirmDialog() const { return mConfirmDialog; }
    AlertDialog* getThankDialog() const { return mThankDialog; }
    AlertDialog* getErrorDialog() const { return mErrorDialog; }
    HintDialog* getHintDialog() const { return mHintDialog; }

private:
    void closed(bool pages);

    eng::RefPtr<eng::Node> mNode;
    Events mEvents;
    bool mIsOpened;
    std::unique_ptr<Simulator> mReplayOdd;
    std::unique_ptr<Simulator> mReplayEven;
    ConfirmDialog* mConfirmDialog = nullptr;
    AlertDialog* mThankDialog = nullptr;
    AlertDialog* mErrorDialog = nullptr;
    HintDialog* mHintDialog = nullptr;
};
