// The confirm dialog's content and yes/no buttons.
#include "ui/ConfirmDialog.h"

#include "engine/scene/Label.h"
#include "ui/DialogUtil.h"

ConfirmDialog* ConfirmDialog::create(const std::string& msg, const std::string& subMsg, Callback yes,
                                     Callback no, bool autoRemove) {
    auto* dialog = new ConfirmDialog();
    dialog->mMsg = msg;
    dialog->mSubMsg = subMsg;
    dialog->mYesCallback = std::move(yes);
    dialog->mNoCallback = std::move(no);
    dialog->mIsAutoRemove = autoRemove;
    return initAutoreleased(dialog, 1, ACTION_NONE);
}

void ConfirmDialog::changeMsg(const std::string& msg) {
    mMsg = msg;
    mMsgLabel->setString(msg);
}

DialogArea ConfirmDialog::getContentAreaNode() {
    // Unlike the alert, the gap and the sub label always count, even for an empty sub-message.
    return DialogUtil::makeMessageArea(mMsg, mSubMsg, true, &mMsgLabel, &mSubMsgLabel);
}

DialogArea ConfirmDialog::getBtnAreaNode() {
    return DialogUtil::getOnlyYesNoBtnArea(mYesCallback, [this] {
        if (mNoCallback) mNoCallback();
        if (mIsAutoRemove) hideAndRemove();
    });
}
