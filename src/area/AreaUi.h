// The area module of the fixed buttons, the area selector, the options and the notices. Until they are
// built, this is the hook they fill: it only remembers whether the buttons are meant to show, so the
// field can fade them while the map moves.
#pragma once

#include "area/AreaModule.h"

namespace area {

class AreaUi : public AreaModule {
public:
    explicit AreaUi(AreaParam* param) : AreaModule(param, false) {}

    void update() override {}
    // Repeated requests change nothing.
    void showUi() { mIsShown = true; }
    void hideUi() { mIsShown = false; }
    // Brings the notice marks up to date.
    void refleshUi() { ++mRefreshCount; }
    // The notice that a reserved talk waits with this character.
    void showDialogFirstOnTalkOpen(int charaId) { mTalkOpenNoticeCharaId = charaId; }

    bool isShown() const { return mIsShown; }
    int getRefreshCount() const { return mRefreshCount; }
    int getTalkOpenNoticeCharaId() const { return mTalkOpenNoticeCharaId; }

private:
    bool mIsShown = true;
    int mRefreshCount = 0;
    int mTalkOpenNoticeCharaId = -1;
};

}  // namespace area
