// The alert dialog's content and close button.
#include "ui/AlertDialog.h"

#include "engine/scene/Label.h"
#include "ui/DialogUtil.h"

// Builds an alert in two phases: the fullest create stores the texts, the callback and the
// auto-remove flag, then initAutoreleased runs init, which calls getContentAreaNode and
// getBtnAreaNode, so the fields must be set by then.
AlertDialog* AlertDialog::create(const std::string& msg, Callback callback, bool autoRemove) {
    return create(msg, std::string(), std::move(callback), autoRemove);
}

AlertDialog* AlertDialog::create(const std::string& msg, const std::string& subMsg, Callback callback,
                                 bool autoRemove) {
    auto* dialog = new AlertDialog();
    dialog->mMsg = msg;
    dialog->mSubMsg = subMsg;
    dialog->mCallback = std::move(callback);
    dialog->mIsAutoRemove = autoRemove;
    return initAutoreleased(dialog, 1, ACTION_NONE);
}

AlertDialog* AlertDialog::create(const std::string& msg, Callback callback) {
    return create(msg, std::string(), std::move(callback), false);
}

void AlertDialog::changeMsg(const std::string& msg) {
    mMsg = msg;
    // Only the text changes: the label's position and the frame picture were worked out from the
    // first message during init.
    mMsgLabel->setString(msg);
}

DialogArea AlertDialog::getContentAreaNode() {
    return DialogUtil::makeMessageArea(mMsg, mSubMsg, false, &mMsgLabel, &mSubMsgLabel);
}

DialogArea AlertDialog::getBtnAreaNode() {
    return DialogUtil::getOnlyCloseBtnArea([this] {
        if (mCallback) mCallback(this);
        // A hide started inside the callback is replaced here, since hide() stops the body's
        // actions and overwrites the stored callback.
        if (mIsAutoRemove) hideAndRemove();
    });
}
