// A message with one close button. The close button runs the callback with the dialog; with auto-remove
// the dialog then shrinks away and takes itself out of the scene graph.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"

namespace eng {
class Label;
}

class AlertDialog : public Dialog {
public:
    using Callback = std::function<void(AlertDialog*)>;

    static AlertDialog* create(const std::string& msg, Callback callback, bool autoRemove);
    static AlertDialog* create(const std::string& msg, const std::string& subMsg, Callback callback,
                               bool autoRemove);
    static AlertDialog* create(const std::string& msg, Callback callback);

    void changeMsg(const std::string& msg);
    const std::string& getMsg() const { return mMsg; }
    eng::Label* getMsgLabel() const { return mMsgLabel; }
    eng::Label* getSubMsgLabel() const { return mSubMsgLabel; }

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;

    AlertDialog() = default;

private:
    std::string mMsg;
    std::string mSubMsg;
    Callback mCallback;
    bool mIsAutoRemove = false;
    eng::Label* mMsgLabel = nullptr;
    eng::Label* mSubMsgLabel = nullptr;
};
